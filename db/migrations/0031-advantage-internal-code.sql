-- Advantages (downloaded): the internal code by which the general budget's checks find the
-- advantage whose dollar FOB has a ceiling (PTR VENVEN option 1).
ALTER TABLE VEN ADD COLUMN CVENINT {TEXT(20)};
