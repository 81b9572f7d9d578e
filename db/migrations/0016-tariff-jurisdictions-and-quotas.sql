-- Jurisdictions of the gross-income tax, a reference table of the download: the tariff
-- calculation lists every jurisdiction valid at the operation date with the declaration's
-- coefficient for it.
CREATE TABLE JRD (
    CJRD {TEXT(10)} NOT NULL,
    DJRDEFF {DATETIME} NOT NULL,
    DJRDFIN {DATETIME},
    LJRD {TEXT(100)},
    -- Tax concept of the jurisdiction's gross-income tax.
    CJRDTAX {TEXT(10)},
    -- Adhered to the multilateral agreement, TABON.
    CJRDINDADH {TEXT(10)},
    PRIMARY KEY (CJRD, DJRDEFF)
);

-- The quotas that the budgets of a declaration's items used.
CREATE TABLE DCP (
    IDDT {TEXT(16)} NOT NULL,
    CCUP {TEXT(20)} NOT NULL,
    CCUPDESC {TEXT(255)},
    PRIMARY KEY (IDDT, CCUP)
);
