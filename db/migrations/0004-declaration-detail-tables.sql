-- The detail tables of a declaration: every table that holds rows of one declaration
-- under a column with its identifier (IDDT, or a column named after the table such as
-- ICPL or ILIQ). Deleting a declaration deletes its rows in all of them.
--
-- Only the columns known so far are here: the subsystems that own each table add the
-- rest. The keys are our reading of what identifies a row: the declaration column, then
-- the item number and the code or line number that the tables' readers select by.
-- Item numbers (NART) and sub-item numbers (ISBT) are the four-character texts of ART.

-- Benefits of an item (NART "0000": declaration-level benefits of the general budget).
CREATE TABLE BNF (
    IBNF {TEXT(16)} NOT NULL,
    NART {TEXT(4)} NOT NULL,
    CBNFTAX {TEXT(10)} NOT NULL,
    MBNF {DECIMAL(28,8)},
    MBNFBAS {DECIMAL(28,8)},
    MBNFCOEFIC {DECIMAL(28,8)},
    -- Row check value.
    CBNF_ SMALLINT,
    PRIMARY KEY (IBNF, NART, CBNFTAX)
);

-- Declaration-level benefits of the general budget.
CREATE TABLE BNC (
    IBNC {TEXT(16)} NOT NULL,
    CBNCTAX {TEXT(10)} NOT NULL,
    MBNC {DECIMAL(28,8)},
    PRIMARY KEY (IBNC, CBNCTAX)
);

-- Package lines.
CREATE TABLE BUL (
    IDDT {TEXT(16)} NOT NULL,
    NBULLIG INTEGER NOT NULL,
    -- Packaging nature, a code of NEB.
    CBULNATEMB {TEXT(10)},
    CBULEXT {TEXT(10)},
    QBULUMMBRT {DECIMAL(18,3)},
    -- Unit of measure, a code of UMM.
    CBULUNTMSR {TEXT(10)},
    QBULDECLAR {DECIMAL(18,3)},
    QBULDSP {DECIMAL(18,3)},
    QBULDSO {DECIMAL(18,3)},
    LBULNUMCLS {TEXT(100)},
    PRIMARY KEY (IDDT, NBULLIG)
);

-- Complementary and additional data of the declaration (NART "0000") or of an item:
-- one row per code. ICPLDIF: "S" value suffix, "D" complementary datum.
CREATE TABLE CPL (
    ICPL {TEXT(16)} NOT NULL,
    NART {TEXT(4)} NOT NULL,
    CCPL {TEXT(30)} NOT NULL,
    ICPLDIF {TEXT(1)},
    MCPL {TEXT(255)},
    PRIMARY KEY (ICPL, NART, CCPL)
);

-- Documents of the declaration (NART "0000") or of an item. A header may carry several
-- documents of one kind (invoices), told apart by their reference.
CREATE TABLE DVD (
    IDVD {TEXT(16)} NOT NULL,
    NART {TEXT(4)} NOT NULL,
    CDVDDOC {TEXT(16)} NOT NULL,
    LDVDREFDOC {TEXT(100)} NOT NULL DEFAULT '',
    -- Presented flag, TABON.
    CDVDPRSDOC {TEXT(10)},
    PRIMARY KEY (IDVD, NART, CDVDDOC, LDVDREFDOC)
);

-- Fiscal-credit lines used in the payment.
CREATE TABLE LCF (
    IDDT {TEXT(16)} NOT NULL,
    ILCF {TEXT(20)} NOT NULL,
    CLCFDGI {TEXT(20)},
    CLCFTAX {TEXT(10)},
    MLCFIMPPAG {DECIMAL(18,2)},
    MLCFIMPCON {DECIMAL(18,2)},
    PRIMARY KEY (IDDT, ILCF)
);

-- Guarantee lines of the general budget.
CREATE TABLE LGP (
    IDDT {TEXT(16)} NOT NULL,
    CLGPGAR {TEXT(20)} NOT NULL,
    CLGPMOT {TEXT(10)} NOT NULL DEFAULT '',
    MLGPIMPGAR {DECIMAL(18,2)},
    PRIMARY KEY (IDDT, CLGPGAR, CLGPMOT)
);

-- Payment lines (sub-accounts) of the general budget.
CREATE TABLE LPP (
    IDDT {TEXT(16)} NOT NULL,
    CLPPEXE {TEXT(4)} NOT NULL DEFAULT '',
    CLPPTIPCTA {TEXT(10)} NOT NULL DEFAULT '',
    CLPPMDPAGO {TEXT(10)} NOT NULL DEFAULT '',
    CLPPBOL {TEXT(20)} NOT NULL DEFAULT '',
    MLPPIMPPAG {DECIMAL(18,2)},
    MLPPIMPCON {DECIMAL(18,2)},
    PRIMARY KEY (IDDT, CLPPEXE, CLPPTIPCTA, CLPPMDPAGO, CLPPBOL)
);

