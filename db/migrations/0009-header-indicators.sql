-- Header indicators per destination type: one state letter per header column ("O"
-- mandatory, "F" optional, "V" shown only, "P" not applicable, ...), the procedure code, and
-- the yes/no codes of PTR FP that allow complementary information and third parties.
CREATE TABLE GEN (
    ISTA {TEXT(4)} NOT NULL,
    DGENEFF {DATETIME} NOT NULL,
    DGENFIN {DATETIME},
    CDDTPRD {TEXT(10)},
    NDDTIMMIOE {TEXT(1)},
    LDDTNOMFOD {TEXT(1)},
    IDAL {TEXT(1)},
    CDDTBURDST {TEXT(1)},
    CDDTPAIDST {TEXT(1)},
    NDDTNUMCVT {TEXT(1)},
    CDDTMOT {TEXT(1)},
    QDDTREGSUS {TEXT(1)},
    DDDTDJV {TEXT(1)},
    CDDTDEVFOB {TEXT(1)},
    MDDTFOB {TEXT(1)},
    CDDTDEVASS {TEXT(1)},
    MDDTASS {TEXT(1)},
    CDDTDEVFLE {TEXT(1)},
    MDDTFLE {TEXT(1)},
    CDDTFACPAG {TEXT(1)},
    CDDTINCOTE {TEXT(1)},
    ICPL {TEXT(10)},
    ITRC {TEXT(10)},
    -- Read by the packages and transport forms.
    IBUL {TEXT(10)},
    CDDTPRFTIT {TEXT(1)},
    CDDTCRPZN1 {TEXT(1)},
    PRIMARY KEY (ISTA, DGENEFF)
);
