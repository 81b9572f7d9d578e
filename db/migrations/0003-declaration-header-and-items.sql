-- Declaration headers and their items: the keys, the row lock and the validation states.
-- The header and item subsystems add their own columns in later migrations.
--
-- A declaration is identified by IDDT: two digits of the year, the customs office (3),
-- the subregime (4), a six-digit counter and "@". IDDTEXT is the external number,
-- with a check letter in place of the "@". A declaration created here carries the
-- same value in both.
--
-- State columns hold the national codes of PTR type STADDT (option 1 valid, option 2
-- invalid) or 'I', written by the resets.

CREATE TABLE DDT (
    IDDT {TEXT(16)} NOT NULL,
    IDDTEXT {TEXT(16)},
    -- Customs office at which the declaration was made.
    CDDTBUR {TEXT(3)},
    -- Installation identifier of the workstation that holds the declaration, empty
    -- when it is free.
    CDDTZELID {TEXT(50)},
    -- State of the declaration, PTR type ETADDT: empty while it is being prepared.
    CDDTETA {TEXT(10)},
    -- General segment (the header), packages and general budget.
    CDDTSTUSGG {TEXT(10)},
    CDDTSTUBUL {TEXT(10)},
    CDDTSTUDEV {TEXT(10)},
    PRIMARY KEY (IDDT)
);

-- The lock operations and the deletion of a declaration find the row by its
-- external number.
CREATE INDEX IX_DDT_IDDTEXT ON DDT (IDDTEXT);

CREATE INDEX IX_DDT_CDDTZELID ON DDT (CDDTZELID);

-- Items, numbered within their declaration ("0000" stands for the header elsewhere).
CREATE TABLE ART (
    IDDT {TEXT(16)} NOT NULL,
    NART {TEXT(4)} NOT NULL,
    -- State of the item and of its budget.
    CARTETA {TEXT(10)},
    CARTSTUDEV {TEXT(10)},
    PRIMARY KEY (IDDT, NART)
);