-- General settlement, at most one row per declaration (ILIQ is the declaration id).
CREATE TABLE LIQ (
    ILIQ {TEXT(16)} NOT NULL,
    -- Identifier of the document the settlement refers to.
    CLIQDOCREF {TEXT(16)},
    MLIQ {DECIMAL(18,2)},
    MLIQGAR {DECIMAL(18,2)},
    PRIMARY KEY (ILIQ)
);

-- Tax lines of the general settlement: one per tax concept and type.
CREATE TABLE LIT (
    ILIQ {TEXT(16)} NOT NULL,
    CLITTAX {TEXT(10)} NOT NULL,
    CLITTYP {TEXT(10)} NOT NULL,
    MLIT {DECIMAL(18,2)},
    MLITBOC {DECIMAL(18,2)},
    MLITSAL {DECIMAL(18,2)},
    CLITMOT {TEXT(10)},
    DLITVEN {DATETIME},
    PRIMARY KEY (ILIQ, CLITTAX, CLITTYP)
);

-- Settlement of an item: one row per tax concept and concept type (PTR TIPTAX).
CREATE TABLE LQA (
    ILIQ {TEXT(16)} NOT NULL,
    NART {TEXT(4)} NOT NULL,
    CLQATAX {TEXT(10)} NOT NULL,
    CLQATYP {TEXT(10)} NOT NULL,
    MLQA {DECIMAL(18,2)},
    MLQABOC {DECIMAL(18,2)},
    MLQABAS {DECIMAL(18,2)},
    QLQACOEFIC {DECIMAL(18,2)},
    -- Guarantee motive; "NULO" when the concept has none.
    CLQAMOTGAR {TEXT(10)},
    -- Row check value.
    CLQA_ SMALLINT,
    PRIMARY KEY (ILIQ, NART, CLQATAX, CLQATYP)
);

-- Advantages claimed for an item.
CREATE TABLE SRG (
    ISRG {TEXT(16)} NOT NULL,
    NART {TEXT(4)} NOT NULL,
    CSRG {TEXT(10)} NOT NULL,
    PRIMARY KEY (ISRG, NART, CSRG)
);

-- Sub-items of an item. ISBT "0000" holds item-level data.
CREATE TABLE SBT (
    IDDT {TEXT(16)} NOT NULL,
    NART {TEXT(4)} NOT NULL,
    ISBT {TEXT(4)} NOT NULL,
    ISBTREF {TEXT(4)},
    -- Value suffixes.
    CSBTSVL {TEXT},
    QSBTUNTDSP {DECIMAL(18,3)},
    QSBTUNTEST {DECIMAL(18,3)},
    MSBTFOB {DECIMAL(18,2)},
    MSBTFOBDOL {DECIMAL(18,2)},
    QSBTVALST {DECIMAL(18,2)},
    PRIMARY KEY (IDDT, NART, ISBT)
);

-- Value suffixes of an item's tariff position.
CREATE TABLE SVL (
    IDDT {TEXT(16)} NOT NULL,
    NART {TEXT(4)} NOT NULL,
    CSVLSVL {TEXT(10)} NOT NULL,
    LSVLSVL {TEXT(255)},
    PRIMARY KEY (IDDT, NART, CSVLSVL)
);

-- Third parties of a declaration.
CREATE TABLE TRC (
    IDDT {TEXT(16)} NOT NULL,
    CTRCTIPDOC {TEXT(10)} NOT NULL,
    CTRCNUMDOC {TEXT(20)} NOT NULL,
    LTRCNOMBRE {TEXT(100)},
    LTRCDOMIC {TEXT(100)},
    PRIMARY KEY (IDDT, CTRCTIPDOC, CTRCNUMDOC)
);

-- Tariff-system description of an item, in numbered lines "00" to "99".
CREATE TABLE DSC (
    IDDT {TEXT(16)} NOT NULL,
    NART {TEXT(4)} NOT NULL,
    CDSCLIN {TEXT(2)} NOT NULL,
    LDSCDESC {TEXT(255)},
    PRIMARY KEY (IDDT, NART, CDSCLIN)
);

-- Further header and transport data, at most one row per declaration.
CREATE TABLE TPR (
    IDDT {TEXT(16)} NOT NULL,
    ITIT {TEXT(39)},
    CTPRIGCO {TEXT(10)},
    LTPRTRANSP {TEXT(100)},
    CTPRDAPREG {TEXT(10)},
    NLDSMSRBRT {DECIMAL(18,3)},
    CTPRTLD {TEXT(16)},
    MTPRCOTIZ {DECIMAL(18,6)},
    PRIMARY KEY (IDDT)
);

-- Applications of a settlement.
CREATE TABLE APL (
    ILIQ {TEXT(16)} NOT NULL,
    CAPLCOM {TEXT(10)} NOT NULL,
    NAPLCOM {TEXT(20)} NOT NULL,
    DAPLCRE {DATETIME},
    CAPLMOT {TEXT(10)},
    CAPLOPE {TEXT(10)},
    BAPLTRA {TEXT(10)},
    DAPLTRA {DATETIME},
    CAPLDEBPEN {TEXT(10)},
    BAPLMIG {TEXT(10)},
    PRIMARY KEY (ILIQ, CAPLCOM, NAPLCOM)
);

