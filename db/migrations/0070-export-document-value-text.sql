-- The value of an export document (CCM.MCCM) is the document's number or reference as the
-- broker types it, text of up to 40 characters ("0012345", "A-123"); it was a decimal amount.
-- A stored number becomes the text the program showed for it: without trailing decimal zeros,
-- with "," as decimal separator; a text the embedded database kept as it came (no number)
-- stays as it is. The column is copied into a new one that then takes its name, so that the
-- rows keep their numbers (NCCMID) and their order.
ALTER TABLE CCM ADD COLUMN MCCM_TXT {TEXT(40)};

UPDATE CCM SET MCCM_TXT = CASE
    WHEN MCCM IS NULL THEN NULL
    WHEN MCCM + 0 = MCCM AND CAST(MCCM AS VARCHAR(60)) LIKE '%.%'
        THEN REPLACE(RTRIM(RTRIM(CAST(MCCM AS VARCHAR(60)), '0'), '.'), '.', ',')
    ELSE CAST(MCCM AS VARCHAR(60))
END;

ALTER TABLE CCM DROP COLUMN MCCM;

ALTER TABLE CCM RENAME COLUMN MCCM_TXT TO MCCM;
