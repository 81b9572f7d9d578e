-- The header's title line is the 39-character line of the manifest title, as the packages
-- window writes it and a declaration file may carry it.
ALTER TABLE DDT ADD COLUMN ITIT_39 {TEXT(39)};
UPDATE DDT SET ITIT_39 = ITIT;
ALTER TABLE DDT DROP COLUMN ITIT;
ALTER TABLE DDT RENAME COLUMN ITIT_39 TO ITIT;
