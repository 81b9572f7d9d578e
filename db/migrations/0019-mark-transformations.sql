-- How a mark code of the items becomes one mark of the whole declaration: the transformation
-- type is an option of PTR "TIPOMARCA", valid from DMDESINI (inclusive) to DMDESFIN (exclusive).
CREATE TABLE MDES (
    CMDESCOD {TEXT(20)} NOT NULL,
    DMDESINI {DATETIME} NOT NULL,
    DMDESFIN {DATETIME},
    CMDESTIP SMALLINT,
    PRIMARY KEY (CMDESCOD, DMDESINI)
);
