-- The Mercosur check sums an item's marks of the few Mercosur codes, for every item of the
-- declaration, each time an item's marks are stored: with this index it reads only the marks
-- of those codes, not every mark of the declaration.
CREATE INDEX IX_MRK_MARCA ON MRK (IDDT, MARCA);
