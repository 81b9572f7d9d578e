-- Guarantee type pairs, downloaded from the central system: the currencies (CTM) and the
-- motives (CMT) a guarantee type admits. The cash-guarantee form checks its currency and its
-- motive against them.
CREATE TABLE CTM (
    CCTM {TEXT(10)} NOT NULL,
    CCTMMON {TEXT(10)} NOT NULL,
    DCTMEFF {DATETIME} NOT NULL,
    DCTMFIN {DATETIME},
    PRIMARY KEY (CCTM, CCTMMON, DCTMEFF)
);
CREATE TABLE CMT (
    CCMTTIP {TEXT(10)} NOT NULL,
    CCMTMOT {TEXT(10)} NOT NULL,
    DCMTEFF {DATETIME} NOT NULL,
    DCMTFIN {DATETIME},
    -- The motive requires a memory of motives: a yes/no code of PTR TABON.
    TCMTREQ {TEXT(10)},
    PRIMARY KEY (CCMTTIP, CCMTMOT, DCMTEFF)
);
