-- The highest item number of a declaration is asked once per item by the total validation:
-- an index answers it without reading every item.
CREATE INDEX IX_ART_NARTEXT ON ART (IDDT, NARTEXT);
