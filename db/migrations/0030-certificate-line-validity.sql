-- The total validation run records, on each certificate line the central system accepted, the
-- dates from and until which the line's verification holds.
ALTER TABLE CID ADD COLUMN DCIDEFF {DATETIME};
ALTER TABLE CID ADD COLUMN DCIDFIN {DATETIME};
