-- Labels ("rótulos") of each subregime: the codes a description label of an item or
-- sub-item may take. Downloaded like the other reference tables.
CREATE TABLE RSR (
    ISTA {TEXT(4)} NOT NULL,
    CRSRROT {TEXT(20)} NOT NULL,
    DRSREFF {DATETIME} NOT NULL,
    DRSRFIN {DATETIME},
    CRSRDROT {TEXT(255)},
    PRIMARY KEY (ISTA, CRSRROT, DRSREFF)
);
