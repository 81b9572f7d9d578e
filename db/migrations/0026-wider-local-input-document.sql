-- The document of a locally bought input takes up to 39 characters, as the item form lets
-- the broker type it. Both back ends change a column's type by rebuilding the table.
CREATE TABLE AFI_NUEVA (
    IDDT {TEXT(16)} NOT NULL,
    NART {TEXT(4)} NOT NULL,
    CAFIPARA {TEXT(20)},
    IAFIDOC {TEXT(39)} NOT NULL DEFAULT '',
    CAFICVEN {TEXT(11)},
    QAFICANC {DECIMAL(18,2)},
    PRIMARY KEY (IDDT, NART, IAFIDOC)
);

INSERT INTO AFI_NUEVA (IDDT, NART, CAFIPARA, IAFIDOC, CAFICVEN, QAFICANC)
    SELECT IDDT, NART, CAFIPARA, IAFIDOC, CAFICVEN, QAFICANC FROM AFI;

DROP TABLE AFI;

ALTER TABLE AFI_NUEVA RENAME TO AFI;
