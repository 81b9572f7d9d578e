-- The embedded database held a large export document value (CCM.MCCM) as a binary floating
-- point number, and the upgrade that made the column a text wrote such a number in exponent
-- form ("1,23456789012346e+15" for 1234567890123456,78; "1,0e-05" for 0,00001). Such a text
-- becomes the plain number it stands for ("1234567890123460", "0,00001"): the digits the
-- floating point number had already lost stay lost. The server's numbers never took that form,
-- and a text that is not exactly a number in that form is left as it is.
ALTER TABLE CCM ADD COLUMN MCCM_SIGNO {TEXT(1)};
ALTER TABLE CCM ADD COLUMN MCCM_MANTISA {TEXT(40)};
ALTER TABLE CCM ADD COLUMN MCCM_EXPONENTE {TEXT(4)};

-- The sign, the mantissa ("1,23456789012346") and the exponent ("e+15") of a text that ends
-- in an exponent of two digits, written with a small "e" as the floating point number was
-- (REPLACE tells the letters apart where the column's comparisons do not).
UPDATE CCM SET
    MCCM_SIGNO = CASE WHEN SUBSTR(CAST(MCCM AS VARCHAR(40)), 1, 1) = '-' THEN '-' ELSE '' END,
    MCCM_MANTISA = CASE WHEN SUBSTR(CAST(MCCM AS VARCHAR(40)), 1, 1) = '-'
        THEN SUBSTR(CAST(MCCM AS VARCHAR(40)), 2, LENGTH(CAST(MCCM AS VARCHAR(40))) - 5)
        ELSE SUBSTR(CAST(MCCM AS VARCHAR(40)), 1, LENGTH(CAST(MCCM AS VARCHAR(40))) - 4) END,
    MCCM_EXPONENTE = SUBSTR(CAST(MCCM AS VARCHAR(40)), LENGTH(CAST(MCCM AS VARCHAR(40))) - 3, 4)
WHERE (CAST(MCCM AS VARCHAR(40)) LIKE '%e+__' OR CAST(MCCM AS VARCHAR(40)) LIKE '%e-__')
    AND REPLACE(SUBSTR(CAST(MCCM AS VARCHAR(40)), LENGTH(CAST(MCCM AS VARCHAR(40))) - 3, 1), 'e',
        '') = '';

-- Only the floating point form: one digit, then "," and more digits, and two digits of
-- exponent.
UPDATE CCM SET MCCM_MANTISA = NULL, MCCM_EXPONENTE = NULL
WHERE MCCM_MANTISA IS NOT NULL AND (
    MCCM_MANTISA = ''
    OR (LENGTH(MCCM_MANTISA) > 1 AND SUBSTR(MCCM_MANTISA, 2, 1) <> ',')
    OR LENGTH(REPLACE(MCCM_MANTISA, ',', '')) < LENGTH(MCCM_MANTISA) - 1
    OR REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(
        REPLACE(MCCM_MANTISA, ',', '') || SUBSTR(MCCM_EXPONENTE, 3, 2),
        '0', ''), '1', ''), '2', ''), '3', ''), '4', ''), '5', ''), '6', ''), '7', ''), '8', ''),
        '9', '') <> '');

-- A positive exponent shifts the digits left: the mantissa's digits and as many zeros as the
-- exponent exceeds its decimals (a text of at most 40 characters).
UPDATE CCM SET MCCM = MCCM_SIGNO || REPLACE(MCCM_MANTISA, ',', '')
    || SUBSTR('0000000000000000000000000000000000000000', 1,
              CAST(SUBSTR(MCCM_EXPONENTE, 3, 2) AS INTEGER)
              - (LENGTH(REPLACE(MCCM_MANTISA, ',', '')) - 1))
WHERE MCCM_MANTISA IS NOT NULL AND SUBSTR(MCCM_EXPONENTE, 2, 1) = '+'
    AND CAST(SUBSTR(MCCM_EXPONENTE, 3, 2) AS INTEGER) >= LENGTH(REPLACE(MCCM_MANTISA, ',', '')) - 1
    AND CAST(SUBSTR(MCCM_EXPONENTE, 3, 2) AS INTEGER) <= 38;

-- A negative one shifts them right, behind "0," and its zeros, without trailing zeros.
UPDATE CCM SET MCCM = MCCM_SIGNO || '0,'
    || SUBSTR('0000000000000000000000000000000000000000', 1,
              CAST(SUBSTR(MCCM_EXPONENTE, 3, 2) AS INTEGER) - 1)
    || RTRIM(REPLACE(MCCM_MANTISA, ',', ''), '0')
WHERE MCCM_MANTISA IS NOT NULL AND SUBSTR(MCCM_EXPONENTE, 2, 1) = '-'
    AND CAST(SUBSTR(MCCM_EXPONENTE, 3, 2) AS INTEGER) >= 1
    AND CAST(SUBSTR(MCCM_EXPONENTE, 3, 2) AS INTEGER) + LENGTH(REPLACE(MCCM_MANTISA, ',', ''))
        <= 38;

ALTER TABLE CCM DROP COLUMN MCCM_SIGNO;

ALTER TABLE CCM DROP COLUMN MCCM_MANTISA;

ALTER TABLE CCM DROP COLUMN MCCM_EXPONENTE;
