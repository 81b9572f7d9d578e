-- Reference tables downloaded from the central system, plus URLZEL.
--
-- Downloaded tables are keyed by their code and valid-from date (D<table>EFF or
-- D<table>INI). Every other column may arrive empty, so it is nullable.
-- The download swallows a failed insert, so a key tighter than the central data
-- would lose rows without a word. The keys below are no tighter than the readers
-- need.
-- Codes taken from PTR (yes/no flags, states, kinds) are sized like PTR.CPTRNAT.

-- National-language codes: an option type and a national code identify a row, and so
-- do an option type and an option number. PTR has no validity dates the program reads.
CREATE TABLE PTR (
    CTPT {TEXT(10)} NOT NULL,
    APTR SMALLINT,
    CPTRNAT {TEXT(10)} NOT NULL,
    LPTRNAT {TEXT(255)},
    LPTRNATOBJ {TEXT(50)},
    -- Option number of a row of another list (MRCCCM rows point at CCMLST rows).
    CPTRORI {TEXT(10)},
    -- How a mask applies (FORMRC rows): O, P or V.
    LPTRORI {TEXT(10)},
    PRIMARY KEY (CTPT, CPTRNAT)
);

CREATE INDEX IX_PTR_APTR ON PTR (CTPT, APTR);

-- Numbered messages.
CREATE TABLE ERR (
    NUMERO INTEGER NOT NULL,
    MENSAJE {TEXT(255)},
    PRIMARY KEY (NUMERO)
);

-- Servers per main host (the node of a customs office) and service. A main host may
-- list several fallback rows ("default"), which differ in their server, so the server
-- is part of the key (our reading).
CREATE TABLE SRV (
    MAINHOST {TEXT(30)} NOT NULL,
    service {TEXT(30)} NOT NULL,
    srvhost {TEXT(100)} NOT NULL,
    port {TEXT(30)},
    instance {TEXT(30)},
    PRIMARY KEY (MAINHOST, service, srvhost)
);

-- Document kinds. Validity runs from DDOCINI (inclusive) to DDOCFIN (exclusive).
CREATE TABLE DOC (
    CDOC {TEXT(10)} NOT NULL,
    DDOCINI {DATETIME} NOT NULL,
    DDOCFIN {DATETIME},
    LDOCDESC {TEXT(100)},
    -- National code of the kind under PTR type CODDOC.
    CDOCINT {TEXT(10)},
    -- Moment of presentation, PTR type DOCMOM.
    CDOCMOM {TEXT(10)},
    -- Guarantee flag, TABON.
    CDOCGAR {TEXT(10)},
    PRIMARY KEY (CDOC, DDOCINI)
);

-- Subregimes (destination types) and the flags that decide how a declaration of each
-- is treated. Flags hold national codes of PTR types: TABON unless said otherwise.
CREATE TABLE STA (
    ISTA {TEXT(4)} NOT NULL,
    DSTAEFF {DATETIME} NOT NULL,
    DSTAFIN {DATETIME},
    LSTA {TEXT(100)},
    -- Destination type, PTR STATD (its first character is the option).
    CSTATD {TEXT(10)},
    CSTAENT {TEXT(10)},
    CSTASAL {TEXT(10)},
    CSTAREGZF {TEXT(10)},
    -- Free-zone type, PTR TIPEMS.
    CSTATIPZF {TEXT(10)},
    -- Suspension codes, PTR ESN.
    CSTASUSTRS {TEXT(10)},
    CSTASUSPEN {TEXT(10)},
    CSTAGOPER {TEXT(10)},
    CSTARCTC {TEXT(10)},
    -- PTR ELECAN.
    CSTAECNC {TEXT(10)},
    -- PTR QITEMC.
    CSTAQITEMC {TEXT(10)},
    -- Drawback code, PTR ESN.
    CSTADBK {TEXT(10)},
    CSTAFAC {TEXT(10)},
    CSTATIT {TEXT(10)},
    -- Intervening organism, a code of ORG.
    CSTAORG {TEXT(10)},
    -- Import/export indicator, PTR IMPEXP.
    CSTAIMPEXP {TEXT(10)},
    -- PTR ESN.
    CSTADEPALM {TEXT(10)},
    CSTACANDSO {TEXT(10)},
    CSTACANDDT {TEXT(10)},
    CSTAINGBT {TEXT(10)},
    CSTAREGARA {TEXT(10)},
    CSTALICAUT {TEXT(10)},
    CSTATIN {TEXT(10)},
    PRIMARY KEY (ISTA, DSTAEFF)
);

