-- Whether an item type of a subregime may cancel quantities of earlier declarations: "N"
-- closes the item's cancellations.
ALTER TABLE STR ADD COLUMN CSTRCANDDT {TEXT(10)};
