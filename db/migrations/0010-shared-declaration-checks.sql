-- Packaging natures (downloaded): the packaging code of a line, its nature and description.
CREATE TABLE NEB (
    TNEBNATEMB {TEXT(2)} NOT NULL,
    DNEBEFF {DATETIME} NOT NULL,
    DNEBFIN {DATETIME},
    CNEBNATEMB {TEXT(10)},
    LNEBNATEMB {TEXT(100)},
    PRIMARY KEY (TNEBNATEMB, DNEBEFF)
);

-- Transit deadlines in days (downloaded), from the office of registration to a destination.
CREATE TABLE PLZ (
    CPLZBURREG {TEXT(3)} NOT NULL,
    CPLZBURDEST {TEXT(3)} NOT NULL,
    TPLZTRAS {DECIMAL(9,2)},
    PRIMARY KEY (CPLZBURREG, CPLZBURDEST)
);

-- The value suffixes of one tariff position at a time, in the order the central system gave
-- them (NRO_SUF).
CREATE TABLE SUFVAL (
    NRO_SUF {SERIAL},
    SUFVAL {TEXT(10)},
    DESCRIP {TEXT(255)},
    ZUR {TEXT(20)}
);

CREATE INDEX IX_SUFVAL_ZUR ON SUFVAL (ZUR);
