-- Means of deposit into a sub-account, downloaded from the central system: the sub-account
-- query shows their abbreviation and the general budget checks the means of each deposit.
CREATE TABLE MPA (
    CMPA {TEXT(10)} NOT NULL,
    DMPAEFF {DATETIME} NOT NULL,
    DMPAFIN {DATETIME},
    LMPAABR {TEXT(30)},
    PRIMARY KEY (CMPA, DMPAEFF)
);
