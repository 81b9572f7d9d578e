-- The taxable-moment rule of an item type in a subregime: a national code of PTR "MMTIMP"
-- (options 1 to 5) that tells which date becomes the item's taxable moment.
ALTER TABLE STR ADD COLUMN CSTRFECIMP {TEXT(10)};