-- Description rules per subregime and item type.
CREATE TABLE NOX (
    ISTA {TEXT(4)} NOT NULL,
    -- Item type, PTR TYPART.
    CARTTYP {TEXT(10)} NOT NULL,
    DNOXEFF {DATETIME} NOT NULL,
    DNOXFIN {DATETIME},
    CNOXDESC {TEXT(10)},
    -- Number of description blocks of 250 characters.
    CNOXQBLQ INTEGER,
    CNOXROTU {TEXT(10)},
    PRIMARY KEY (ISTA, CARTTYP, DNOXEFF)
);

-- Intervening organisms. No validity dates.
CREATE TABLE ORG (
    CAGE {TEXT(10)} NOT NULL,
    LAGE {TEXT(100)},
    PRIMARY KEY (CAGE)
);

-- Holidays per customs office: a holiday is a row at midnight of its day.
CREATE TABLE DHA (
    CDHACODBUR {TEXT(3)} NOT NULL,
    DDHA {DATETIME} NOT NULL,
    PRIMARY KEY (CDHACODBUR, DDHA)
);

-- Customs offices. CBURNODO is the main host under which SRV lists the servers.
CREATE TABLE BUR (
    CBUR {TEXT(3)} NOT NULL,
    DBUREFF {DATETIME} NOT NULL,
    DBURFIN {DATETIME},
    LBUR {TEXT(50)},
    CBURNODO {TEXT(30)},
    -- Office belongs to the group of a group-reserved subregime.
    CBURGOPER {TEXT(10)},
    -- Load notice offered at this office.
    CBURAVC {TEXT(10)},
    -- Transport modes the office handles, compared as numbers with PTR MODTRN codes.
    CBURTRN1 INTEGER,
    CBURTRN2 INTEGER,
    CBURTRN3 INTEGER,
    CBURTRN4 INTEGER,
    CBURTRN5 INTEGER,
    PRIMARY KEY (CBUR, DBUREFF)
);

-- Deposits, per customs office.
CREATE TABLE MAG (
    CMAGCODBUR {TEXT(3)} NOT NULL,
    CMAG {TEXT(10)} NOT NULL,
    DMAGEFF {DATETIME} NOT NULL,
    DMAGFIN {DATETIME},
    LMAG {TEXT(100)},
    -- Free-zone deposit, TABON.
    CMAGINDZF {TEXT(10)},
    PRIMARY KEY (CMAGCODBUR, CMAG, DMAGEFF)
);

-- Countries. LPAYABR is the short name of the lists, LPAYNAT the full name.
CREATE TABLE PAY (
    CPAY {TEXT(3)} NOT NULL,
    DPAYEFF {DATETIME} NOT NULL,
    DPAYFIN {DATETIME},
    LPAYABR {TEXT(30)},
    LPAYNAT {TEXT(100)},
    -- Country of the regional nomenclature, TABON.
    CPAYALA {TEXT(10)},
    PRIMARY KEY (CPAY, DPAYEFF)
);

-- Tax concepts.
CREATE TABLE TAX (
    ctax {TEXT(10)} NOT NULL,
    dtaxeff {DATETIME} NOT NULL,
    dtaxfin {DATETIME},
    ltaxabr {TEXT(30)},
    -- 'S' for concepts that may be entered by hand.
    BTAXCON {TEXT(1)},
    -- Operation type of the concept, compared with the import/export indicator.
    ctaxtipcto {TEXT(10)},
    PRIMARY KEY (ctax, dtaxeff)
);

-- Guarantee motives.
CREATE TABLE MGA (
    CMGA {TEXT(10)} NOT NULL,
    DMGAEFF {DATETIME} NOT NULL,
    DMGAFIN {DATETIME},
    LMGAABR {TEXT(30)},
    -- Days from the operation date to the due date.
    QMGADIA INTEGER,
    -- Motive follows the suspension term of the declaration, TABON.
    CMGAINDSUS {TEXT(10)},
    PRIMARY KEY (CMGA, DMGAEFF)
);

