-- A locally bought input is told apart by its document and its NCM position: one invoice may
-- bring several inputs of the certificate. Both back ends change a key by rebuilding the
-- table.
CREATE TABLE AFI_NUEVA (
    IDDT {TEXT(16)} NOT NULL,
    NART {TEXT(4)} NOT NULL,
    CAFIPARA {TEXT(20)} NOT NULL DEFAULT '',
    IAFIDOC {TEXT(39)} NOT NULL DEFAULT '',
    CAFICVEN {TEXT(11)},
    QAFICANC {DECIMAL(18,2)},
    PRIMARY KEY (IDDT, NART, IAFIDOC, CAFIPARA)
);

INSERT INTO AFI_NUEVA (IDDT, NART, CAFIPARA, IAFIDOC, CAFICVEN, QAFICANC)
    SELECT IDDT, NART, COALESCE(CAFIPARA, ''), IAFIDOC, CAFICVEN, QAFICANC FROM AFI;

DROP TABLE AFI;

ALTER TABLE AFI_NUEVA RENAME TO AFI;
