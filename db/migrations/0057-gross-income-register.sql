-- The local register of gross-income distributions: the last distribution stored for each
-- importer/exporter (DDT.NDDTIMMIOE), offered again as default values.
CREATE TABLE VIB (
    CVIBIPR {TEXT(20)} NOT NULL,
    CVIBJURIS {TEXT(10)} NOT NULL,
    QVIBCOEFIC {DECIMAL(18,4)},
    CVIBVEN {TEXT(10)},
    PRIMARY KEY (CVIBIPR, CVIBJURIS)
);
