-- The item fields the import's item checks add or correct (the sub-item flag and the units of
-- the quantities) get their columns in the item indicator rows, so that the clean-up after
-- the checks keeps their lines.
ALTER TABLE NOX ADD COLUMN CARTSBITEM {TEXT(10)};
ALTER TABLE NOX ADD COLUMN CARTUNTEST {TEXT(10)};
ALTER TABLE NOX ADD COLUMN CARTUNDE {TEXT(10)};
