-- Reference tables the item field checks read: provinces, item types per subregime, units
-- of measure, currencies, advantages, states of goods and agreement lists. Downloaded like
-- the tables of 0001, keyed by code and valid-from date where they carry validity dates.

-- Provinces, a possible origin of the goods.
CREATE TABLE PRV (
    CPRV {TEXT(10)} NOT NULL,
    DPRVEFF {DATETIME} NOT NULL,
    DPRVFIN {DATETIME},
    LPRV {TEXT(100)},
    PRIMARY KEY (CPRV, DPRVEFF)
);

-- Item types allowed per subregime; CSTRPROHIB holds the yes code (TABON) when the type is
-- prohibited there.
CREATE TABLE STR (
    ISTA {TEXT(4)} NOT NULL,
    CSTRTYPART {TEXT(10)} NOT NULL,
    DSTREFF {DATETIME} NOT NULL,
    DSTRFIN {DATETIME},
    CSTRPROHIB {TEXT(10)},
    PRIMARY KEY (ISTA, CSTRTYPART, DSTREFF)
);

-- Units of measure; "01" is the kilogram.
CREATE TABLE UMM (
    CUMMUNTMSR {TEXT(10)} NOT NULL,
    DUMMEFF {DATETIME} NOT NULL,
    DUMMFIN {DATETIME},
    LUMMUNTMSR {TEXT(100)},
    PRIMARY KEY (CUMMUNTMSR, DUMMEFF)
);

-- Currencies; CDEVR is the code printed on the sheet.
CREATE TABLE DEV (
    CDEV {TEXT(10)} NOT NULL,
    DDEVEFF {DATETIME} NOT NULL,
    DDEVFIN {DATETIME},
    LDEV {TEXT(100)},
    CDEVR {TEXT(10)},
    PRIMARY KEY (CDEV, DDEVEFF)
);

-- Advantages an item may claim, with the label the item shows.
CREATE TABLE VEN (
    CVEN {TEXT(20)} NOT NULL,
    DVENEFF {DATETIME} NOT NULL,
    DVENFIN {DATETIME},
    LVENLBL {TEXT(255)},
    PRIMARY KEY (CVEN, DVENEFF)
);

-- States of the goods. No validity dates.
CREATE TABLE EST (
    CESTCOD {TEXT(10)} NOT NULL,
    LDESCRI {TEXT(100)},
    PRIMARY KEY (CESTCOD)
);

-- Agreement lists; INDNALGAT tells the nomenclature of the list: "N" Naladisa, "G" GATT.
-- No validity dates. A code may stand for a list of each nomenclature.
CREATE TABLE LST (
    CODLISTA {TEXT(10)} NOT NULL,
    INDNALGAT {TEXT(1)} NOT NULL,
    DESCLISTA {TEXT(100)},
    PRIMARY KEY (CODLISTA, INDNALGAT)
);
