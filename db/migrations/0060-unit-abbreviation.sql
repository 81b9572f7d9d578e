-- The abbreviation of a unit of measure, as the free-zone lists show it.

ALTER TABLE UMM ADD COLUMN LUMMABR {TEXT(20)};
