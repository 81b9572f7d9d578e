-- Reference tables that the central system's download brings and the table maintenance
-- restores, copies and marks for the download, though no window reads them yet. Keyed, as
-- the other downloaded tables, by their code and valid-from date (inclusive); the valid-to
-- date is exclusive.

-- Agencies.
CREATE TABLE ADG (
    CADG {TEXT(10)} NOT NULL,
    DADGEFF {DATETIME} NOT NULL,
    DADGFIN {DATETIME},
    LADG {TEXT(100)},
    PRIMARY KEY (CADG, DADGEFF)
);

-- Switches of the central system: a named value.
CREATE TABLE SWT (
    CSWT {TEXT(20)} NOT NULL,
    DSWTEFF {DATETIME} NOT NULL,
    DSWTFIN {DATETIME},
    CSWTVAL {TEXT(20)},
    LSWT {TEXT(100)},
    PRIMARY KEY (CSWT, DSWTEFF)
);

-- Kinds of intervention of other agencies.
CREATE TABLE TIN (
    CTIN {TEXT(10)} NOT NULL,
    DTINEFF {DATETIME} NOT NULL,
    DTINFIN {DATETIME},
    LTIN {TEXT(100)},
    PRIMARY KEY (CTIN, DTINEFF)
);

-- The data a request of a kind of intervention (CTIN, table TIN) must bring; CDCSOBL, TABON:
-- whether the datum is required.
CREATE TABLE DCS (
    CTIN {TEXT(10)} NOT NULL,
    CDCSDAT {TEXT(10)} NOT NULL,
    DDCSEFF {DATETIME} NOT NULL,
    DDCSFIN {DATETIME},
    CDCSOBL {TEXT(10)},
    LDCS {TEXT(100)},
    PRIMARY KEY (CTIN, CDCSDAT, DDCSEFF)
);

-- The values a datum of DCS may take.
CREATE TABLE DPS (
    CDCSDAT {TEXT(10)} NOT NULL,
    CDPSVAL {TEXT(20)} NOT NULL,
    DDPSEFF {DATETIME} NOT NULL,
    DDPSFIN {DATETIME},
    LDPS {TEXT(100)},
    PRIMARY KEY (CDCSDAT, CDPSVAL, DDPSEFF)
);

-- Subregimes whose declarations may cancel temporary imports (ITO).
CREATE TABLE SCT (
    ISTA {TEXT(4)} NOT NULL,
    DSCTEFF {DATETIME} NOT NULL,
    DSCTFIN {DATETIME},
    PRIMARY KEY (ISTA, DSCTEFF)
);
