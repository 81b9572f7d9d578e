-- The agent's state letter of the header indicators: an imported declaration keeps its
-- agent only where its destination type carries the field.
ALTER TABLE GEN ADD COLUMN CDDTAGR {TEXT(1)};