-- Lines of the applications: one per tax concept and type of an application.
CREATE TABLE APT (
    ILIQ {TEXT(16)} NOT NULL,
    CAPTCOM {TEXT(10)} NOT NULL,
    NAPTCOM {TEXT(20)} NOT NULL,
    CAPTTAX {TEXT(10)} NOT NULL,
    CAPTTIP {TEXT(10)} NOT NULL DEFAULT '',
    CAPTMOT {TEXT(10)},
    CAPTFDO {TEXT(10)},
    CAPTSFD {TEXT(10)},
    IAPTPAG {TEXT(20)},
    CAPTMON {TEXT(10)},
    MAPTPAG {DECIMAL(18,2)},
    CAPTDEB {TEXT(10)},
    DAPTDEB {DATETIME},
    BAPTMIG {TEXT(10)},
    PRIMARY KEY (ILIQ, CAPTCOM, NAPTCOM, CAPTTAX, CAPTTIP)
);

-- Items in litigation (IRVI is the declaration id).
CREATE TABLE ARL (
    IRVI {TEXT(16)} NOT NULL,
    NART {TEXT(4)} NOT NULL,
    CRVIPER {TEXT(10)},
    NARLREAL {DECIMAL(18,3)},
    PRIMARY KEY (IRVI, NART)
);

-- Gross-income registration of the importer or exporter, one row per declaration.
CREATE TABLE CIB (
    IDDT {TEXT(16)} NOT NULL,
    CCIBEXENTO {TEXT(10)},
    CCIBINSCON {TEXT(10)},
    CCIBNUMINS {TEXT(20)},
    PRIMARY KEY (IDDT)
);

-- Distribution of gross income over jurisdictions, one row per jurisdiction.
CREATE TABLE DIB (
    IDDT {TEXT(16)} NOT NULL,
    CDIBJURIS {TEXT(10)} NOT NULL,
    QDIBCOEFIC {DECIMAL(18,4)},
    CDIBVEN {TEXT(10)},
    PRIMARY KEY (IDDT, CDIBJURIS)
);

-- Cancellation lines of an item: one per cancelled declaration, item and sub-item.
CREATE TABLE DCN (
    IDCN {TEXT(16)} NOT NULL,
    NDCNART {TEXT(4)} NOT NULL,
    IDCNAPU {TEXT(16)} NOT NULL,
    NDCNARTAPU {TEXT(4)} NOT NULL,
    NDCNSBTAPU {TEXT(4)} NOT NULL,
    IDCNESPNCE {TEXT(20)},
    QDCNAPU {DECIMAL(18,3)},
    CDCNEXPAPU {TEXT(20)},
    NDCNORDEN {TEXT(10)},
    -- Weighting factor of the cancellation.
    CDCNRESOL {TEXT(10)},
    PRIMARY KEY (IDCN, NDCNART, IDCNAPU, NDCNARTAPU, NDCNSBTAPU)
);

-- Drawback lines of an item's cancellations, one row per tax concept.
CREATE TABLE DBK (
    IDBK {TEXT(16)} NOT NULL,
    NDBKARTE {TEXT(4)} NOT NULL,
    IDBKAPU {TEXT(16)} NOT NULL,
    NDBKARTI SMALLINT NOT NULL,
    NDBKSBTI SMALLINT NOT NULL,
    CDBKTAX {TEXT(10)} NOT NULL,
    CDBKNCM {TEXT(10)},
    DDBKREG {DATETIME},
    MDBKTAX {DECIMAL(18,2)},
    PRIMARY KEY (IDBK, NDBKARTE, IDBKAPU, NDBKARTI, NDBKSBTI, CDBKTAX)
);

-- Drawback detail by tariff position, one row per drawback cancellation line
-- (ITDBIDDTE is the declaration id).
CREATE TABLE TDB (
    ITDB {TEXT(20)},
    ITDBEXTE {TEXT(16)},
    ITDBIDDTE {TEXT(16)} NOT NULL,
    NTDBARTE {TEXT(4)} NOT NULL,
    ITDBEXTI {TEXT(16)} NOT NULL,
    ITDBIDDTI {TEXT(16)},
    NTDBARTI SMALLINT NOT NULL,
    NTDBSBTI SMALLINT NOT NULL,
    CTDBNCM {TEXT(10)},
    QTDB {DECIMAL(18,3)},
    CTDBPOST {TEXT(10)},
    MTDBDER {DECIMAL(18,2)},
    MTDBEST {DECIMAL(18,2)},
    PRIMARY KEY (ITDBIDDTE, NTDBARTE, ITDBEXTI, NTDBARTI, NTDBSBTI)
);

-- Drawback certificate, one row per declaration (ICDB is the declaration id).
CREATE TABLE CDB (
    ICDB {TEXT(16)} NOT NULL,
    CCDBRESOL {TEXT(20)},
    DCDBCRE {DATETIME},
    MCDB {DECIMAL(18,2)},
    CCDBETA {TEXT(10)},
    PRIMARY KEY (ICDB)
);
