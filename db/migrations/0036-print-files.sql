-- The register of stored print files: one row per layout run saved as a ".imp" file (the
-- sheets of one layout as a PDF document). A file is known by its folder and its name, so two
-- rows never name one file. Rows are inserted in this column order.
CREATE TABLE IMP_FILE (
    IDDT {TEXT(16)} NOT NULL,
    TIPO {TEXT(2)} NOT NULL,
    NOMBRE {TEXT(64)} NOT NULL,
    PATH {TEXT(255)} NOT NULL,
    DESCRI {TEXT(50)},
    PRIMARY KEY (PATH, NOMBRE)
);
