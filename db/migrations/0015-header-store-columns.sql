-- What the header store writes and checks beyond the earlier columns: the fixed mark of every
-- header row ("1"), and the longest term in days a motive allows a declaration to state.
ALTER TABLE DDT ADD COLUMN CDDTGEN {TEXT(1)};
ALTER TABLE MOT ADD COLUMN NMOTPLA INTEGER;
