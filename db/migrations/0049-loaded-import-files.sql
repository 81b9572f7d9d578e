-- The declaration files an import has stored: the file's size and SHA-256 checksum (hex), the
-- path it was read from and the provisional number of the declaration it became. Written in
-- the transaction that stores the declaration, so that a file left in its folder by a crash
-- before its deletion is known when it is offered again.
CREATE TABLE ARCHIVO_CARGADO (
    SUMA {TEXT(64)} NOT NULL,
    TAMANO BIGINT NOT NULL,
    ARCHIVO {TEXT(1024)} NOT NULL,
    IDDT {TEXT(16)} NOT NULL,
    FECHA {DATETIME},
    PRIMARY KEY (SUMA, TAMANO)
);
