-- The print image of a declaration: one row per printed field of a sheet. An office's
-- workstations share the database, so every row carries the installation that printed it
-- and its print run; a run reads and writes only its own rows.
CREATE TABLE IMP (
    INSTALACION {TEXT(64)} NOT NULL,
    CORRIDA {TEXT(40)} NOT NULL,
    NRO_HOJA INTEGER NOT NULL,
    TIPO INTEGER NOT NULL,
    NRO_CAMPO {TEXT(10)} NOT NULL,
    VALOR {TEXT},
    PRIMARY KEY (INSTALACION, CORRIDA, NRO_HOJA, TIPO, NRO_CAMPO)
);