-- Complementary-data codes. A code may be offered at header level ("G") and at item
-- level ("I") with a row for each, so the level is part of the key (our reading).
CREATE TABLE ZCP (
    CZCP {TEXT(20)} NOT NULL,
    IZCPIG {TEXT(1)} NOT NULL,
    DZCPINI {DATETIME} NOT NULL,
    DZCPFIN {DATETIME},
    LZCPDESC {TEXT(100)},
    -- Kind of value, PTR TIPO.
    CZCPTYP {TEXT(10)},
    -- Numeric mask: digit places with one "." between integer and decimal places.
    CZCPMASCAR {TEXT(30)},
    IZCPDIF {TEXT(1)},
    CZCPESP {TEXT(20)},
    PRIMARY KEY (CZCP, IZCPIG, DZCPINI)
);

-- Direct users of deposits, per customs office. NUDDIMM is the user's CUIT, compared
-- as text with the signed-in CUIT.
CREATE TABLE UDD (
    CUDDBUR {TEXT(3)} NOT NULL,
    CUDDMAG {TEXT(10)} NOT NULL,
    NUDDIMM {TEXT(11)} NOT NULL,
    DUDDEFF {DATETIME} NOT NULL,
    DUDDFIN {DATETIME},
    PRIMARY KEY (CUDDBUR, CUDDMAG, NUDDIMM, DUDDEFF)
);

-- Pages of the fiscal-key web sign-in, one row per card type: "T" holder or proxy,
-- "E" authorised person. Not downloaded and not written by the program.
CREATE TABLE URLZEL (
    curltiptrj {TEXT(1)} NOT NULL,
    curlpagini {TEXT(255)},
    curlpagfin {TEXT(255)},
    PRIMARY KEY (curltiptrj)
);

-- Default servers and offices. They serve until the first reference download replaces
-- SRV and BUR. Every node reaches the central system for every service through its
-- fallback row. The address is the loopback stand-in of the central system.
INSERT INTO SRV (MAINHOST, service, srvhost, port, instance) VALUES ('NODO1', 'default', '127.0.0.1:47800', '47800', 'PRUEBA');
INSERT INTO SRV (MAINHOST, service, srvhost, port, instance) VALUES ('NODO2', 'default', '127.0.0.1:47800', '47800', 'PRUEBA');
INSERT INTO SRV (MAINHOST, service, srvhost, port, instance) VALUES ('NODO3', 'default', '127.0.0.1:47800', '47800', 'INTERIOR');

INSERT INTO BUR (CBUR, LBUR, CBURNODO, DBUREFF, DBURFIN) VALUES ('001', 'ADUANA CAPITAL', 'NODO2', '1990-01-01 00:00:00', '3000-12-31 00:00:00');
INSERT INTO BUR (CBUR, LBUR, CBURNODO, DBUREFF, DBURFIN) VALUES ('073', 'EZEIZA', 'NODO1', '1990-01-01 00:00:00', '3000-12-31 00:00:00');
INSERT INTO BUR (CBUR, LBUR, CBURNODO, DBUREFF, DBURFIN) VALUES ('008', 'CAMPANA', 'NODO3', '1990-01-01 00:00:00', '3000-12-31 00:00:00');
INSERT INTO BUR (CBUR, LBUR, CBURNODO, DBUREFF, DBURFIN) VALUES ('019', 'PUERTO DESEADO', 'NODO3', '1990-01-01 00:00:00', '3000-12-31 00:00:00');
INSERT INTO BUR (CBUR, LBUR, CBURNODO, DBUREFF, DBURFIN) VALUES ('031', 'JUJUY', 'NODO3', '1990-01-01 00:00:00', '3000-12-31 00:00:00');
INSERT INTO BUR (CBUR, LBUR, CBURNODO, DBUREFF, DBURFIN) VALUES ('033', 'LA PLATA', 'NODO3', '1990-01-01 00:00:00', '3000-12-31 00:00:00');
