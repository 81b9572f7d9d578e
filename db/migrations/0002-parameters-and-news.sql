-- Local bookkeeping tables: parameters, download state, versions, tariff news.

-- Parameters, one row per name. Rows are inserted without a column list, so the
-- column order is fixed: name, then value.
-- Rows: NroInt and NroCtc (counters, last number handed out), ZelID (installation
-- identifier), FecUltCx (date of the last connection).
CREATE TABLE PRM (
    CPRMPARAM {TEXT(20)} NOT NULL,
    CPRMVAL {TEXT(100)},
    PRIMARY KEY (CPRMPARAM)
);

-- One row per reference table the central system ever listed. An empty fecini marks a
-- table to load at the next download.
CREATE TABLE INI (
    tabini {TEXT(10)} NOT NULL,
    -- Version date of the copy last loaded completely.
    fecini {DATETIME},
    -- Customs office for which the table was last listed or loaded.
    aduini {TEXT(3)},
    PRIMARY KEY (tabini)
);

-- Program versions that signed in on this database. The newest row has the highest
-- nverint. The version is kept as a number because it is compared as one.
CREATE TABLE VER (
    nverint INTEGER NOT NULL,
    nvernro {DECIMAL(10,4)},
    -- First sign-in with that version, empty until it happens.
    dverpcnx {DATETIME},
    PRIMARY KEY (nverint)
);

-- Last sequence numbers of the tariff-position and value-suffix news loaded. Each
-- holds one row once news have been loaded, none before.
CREATE TABLE SECPOS (
    NSECPOS BIGINT NOT NULL,
    PRIMARY KEY (NSECPOS)
);

CREATE TABLE SECSUF (
    NSECSUF BIGINT NOT NULL,
    PRIMARY KEY (NSECSUF)
);

-- News rows are inserted without a column list, each reply cell filling the column at
-- its position: the column order is the layout of the news reply, and the fifth column
-- is the sequence number of the row, unique within each kind.

-- Tariff-position news: the position, the kind of change, its validity, the sequence
-- number and the description.
CREATE TABLE NOVPOS (
    IESPNCE {TEXT(20)},
    CNOVPOSTIP {TEXT(1)},
    DNOVPOSEFF {DATETIME},
    DNOVPOSFIN {DATETIME},
    NNOVPOSSEC BIGINT NOT NULL,
    LNOVPOS {TEXT(250)},
    PRIMARY KEY (NNOVPOSSEC)
);

-- Value-suffix news: the position, the suffix, the kind of change, the date it applies
-- from, the sequence number and the description.
CREATE TABLE NOVSUF (
    IESPNCE {TEXT(20)},
    CNOVSUF {TEXT(10)},
    CNOVSUFTIP {TEXT(1)},
    DNOVSUFEFF {DATETIME},
    NNOVSUFSEC BIGINT NOT NULL,
    LNOVSUF {TEXT(250)},
    PRIMARY KEY (NNOVSUFSEC)
);

-- The version row a new database starts with. The first sign-in of another version
-- adds its own row.
INSERT INTO VER (nverint, nvernro, dverpcnx) VALUES (1, 40.0, NULL);
