-- What the header store writes beyond the earlier columns: the fixed mark of every header row
-- ("1"). A motive's longest term (MOT.NMOTPLA) came with the header field references.
ALTER TABLE DDT ADD COLUMN CDDTGEN {TEXT(1)};
