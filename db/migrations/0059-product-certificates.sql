-- Product certificates of type and classification while they await registration: the header
-- under its provisional number (KETI) and its input lines in the order of the form's list
-- (KIIM). Registration deletes both.

CREATE TABLE KETI (
    KIETI INTEGER NOT NULL,
    KCETIAGR {TEXT(11)} NOT NULL,
    KCETIIMPEXP {TEXT(11)},
    KCETINCM {TEXT(10)},
    KCETICLASE {TEXT(3)},
    KCETIUNIVTA {TEXT(2)},
    KQETIUNIVTA {DECIMAL(18,2)},
    KCETIDITR {TEXT(39)},
    KCETDTCN {TEXT(39)},
    PRIMARY KEY (KIETI)
);

CREATE INDEX IX_KETI_KCETIAGR ON KETI (KCETIAGR);

CREATE TABLE KIIM (
    KIETI INTEGER NOT NULL,
    KNIIMORDEN SMALLINT NOT NULL,
    KCIIMNCM {TEXT(10)},
    KCIIMUMM {TEXT(2)},
    KQIIMUMM {DECIMAL(18,2)},
    KNIIMMERMA {DECIMAL(4,2)},
    KNIIMRESID {DECIMAL(4,2)},
    PRIMARY KEY (KIETI, KNIIMORDEN)
);
