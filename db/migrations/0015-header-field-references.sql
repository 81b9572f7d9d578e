-- What the header's field checks read of the motives and the sale conditions: a motive's
-- description, the import/export kind it belongs to, its deadline in days and whether it
-- needs an authorisation number; and the sale conditions (incoterms), downloaded like the
-- other reference tables.

ALTER TABLE MOT ADD COLUMN LMOT {TEXT(100)};

-- Import/export indicator the motive belongs to, PTR IMPEXP.
ALTER TABLE MOT ADD COLUMN CMOTIMPEXP {TEXT(10)};

ALTER TABLE MOT ADD COLUMN NMOTPLA INTEGER;

-- Authorisation number required: yes/no code, PTR TABON.
ALTER TABLE MOT ADD COLUMN CMOTAUT {TEXT(10)};

-- Sale conditions.
CREATE TABLE INC (
    CINC {TEXT(10)} NOT NULL,
    DINCEFF {DATETIME} NOT NULL,
    DINCFIN {DATETIME},
    LINC {TEXT(100)},
    PRIMARY KEY (CINC, DINCEFF)
);
