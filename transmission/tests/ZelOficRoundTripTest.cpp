// A declaration with every table filled, sent through every message, read back from
// velna-sim's store cell by cell.
#include "OficTest.h"

#include "DeclarationTables.h"
#include "Globals.h"
#include "Recordset.h"
#include "ZelOfic.h"

#include <QDate>

#include <gtest/gtest.h>

namespace {

// Exactly 39 characters. The constant serves both as the AFI input document in casos() and,
// through size(), as the expected column width, so changing its length changes what both tests
// demand.
const QString DocumentoLargo = QStringLiteral("FAC-A-0001-00000001/CUOTA-12-DE-12-ANEX");

// One table as seen by one message: the rows to insert, the item they are read back under, and the
// cells that must arrive. A table that travels at both levels has two entries, as DVD does for
// "0000" and "0001", because the store is queried per item and each query must match its whole
// result.
struct Caso
{
    // Serves both as the SQL table name for the insert and the count, and as the name under which
    // the store files the rows, so one spelling has to suit both sides.
    const char *tabla;
    // "0000" stands for the declaration level and "0001" for the single item that SetUp() creates.
    // It is only the key for reading the store; a row that needs an item number of its own carries
    // it again in filas, under whatever column that table uses (NART, NDBKARTE, NDCNART,
    // NTDBARTE).
    const char *item;
    // Rows are deliberately out of order in places: DSN goes in as c, b, a and must come out as a,
    // b, c, and SBT's "0001" goes in before its "0000". Sorting these lists would let a sender
    // that merely keeps insertion order pass.
    std::vector<OficTest::Fila> filas; // inserted in this order
    // Compared exactly, row order and cell order included. Cells follow the message's layout and
    // not the order of the columns in filas: DVD lists the reference "A-1" before "S", yet the
    // store holds "S" first and "A-1" last.
    QList<QStringList> esperado;       // as the store keeps them
};

// Fixture shared by all the tests here. SetUp() fills the database, a test then sends messages or
// deletes the declaration, and the results are read from the store or straight from the tables.
// Nothing is sent during SetUp(), so a test may still alter the seeded rows first, as the two
// column-by-column tests do.
class RoundTrip : public OficTest
{
protected:
    static QString d() { return D; }
    // Identifier of the cancelled declaration, which ties several entries together. DBK and TDB
    // rows name it with an item and sub-item, and the DCN row with the same identifier, "0002" and
    // "0000" supplies their file "EXP-1" and order "3". The numeric 2 and 0 in DBK and TDB have to
    // match that zero-padded text. The SRG row "OTRA" uses it as the identifier of a declaration
    // other than D.
    const QString apu = QStringLiteral("23001IC04000009@");

    // Builds the full list of cases anew on each call, from D and apu alone, so the rows SetUp()
    // inserts and the expectations a test reads later agree. Entries are not independent: changing
    // the DCN row's file, order, resolution or item also changes what the "0001" entries of DBK
    // and TDB must expect.
    std::vector<Caso> casos()
    {
        // Explicit null, used to pin how a missing value travels: in these rows a null number
        // arrives as "0" without decimals and a null date or text as an empty cell. A column left
        // out of the row gives the same result, as the two BNF rows of item "0001" show: one sets
        // MBNF to null, the other omits it, and both expect "0".
        const Value n = Value::null();
        // The local D hides the fixture's own and gives the lists below a plain QString. It has to
        // be fetched through d(), since writing D on the right-hand side would make the variable
        // initialise itself.
        const QString D = d();
        // Wire forms differ by column, so copy no format from a neighbour. Dates become ddMMyyyy;
        // 1234.5 is "1234.50" in APT but "1234.500" in BUL, and DEP rounds 1234.56 up to "1235". A
        // coefficient of 100 becomes "0" in BNF and "0.000000" in LQA but stays "100.000000" in
        // BNC, while LQA keeps 100.5. Only upper-case "NULO" is blanked; "nulo" goes through. DCM
        // cuts over-long text: 20 characters to 16, 21 to 18, "ARGX" to "ARG" and "KGX" to "KG".
        return {
            {"TRC", "0000",
             {{{"IDDT", D}, {"CTRCTIPDOC", "80"}, {"CTRCNUMDOC", "30701234568"},
               {"LTRCNOMBRE", "ACME SA"}, {"LTRCDOMIC", "Calle 1"}}},
             {{D, "80", "30701234568", "ACME SA", "Calle 1"}}},
            {"DVD", "0000",
             {{{"IDVD", D}, {"NART", "0000"}, {"CDVDDOC", "FACT"}, {"LDVDREFDOC", "A-1"},
               {"CDVDPRSDOC", "S"}}},
             {{D, "0000", "FACT", "S", "A-1"}}},
            {"DVD", "0001",
             {{{"IDVD", D}, {"NART", "0001"}, {"CDVDDOC", "CERT"}, {"LDVDREFDOC", "C-9"},
               {"CDVDPRSDOC", "N"}}},
             {{D, "0001", "CERT", "N", "C-9"}}},
            {"CPL", "0000",
             {{{"ICPL", D}, {"NART", "0000"}, {"CCPL", "DATO1"}, {"ICPLDIF", "D"},
               {"MCPL", "12,5"}}},
             {{D, "0000", "DATO1", "D", "12,5"}}},
            {"CPL", "0001",
             {{{"ICPL", D}, {"NART", "0001"}, {"CCPL", "SUF"}, {"ICPLDIF", "S"}, {"MCPL", "AB"}}},
             {{D, "0001", "SUF", "S", "AB"}}},
            {"APL", "0000",
             {{{"ILIQ", D}, {"CAPLCOM", "C1"}, {"NAPLCOM", "7"}, {"DAPLCRE", QDate(2024, 3, 18)},
               {"CAPLMOT", "M"}, {"CAPLOPE", "O"}, {"BAPLTRA", "S"}, {"DAPLTRA", n},
               {"CAPLDEBPEN", "N"}, {"BAPLMIG", "N"}}},
             {{D, "C1", "7", "18032024", "M", "O", "S", "", "N", "N"}}},
            {"APT", "0000",
             {{{"ILIQ", D}, {"CAPTCOM", "C1"}, {"NAPTCOM", "7"}, {"CAPTTAX", "010"},
               {"CAPTTIP", "PAG"}, {"CAPTMOT", ""}, {"CAPTFDO", "F"}, {"CAPTSFD", "SF"},
               {"IAPTPAG", "P1"}, {"CAPTMON", "DOL"}, {"MAPTPAG", dec("1234.5")},
               {"CAPTDEB", "D"}, {"DAPTDEB", QDate(2024, 4, 2)}, {"BAPTMIG", "N"}}},
             {{D, "C1", "7", "010", "PAG", "", "F", "SF", "P1", "DOL", "1234.50", "D", "02042024",
               "N"}}},
            // A refund amount travels as a whole number.
            {"DEP", "0000",
             {{{"ILIQ", D}, {"MDEPIMPDEV", dec("1234.56")}, {"IDEPPAG", "P9"}, {"CDEPTAX", "011"}}},
             {{D, "1235", "P9", "011"}}},
            {"BUL", "0000",
             {{{"IDDT", D}, {"NBULLIG", 1}, {"CBULNATEMB", "CJ"}, {"CBULEXT", "N"},
               {"LBULNUMCLS", "1/10"}, {"QBULDSO", 10}, {"QBULUMMBRT", dec("1234.5")},
               {"CBULUNTMSR", "KG"}, {"QBULDECLAR", 10}, {"QBULDSP", n}}},
             {{D, "1", "CJ", "N", "1/10", "10", "1234.500", "KG", "10", "0"}}},
            // A zero amount keeps its decimals; a missing one is "0".
            {"LIQ", "0000",
             {{{"ILIQ", D}, {"CLIQEXE", "24"}, {"CLIQBUR", "001"}, {"CLIQTYPDEC", "IC04"},
               {"NLIQSEQ", "000007"}, {"CLIQLTECLE", "S"}, {"ILIQEXT", "24001IC04000101S"},
               {"DLIQEMI", QDate(2024, 3, 18)}, {"MLIQ", dec("0")}, {"MLIQGAR", n}}},
             {{"24", "001", "IC04", "7", "S", D, "24001IC04000101S", "", "", "", "", "", "", "",
               "18032024", "", "", "", "", "", "", "0.00", "0", "", ""}}},
            {"LIT", "0000",
             {{{"ILIQ", D}, {"CLITTAX", "010"}, {"CLITTYP", "PAG"}, {"MLIT", dec("100")},
               {"MLITBOC", dec("0")}, {"MLITSAL", n}, {"CLITMOT", ""},
               {"DLITVEN", QDate(2024, 4, 2)}}},
             {{D, "010", "PAG", "100.00", "0.00", "0", "", "02042024"}}},
            {"LPP", "0000",
             {{{"IDDT", D}, {"CLPPEXE", "2024"}, {"CLPPTIPCTA", "CTA"}, {"CLPPMDPAGO", "EF"},
               {"CLPPBOL", "B1"}, {"MLPPIMPPAG", dec("50.5")}, {"MLPPIMPCON", n}}},
             {{D, "CTA", "EF", "B1", "50.50", "0", "2024"}}},
            {"LGP", "0000",
             {{{"IDDT", D}, {"CLGPGAR", "G1"}, {"CLGPMOT", "MOT"}, {"MLGPIMPGAR", dec("10")}}},
             {{D, "G1", "MOT", "10.00"}}},
            {"LCF", "0000",
             {{{"IDDT", D}, {"ILCF", "L1"}, {"CLCFDGI", "DGI"}, {"CLCFTAX", "010"},
               {"MLCFIMPPAG", dec("1")}, {"MLCFIMPCON", dec("2")}}},
             {{D, "L1", "DGI", "010", "1.00", "2.00"}}},
            // A benefit coefficient of 100 or more travels as "0".
            {"BNF", "0000",
             {{{"IBNF", D}, {"NART", "0000"}, {"CBNFTAX", "010"}, {"MBNF", dec("5")},
               {"MBNFBAS", dec("50")}, {"MBNFCOEFIC", dec("150")}}},
             {{D, "0000", "010", "5.00", "50.00", "0"}}},
            {"BNF", "0001",
             {{{"IBNF", D}, {"NART", "0001"}, {"CBNFTAX", "011"}, {"MBNF", n}, {"MBNFBAS", n},
               {"MBNFCOEFIC", dec("99.5")}},
              {{"IBNF", D}, {"NART", "0001"}, {"CBNFTAX", "012"}, {"MBNFCOEFIC", dec("100")}}},
             {{D, "0001", "011", "0", "0", "99.500000"}, {D, "0001", "012", "0", "0", "0"}}},
            // Declaration totals carry "0" for the cancellation, whatever the join finds.
            {"DBK", "0000",
             {{{"IDBK", D}, {"NDBKARTE", "0000"}, {"IDBKAPU", "0"}, {"NDBKARTI", 0},
               {"NDBKSBTI", 0}, {"CDBKTAX", "010"}, {"CDBKNCM", "0"}, {"MDBKTAX", dec("7.25")},
               {"DDBKREG", QDate(2024, 3, 18)}}},
             {{D, "0000", "0", "0", "0", "0", "010", "7.25", "0", "0", "18032024"}}},
            // An item's line carries its cancellation's file and order; one without a
            // cancellation carries them empty.
            {"DBK", "0001",
             {{{"IDBK", D}, {"NDBKARTE", "0001"}, {"IDBKAPU", apu}, {"NDBKARTI", 2},
               {"NDBKSBTI", 0}, {"CDBKTAX", "010"}, {"CDBKNCM", "8471"}, {"MDBKTAX", dec("3")}},
              {{"IDBK", D}, {"NDBKARTE", "0001"}, {"IDBKAPU", apu}, {"NDBKARTI", 5},
               {"NDBKSBTI", 0}, {"CDBKTAX", "010"}, {"CDBKNCM", "8471"}, {"MDBKTAX", dec("1")}}},
             {{D, "0001", apu, "2", "0", "8471", "010", "3.00", "EXP-1", "3", ""},
              {D, "0001", apu, "5", "0", "8471", "010", "1.00", "", "", ""}}},
            {"DCN", "0001",
             {{{"IDCN", D}, {"NDCNART", "0001"}, {"IDCNAPU", apu}, {"NDCNARTAPU", "0002"},
               {"NDCNSBTAPU", "0000"}, {"IDCNESPNCE", "1234.56.78.9001"},
               {"QDCNAPU", dec("2.5")}, {"CDCNETA", "A"}, {"DDCNETA", QDate(2024, 3, 1)},
               {"CDCNNCM", "8471"}, {"CDCNEXPAPU", "EXP-1"}, {"NDCNORDEN", "3"},
               {"CDCNRESOL", "R1"}, {"CDCNPOST", n}, {"IDCNCTC", "CTC"}, {"NDCNVER", "2"},
               {"CDCNIREV", n}, {"QDCNCONF", n}, {"QDCNRESG", dec("1.5")}}},
             {{D, "0001", apu, "0002", "0000", "1234.56.78.9001", "2.500000", "A", "01032024",
               "8471", "EXP-1", "3", "R1", "", "CTC", "2", "", "0", "1.500"}}},
            // A detail row without its cancellation is not sent.
            {"TDB", "0001",
             {{{"ITDB", "T1"}, {"ITDBEXTE", "24001IC04000101S"}, {"ITDBIDDTE", D},
               {"NTDBARTE", "0001"}, {"ITDBEXTI", apu}, {"ITDBIDDTI", apu}, {"NTDBARTI", 2},
               {"NTDBSBTI", 0}, {"CTDBNCM", "8471"}, {"QTDB", dec("1.5")}, {"CTDBPOST", "P"},
               {"MTDBDER", dec("10.25")}, {"MTDBEST", n}, {"CTDBETA", "A"},
               {"CTDBUMME", "KG"}, {"QTDBDCLE", dec("2")}, {"CTDBPOSE", "8471.30"}},
              {{"ITDB", "T2"}, {"ITDBIDDTE", D}, {"NTDBARTE", "0001"}, {"ITDBEXTI", apu},
               {"NTDBARTI", 5}, {"NTDBSBTI", 0}}},
             {{"T1", "24001IC04000101S", D, "0001", apu, apu, "2", "0", "8471", "1.500000", "P",
               "10.2500", "0", "A", "EXP-1", "3.00", "R1", "KG", "2.0000", "8471.30"}}},
            {"CDB", "0000",
             {{{"ICDB", D}, {"CCDBRESOL", "RES"}, {"DCDBCRE", QDate(2024, 3, 5)},
               {"MCDB", dec("12")}, {"CCDBETA", "E"}}},
             {{D, "RES", "05032024", "12.00", "E"}}},
            {"MRK", "0000",
             {{{"IDDT", D}, {"NART", "0000"}, {"KRGLID", "R0"}, {"MARCA", "MK0"}, {"VALOR", n}}},
             {{D, "0000", "R0", "MK0", "0"}}},
            {"MRK", "0001",
             {{{"IDDT", D}, {"NART", "0001"}, {"KRGLID", "R1"}, {"MARCA", "PAC1"},
               {"VALOR", dec("2.5")}}},
             {{D, "0001", "R1", "PAC1", "2.5000"}}},
            {"RGD", "0000",
             {{{"IDDT", D}, {"NART", "0000"}, {"KRGLID", "R0"}, {"AZAR", "S"}, {"CORRIDA", "12"}}},
             {{D, "0000", "R0", "S", "12"}}},
            {"RGD", "0001",
             {{{"IDDT", D}, {"NART", "0001"}, {"KRGLID", "R1"}, {"AZAR", "N"}, {"CORRIDA", "3"}}},
             {{D, "0001", "R1", "N", "3"}}},
            {"LMSG", "0000",
             {{{"IDDT", D}, {"NART", "0000"}, {"CLMSGTPL", "M0"}, {"CLMSGRID", "R0"}}},
             {{D, "0000", "M0", "R0"}}},
            {"LMSG", "0001",
             {{{"IDDT", D}, {"NART", "0001"}, {"CLMSGTPL", "M1"}, {"CLMSGRID", "R1"}}},
             {{D, "0001", "M1", "R1"}}},
            {"CIB", "0000",
             {{{"IDDT", D}, {"CCIBEXENTO", "N"}, {"CCIBINSCON", "S"}, {"CCIBNUMINS", "901-123"}}},
             {{D, "N", "S", "901-123"}}},
            {"DIB", "0000",
             // The central system takes a distribution whose coefficients add up to 1.
             {{{"IDDT", D}, {"CDIBJURIS", "901"}, {"QDIBCOEFIC", dec("0.25")}, {"CDIBVEN", "V"}},
              {{"IDDT", D}, {"CDIBJURIS", "902"}, {"QDIBCOEFIC", dec("0.75")}, {"CDIBVEN", "V"}}},
             {{D, "901", "0.2500", "V"}, {D, "902", "0.7500", "V"}}},
            // The general budget's benefits keep a coefficient of 100.
            {"BNC", "0000",
             {{{"IBNC", D}, {"CBNCTAX", "010"}, {"MBNC", dec("1")}, {"MBNCBAS", dec("10")},
               {"MBNCCOEFIC", dec("100")}}},
             {{D, "010", "1.00", "10.00", "100.000000"}}},
            // "NULO" is no motive, and a coefficient of exactly 100 travels as 0.
            {"LQA", "0000",
             {{{"ILIQ", D}, {"NART", "0000"}, {"CLQATAX", "010"}, {"CLQATYP", "PAG"},
               {"CLQAMOTGAR", "NULO"}, {"QLQACOEFIC", dec("100")}, {"MLQA", dec("1")},
               {"MLQABOC", dec("0")}, {"MLQABAS", dec("10")}}},
             {{D, "0000", "010", "PAG", "", "0.000000", "1.00", "0.00", "10.00"}}},
            {"LQA", "0001",
             {{{"ILIQ", D}, {"NART", "0001"}, {"CLQATAX", "010"}, {"CLQATYP", "PAG"},
               {"CLQAMOTGAR", "nulo"}, {"QLQACOEFIC", dec("99.99")}},
              {{"ILIQ", D}, {"NART", "0001"}, {"CLQATAX", "011"}, {"CLQATYP", "PAG"},
               {"QLQACOEFIC", dec("100.5")}}},
             {{D, "0001", "010", "PAG", "nulo", "99.990000", "0", "0", "0"},
              {D, "0001", "011", "PAG", "", "100.500000", "0", "0", "0"}}},
            {"SRG", "0001",
             {{{"ISRG", D}, {"NART", "0001"}, {"CSRG", "ADV1"}},
              {{"ISRG", apu}, {"NART", "0001"}, {"CSRG", "OTRA"}}},
             {{D, "0001", "ADV1"}}},
            // The item-level row comes first.
            {"SBT", "0001",
             {{{"IDDT", D}, {"NART", "0001"}, {"ISBT", "0001"}},
              {{"IDDT", D}, {"NART", "0001"}, {"ISBT", "0000"}, {"MSBTFOB", dec("12.5")},
               {"QSBTUNTDCL", n}, {"MSBTUNITAR", dec("0.5")}, {"QSBTDE", dec("1")},
               {"LSBTMARCA", "M"}, {"CSBTSVL", "AA(1)"}, {"IEXT", ""}, {"QSBTUNTDSP", dec("2")},
               {"MSBTFOBDOL", dec("12.5")}, {"QSBTUNTEST", dec("3")},
               {"QSBTVALST", dec("1.25")}, {"CSBTCODEAN", "779"}}},
             {{D, "0001", "0000", "12.50", "0", "0.500000", "1.00", "M", "AA(1)", "", "2.00", "",
               "12.50", "3.00", "1.2500", "779"},
              {D, "0001", "0001", "0", "0", "0", "0", "", "", "", "0", "", "0", "0", "0", ""}}},
            {"MAPL", "0001",
             {{{"IDDT", D}, {"NART", "0001"}, {"CMOD", 3}, {"CMOT", "X"}}},
             {{D, "0001", "3", "X"}}},
            {"ICT", "0001",
             {{{"IDDT", D}, {"NART", "0001"}, {"ISBT", "0000"}, {"CCTG", "COLOR"},
               {"CICT", "ROJO"}}},
             {{D, "0001", "0000", "COLOR", "ROJO"}}},
            // The longest input document the item form takes.
            {"AFI", "0001",
             {{{"IDDT", D}, {"NART", "0001"}, {"CAFIPARA", "8471.30"}, {"IAFIDOC", DocumentoLargo},
               {"CAFICVEN", "30701234568"}, {"QAFICANC", dec("10")}}},
             {{D, "0001", "8471.30", DocumentoLargo, "30701234568", "10.00"}}},
            {"CID", "0001",
             {{{"IDDT", D}, {"NART", "0001"}, {"IETI", "ETI1"}, {"NETIVER", n},
               {"NIIMORDEN", 1}, {"NCIDSRES", dec("12.5")}}},
             {{D, "0001", "ETI1", "0", "1", "12.50"}}},
            // Description blocks in reading order, sub-item by sub-item.
            {"DSN", "0001",
             {{{"IDDT", D}, {"NART", "0001"}, {"ISBT", "0002"}, {"NDSNBLQ", 1}, {"CDSNDSC", "c"}},
              {{"IDDT", D}, {"NART", "0001"}, {"ISBT", "0001"}, {"NDSNBLQ", 2}, {"CDSNDSC", "b"}},
              {{"IDDT", D}, {"NART", "0001"}, {"ISBT", "0001"}, {"NDSNBLQ", 1}, {"CDSNDSC", "a"}}},
             {{D, "0001", "0001", "1", "a"}, {D, "0001", "0001", "2", "b"},
              {D, "0001", "0002", "1", "c"}}},
            {"RTL", "0001",
             {{{"IDDT", D}, {"NART", "0001"}, {"ISBT", "0000"}, {"CRTLROT", "MARCA"},
               {"CRTLVALOR", "ACME"}}},
             {{D, "0001", "0000", "MARCA", "ACME"}}},
            {"MMC", "0001",
             {{{"IDDT", D}, {"NART", "0001"}, {"MARCA", "PAC1"}, {"VALOR", dec("2.5")},
               {"DESARROLLO", 1}}},
             {{D, "0001", "PAC1", "2.5000", "1"}}},
            // A document's value travels as it was typed.
            {"CCM", "0001",
             {{{"IDDT", D}, {"NART", "0001"}, {"CCCM", "DOC1"}, {"MCCM", "0012345"},
               {"DESARROLLO", 2}, {"CCCMNART", "0001"}}},
             {{D, "0001", "DOC1", "0012345", "2", "0001"}}},
            {"DCM", "0001",
             {{{"IDDT", D}, {"NART", "0001"}, {"CIDCM", "12345678901234567890"},
               {"CDCMNART", "ABCDEFGHIJKLMNOPQRSTU"}, {"CDCMPAYPAC", "ARGX"}, {"DESARROLLO", 1},
               {"CDCMUNTEST", "KGX"}, {"QDCMUNTEST", dec("3")}}},
             {{D, "0001", "1234567890123456", "ABCDEFGHIJKLMNOPQR", "ARG", "1", "KG", "3.00"}}},
        };
    }

    // Seeds the header, item "0001", the parameter for mark PAC1 and then every row of casos().
    // The base class runs first because the inserts need the database it prepares.
    void SetUp() override
    {
        OficTest::SetUp();
        // A skip raised in the base SetUp() only returns from that function, so without this check
        // the inserts below would still run for a test that has already been skipped.
        if (IsSkipped())
            return;
        // These values are what HeaderAndItemRowsCarryTheirWireForms looks for in the DDT row.
        // Zero-padded inputs are there on purpose: the sequence "000101" must arrive as "101", and
        // of the three CDDTCRPZN codes only the second loses its zeros, "000002" becoming "2".
        inserta("DDT", {{"IDDT", D}, {"IDDTEXT", "24001IC04000101S"}, {"CDDTBUR", "001"},
                        {"NDDTSEQ", "000101"}, {"CDDTCRPZN1", "000001"}, {"CDDTCRPZN2", "000002"},
                        {"CDDTCRPZN3", "000003"}, {"QDDTPDSBRT", dec("12.5")},
                        {"QDDTBULTOS", 7}, {"MDDTFOB", dec("15")},
                        {"DDDTOFICIA", QDate(2024, 3, 18)}, {"LDDTTXT", "texto"}});
        // The only item of the declaration, and the source of the ART cells checked below: a net
        // weight of 7 arrives as "7.000", the unit amount 0.5 as "0.500000" and the FOB 12.5 as
        // "12.50". Columns left out here are expected as "0" or empty.
        inserta("ART", {{"IDDT", D}, {"NART", "0001"}, {"NARTEXT", "0001"},
                        {"IESPNCE", "1234.56.78.9001A"}, {"MARTFOB", dec("12.5")},
                        {"MARTUNITAR", dec("0.5")}, {"QARTKGRNET", dec("7")},
                        {"QARTVALST", dec("1")}, {"ISRG", D}});
        // Mark PAC1 calls for origin certification.
        inserta("PTR", {{"CTPT", "MRCMER"}, {"CPTRNAT", "1"}, {"LPTRNAT", "PAC1"}});
        // Rows go in case by case, so the DBK lines are stored before the DCN row they take their
        // file and order from. That does no harm, because the two are only brought together when a
        // message is sent.
        for (const Caso &c : casos())
            for (const Fila &f : c.filas)
                inserta(c.tabla, f);
    }

    // Sends every kind of message once, the declaration's own first. It must return void for
    // ASSERT_TRUE to compile, and a failed assertion leaves only this function: the calling test
    // is marked as failed but carries on to its comparisons, which then report rows that never
    // arrived as well.
    void enviaTodo()
    {
        QString err;
        // The only call in this sequence that passes the two trailing flags; the tests that check
        // the full header and item rows send the declaration with the same pair, so a change here
        // should be made there too.
        ASSERT_TRUE(ZelOfic::EnviaOficializacion(D, "0000", ZelOfic::OficDeclaracion, err, true,
                                                 true));
        ASSERT_TRUE(ZelOfic::EnviaOficializacion(D, "0000", ZelOfic::OficIngBrutos, err));
        // The item message is the one call that names an item instead of "0000". SetUp() creates
        // just item "0001", so one call is enough; a second item in the fixture would need a call
        // of its own before its rows could be expected in the store.
        ASSERT_TRUE(ZelOfic::EnviaOficializacion(D, "0001", ZelOfic::OficItem, err));
        ASSERT_TRUE(ZelOfic::EnviaOficializacion(D, "0000", ZelOfic::OficBultos, err));
        ASSERT_TRUE(ZelOfic::EnviaOficializacion(D, "0000", ZelOfic::OficPresupGral, err));
        // Takes neither a declaration nor an error string, unlike the calls above, so a failure
        // here gives no text beyond the false result.
        ASSERT_TRUE(ZelOfic::EnviaCertPacOri());
        // A message that returns true might still have put up a dialog on the way, so the
        // collected dialogs are checked once for the whole sequence. This check is not fatal, and
        // the cells are compared regardless.
        EXPECT_TRUE(m_dialogs->messages().isEmpty());
    }
};
ZEL_DB_TEST_SUITE(RoundTrip);

// The input document's column is as wide as the item form's field (39 characters).
TEST_P(RoundTrip, TheInputDocumentColumnTakesTheLongestDocument)
{
    // Asks the live database for its column definitions, so the width checked is the one the
    // schema really has. Names are compared without regard to case because database engines differ
    // in how they fold unquoted identifiers.
    const QList<FieldInfo> columnas = db().columns(QStringLiteral("AFI"));
    const auto doc = std::find_if(columnas.begin(), columnas.end(), [](const FieldInfo &c) {
        return c.name.compare(u"IAFIDOC", Qt::CaseInsensitive) == 0;
    });
    // Has to be fatal: if the column were not found, the next line would dereference the end
    // iterator.
    ASSERT_NE(doc, columnas.end());
    // An exact match, so a column wider than 39 fails just as a narrower one does.
    EXPECT_EQ(doc->definedSize, DocumentoLargo.size());
}

// Compares whole row lists, so a missing row, an extra row, a wrong order or a single differing
// cell each fail the case. This is also what proves that rows are left out: the TDB row "T2",
// whose item 5 has no DCN match, and the SRG row "OTRA" were both inserted but appear in no
// expectation.
TEST_P(RoundTrip, EveryTableArrivesCellByCell)
{
    enviaTodo();
    // The failure label carries the item as well as the table, since a table with both levels
    // would otherwise give two failures that look alike. The comparisons are not fatal, so one run
    // reports all the tables that differ.
    for (const Caso &c : casos())
        EXPECT_EQ(store().filas(D, QString::fromUtf8(c.tabla), QString::fromUtf8(c.item)),
                  c.esperado)
            << c.tabla << "/" << c.item;
}

// Samples the two wide rows by cell index as SetUp() left them, mostly empty, which complements
// the later tests where the columns are filled. It pins the defaults: the unset amount in DDT cell
// 47 is "0", while the unset date in cell 66 is empty.
TEST_P(RoundTrip, HeaderAndItemRowsCarryTheirWireForms)
{
    // enviaTodo() may stop early without ending this test, so the row count and the width are
    // asserted before any cell is indexed, for DDT and again for ART.
    enviaTodo();
    const auto ddt = store().filas(D, "DDT");
    ASSERT_EQ(ddt.size(), 1);
    ASSERT_EQ(ddt[0].size(), 101);
    const std::pair<int, const char *> celdasDdt[] = {
        {0, "24001IC04000101S"}, {1, "24001IC04000101@"}, {12, "001"}, {14, "101"},
        {26, "000001"}, {27, "2"}, {28, "000003"}, {45, "12.500"}, {46, "7"}, {47, "0"},
        {49, "15.00"}, {66, ""}, {67, "18032024"}, {83, "     ZEL-1"}, {89, "texto"},
        {97, ""}, {100, ""}};
    for (const auto &[i, texto] : celdasDdt)
        EXPECT_EQ(ddt[0][i], QString::fromUtf8(texto)) << "DDT cell " << i;

    // ART is stored per item and so is read with the item number, while the header row above is
    // read without one. The item's own number loses its padding on the way: "0001" in both NART
    // and NARTEXT arrives as "1" in cells 0 and 1.
    const auto art = store().filas(D, "ART", "0001");
    ASSERT_EQ(art.size(), 1);
    ASSERT_EQ(art[0].size(), 67);
    const std::pair<int, const char *> celdasArt[] = {
        {0, "1"}, {1, "1"}, {3, "0"}, {4, "0"}, {5, "1234.56.78.9001A"}, {7, "24001IC04000101@"},
        {8, ""}, {9, ""}, {14, "24001IC04000101@"}, {15, ""}, {21, "7.000"}, {29, "12.50"},
        {35, "0.500000"}, {59, "1.0000"}, {64, ""}, {65, ""}};
    for (const auto &[i, texto] : celdasArt)
        EXPECT_EQ(art[0][i], QString::fromUtf8(texto)) << "ART cell " << i;
}

// Every cell of the header row in its place and wire form, from a header with every column
// filled with a value of its own (freight and insurance among them).
TEST_P(RoundTrip, TheHeaderRowCarriesEveryColumnInItsPlace)
{
    // The position in this array is the cell number, so entries may not be reordered or dropped.
    // Most text values spell their own cell, such as "C33" in cell 33, which means a misplaced
    // column shows in the failure where it came from. Amounts and dates are likewise distinct from
    // one another, so two swapped columns cannot pass unnoticed.
    const struct
    {
        const char *columna; // nullptr: a cell no column fills
        // What is written to the column. It differs from celda wherever the message reshapes the
        // value: QDate(2024, 2, 3) must arrive as "03022024", day first, and 200.5 as "200.50".
        // Days and months are chosen to differ, so exchanging them would show.
        Value valor;
        QString celda;
    } celdas[] = {
        {"IDDTEXT", "24001IC04000101S", "24001IC04000101S"},
        {"IDDT", D, D},
        {"ISTA", "IC04", "IC04"},
        {"ILIQ", "C03", "C03"},
        {"IDSO", "C04", "C04"},
        {"IDAL", "C05", "C05"},
        {"IRVI", "C06", "C06"},
        {"ITIT", "C07", "C07"},
        {"IDVD", "C08", "C08"},
        {"ICPL", "C09", "C09"},
        {"IBNF", "C10", "C10"},
        {"CDDTEXE", "C11", "C11"},
        {"CDDTBUR", "001", "001"},
        {"CDDTTYPDEC", "C13", "C13"},
        {"NDDTSEQ", 101, "101"},
        {"CDDTLTECLE", "C15", "C15"},
        {"CDDTPRD", "C16", "C16"},
        {"CDDTAGR", "C17", "C17"},
        {"CDDTSTUDEV", "C18", "C18"},
        {"CDDTSTUSGG", "C19", "C19"},
        {"CDDTSTUBUL", "C20", "C20"},
        {"CDDTETA", "C21", "C21"},
        {"CDDTIMPEXP", "C22", "C22"},
        {"CDDTCIRVIS", "C23", "C23"},
        {"CDDTRAMO", "C24", "C24"},
        {"CDDTPFXTIT", "C25", "C25"},
        {"CDDTCRPZN1", "000001", "000001"},
        {"CDDTCRPZN2", "000002", "2"},
        {"CDDTCRPZN3", "000003", "000003"},
        {"CDDTISPAFF", "C29", "C29"},
        {"CDDTBURDST", "C30", "C30"},
        {"CDDTPAIDST", "C31", "C31"},
        {"IDDTRECTIF", "C32", "C32"},
        {"NDDTNUMCVT", "C33", "C33"},
        {"LDDTNOMFOD", "C34", "C34"},
        {"NDDTIMMIOE", "C35", "C35"},
        {"LDDTNOMIOE", "C36", "C36"},
        {"CDDTDEVASS", "EUR", "EUR"},
        {"CDDTDEVFLE", "USD", "USD"},
        {"CDDTDEVFOB", "DOL", "DOL"},
        {"CDDTMOTREL", "C40", "C40"},
        {"QDDTREGSUS", 11, "11"},
        {"QDDTPROVEN", 12, "12"},
        {"QDDTPROEMB", 13, "13"},
        {"QDDTDPL", 14, "14"},
        {"QDDTPDSBRT", dec("12.5"), "12.500"},
        {"QDDTBULTOS", 7, "7"},
        {"MDDTASS", dec("24.25"), "24.25"},
        {"MDDTFLE", dec("200.5"), "200.50"},
        {"MDDTFOB", dec("15"), "15.00"},
        {"MDDTSEN", dec("1.01"), "1.01"},
        {"MDDTBASIMP", dec("2.02"), "2.02"},
        {"MDDTIMPDEV", dec("3.03"), "3.03"},
        {"CDDTDSTREM", "C53", "C53"},
        {"CDDTTRANSP", "C54", "C54"},
        {"CDDTMDETRN", "C55", "C55"},
        {"CDDTMRQNUM", "C56", "C56"},
        {"CDDTPAYTRN", "C57", "C57"},
        {"NDDTIMMTRN", "C58", "C58"},
        {"CDDTBANINT", "C59", "C59"},
        {"CDDTINCOTE", "C60", "C60"},
        {"CDDTDEP", "C61", "C61"},
        {"CDDTCRUSER", "C62", "C62"},
        {"CDDTFACPAG", "C63", "C63"},
        {"CDDTCUMPLI", "C64", "C64"},
        {"CDDTEPL", "C65", "C65"},
        {"DDDTDJV", QDate(2024, 1, 2), "02012024"},
        {"DDDTOFICIA", QDate(2024, 2, 3), "03022024"},
        {"DDDTPRESEN", QDate(2024, 3, 4), "04032024"},
        {"DDDTBAE", QDate(2024, 4, 5), "05042024"},
        {"DDDTPAGREM", QDate(2024, 5, 6), "06052024"},
        {"DDDTARVTRN", QDate(2024, 6, 7), "07062024"},
        {"DDDTAVIEMB", QDate(2024, 7, 8), "08072024"},
        {"DDDTANULAT", QDate(2024, 8, 9), "09082024"},
        {"DDDTBLOQUE", QDate(2024, 9, 10), "10092024"},
        {"DDDTCANCEL", QDate(2024, 10, 11), "11102024"},
        {"DDDTRECTIF", QDate(2024, 11, 12), "12112024"},
        {"DDDTCUMPLI", QDate(2024, 12, 13), "13122024"},
        {"DDDTSALIDA", QDate(2024, 1, 14), "14012024"},
        {"DDDTEMBARQ", QDate(2024, 2, 15), "15022024"},
        {"DDDTULTDUP", QDate(2024, 3, 16), "16032024"},
        {"DDDTVENEMB", QDate(2024, 4, 17), "17042024"},
        {"CDDTIVA", "C82", "C82"},
        {nullptr, Value(), "     ZEL-1"},
        {"CDDTFRAC", "C84", "C84"},
        {"CDDTMOT", "C85", "C85"},
        {"IEXT", "C86", "C86"},
        {"CDDTPRECUM", "C87", "C87"},
        {"CDDTCIRCAR", "C88", "C88"},
        {"LDDTTXT", "texto", "texto"},
        {"CDDTFALSOB", "C90", "C90"},
        {"CDDTFRAAFE", "C91", "C91"},
        {"CDDTREGLA", "C92", "C92"},
        {"ROTDDT", "C93", "C93"},
        {"CDDTDWB", "C94", "C94"},
        {"DDDTDWB", QDate(2024, 5, 18), "18052024"},
        {"CDDTPAGDWB", "C96", "C96"},
        {nullptr, Value(), ""},
        {"CDDTETAAUX", "C98", "C98"},
        {"CDDTORG", "C99", "C99"},
        {"CDDTTIN", "C100", "C100"},
    };
    // Guards the final loop, which indexes this array up to 100, and catches an entry lost or
    // added while editing, which would shift every later expectation by one cell.
    ASSERT_EQ(std::size(celdas), 101u);
    // Overwrites the seeded header one column at a time. Cells without a column have nothing to
    // write, and IDDT is left alone because it is the key in the WHERE clause and already holds D.
    // The column name is put into the statement text because SQL parameters can stand only for
    // values. Afterwards ILIQ, IDVD and similar identifiers no longer hold D, so this test
    // compares the DDT row and nothing else.
    for (const auto &c : celdas) {
        if (c.columna && qstrcmp(c.columna, "IDDT") != 0)
            db().Execute(QStringLiteral("UPDATE DDT SET %1 = ? WHERE IDDT = ?")
                             .arg(QLatin1String(c.columna)),
                         {c.valor, D});
    }
    // Only the declaration message is needed for the header row. The error text is added to the
    // assertion, so a refused message explains itself in the test output.
    QString err;
    ASSERT_TRUE(ZelOfic::EnviaOficializacion(D, "0000", ZelOfic::OficDeclaracion, err, true, true))
        << err.toStdString();
    const auto ddt = store().filas(D, "DDT");
    ASSERT_EQ(ddt.size(), 1);
    ASSERT_EQ(ddt[0].size(), 101);
    // Reports the column name beside the cell number, with "-" for the two cells that no column
    // fills, 83 and 97.
    for (int i = 0; i < 101; ++i)
        EXPECT_EQ(ddt[0][i], celdas[i].celda)
            << "DDT cell " << i << " (" << (celdas[i].columna ? celdas[i].columna : "-") << ")";
}

// Every cell of the item row in its place and wire form, from an item with every column filled
// with a value of its own: insurance (cell 30) and freight (cell 31) among them.
TEST_P(RoundTrip, TheItemRowCarriesEveryColumnInItsPlace)
{
    // Same scheme as the header test: the position is the cell number and the values echo it, so
    // 30.3 belongs to cell 30 and must arrive as "30.30", and 31.31 belongs to cell 31. Each cell
    // has a column here, so no entry holds a null name. The four item numbers at the start also
    // check that padding is removed, "0012" becoming "12".
    const struct
    {
        const char *columna;
        Value valor;
        QString celda;
    } celdas[] = {
        {"NART", "0001", "1"},
        {"NARTEXT", "0012", "12"},
        {"CARTTYP", "C02", "C02"},
        {"NARTPRDFIN", "0003", "3"},
        {"NARTAPU", "0004", "4"},
        {"IESPNCE", "1234.56.78.9001A", "1234.56.78.9001A"},
        {"IESPNALGAT", "C06", "C06"},
        {"IDDT", D, D},
        {"IDDTAPU", apu, apu},
        {"IARTESPAPU", "C09", "C09"},
        {"LARTTXT", "C10", "C10"},
        {"IDVD", "C11", "C11"},
        {"ICPL", "C12", "C12"},
        {"IBNF", "C13", "C13"},
        {"ISRG", "C14", "C14"},
        {"DARTIMPONI", QDate(2024, 2, 15), "15022024"},
        {"CARTCIRVIS", "C16", "C16"},
        {"CARTETA", "C17", "C17"},
        {"CARTSTUDEV", "C18", "C18"},
        {"CARTSBITEM", "C19", "C19"},
        {"CARTUSO", "C20", "C20"},
        {"QARTKGRNET", dec("21.125"), "21.125"},
        {"CARTPAYORI", "C22", "C22"},
        {"CARTUNTDCL", "C23", "C23"},
        {"QARTUNTDCL", dec("24.5"), "24.50"},
        {"CARTUNTEST", "C25", "C25"},
        {"QARTUNTEST", dec("26.26"), "26.26"},
        {"QARTUNTAPU", dec("27"), "27.00"},
        {"QARTUNTDSP", dec("28.28"), "28.28"},
        {"MARTFOB", dec("29.29"), "29.29"},
        {"MARTASS", dec("30.3"), "30.30"},
        {"MARTFLE", dec("31.31"), "31.31"},
        {"MARTAJUDED", dec("32.32"), "32.32"},
        {"MARTAJUINC", dec("33.33"), "33.33"},
        {"MARTBASIMP", dec("34.34"), "34.34"},
        {"MARTUNITAR", dec("35.123456"), "35.123456"},
        {"MARTPREOFI", dec("36.36"), "36.36"},
        {"CARTUNTOFI", "C37", "C37"},
        {"MARTCOEFIC", dec("0.380038"), "0.380038"},
        {"MARTFOBDOL", dec("39.39"), "39.39"},
        {"MARTBASDIV", dec("40.4"), "40.40"},
        {"LISTA", "C41", "C41"},
        {"CARTPAYPRC", "C42", "C42"},
        {"CARTUNDE", "C43", "C43"},
        {"MARTVALDE", dec("44.44"), "44.44"},
        {"QARTDE", dec("45.45"), "45.45"},
        {"CARTPRO", "C46", "C46"},
        {"MARTINSTMP", dec("47.47"), "47.47"},
        {"MARTINSCON", dec("48.48"), "48.48"},
        {"IEXT", "C49", "C49"},
        {"CARTLMAN", "C50", "C50"},
        {"CARTCRTTPF", "C51", "C51"},
        {"MARTMONDSP", dec("52.52"), "52.52"},
        {"MARTCANDOL", dec("53.53"), "53.53"},
        {"CARTNORMA", "C54", "C54"},
        {"CARTVERIF", "C55", "C55"},
        {"CARTREGLA", "C56", "C56"},
        {"CARTPAGREG", "C57", "C57"},
        {"CARTCALDST", "C58", "C58"},
        {"QARTVALST", dec("59.5959"), "59.5959"},
        {"CARTCODEAN", "C60", "C60"},
        {"CARTCATAL", "C61", "C61"},
        {"CARTCRC", "C62", "C62"},
        {"NARTCUPO", "C63", "C63"},
        {"CARTCUPO", "C64", "C64"},
        {"CARTOCUPO", "C65", "C65"},
        {"NARTOCUPO", "C66", "C66"},
    };
    // The comparison loop below reads 67 entries, so a shorter array must stop the test here.
    ASSERT_EQ(std::size(celdas), 67u);
    // Both parts of the key are skipped, IDDT and NART, since the WHERE clause needs them
    // unchanged for every following update; they already hold the values listed. The header keeps
    // what SetUp() gave it.
    for (const auto &c : celdas) {
        if (qstrcmp(c.columna, "IDDT") != 0 && qstrcmp(c.columna, "NART") != 0)
            db().Execute(QStringLiteral("UPDATE ART SET %1 = ? WHERE IDDT = ? AND NART = '0001'")
                             .arg(QLatin1String(c.columna)),
                         {c.valor, D});
    }
    QString err;
    // The declaration message goes before the item message, the same order enviaTodo() uses, and
    // each has its own assertion so that the output tells which of the two was refused.
    ASSERT_TRUE(ZelOfic::EnviaOficializacion(D, "0000", ZelOfic::OficDeclaracion, err, true, true))
        << err.toStdString();
    ASSERT_TRUE(ZelOfic::EnviaOficializacion(D, "0001", ZelOfic::OficItem, err))
        << err.toStdString();
    // Row count and width are fatal checks, because the loop indexes the first row by cell number.
    const auto art = store().filas(D, "ART", "0001");
    ASSERT_EQ(art.size(), 1);
    ASSERT_EQ(art[0].size(), 67);
    for (int i = 0; i < 67; ++i)
        EXPECT_EQ(art[0][i], celdas[i].celda)
            << "ART cell " << i << " (" << celdas[i].columna << ")";
}

// Deleting the declaration reaches every table its messages read; another declaration's
// advantage stays.
TEST_P(RoundTrip, DeletingTheDeclarationEmptiesEveryTable)
{
    // Works on the tables directly, with no message sent beforehand. The rows hold D under
    // differently named columns (IDDT, ILIQ, IBNF, ITDBIDDTE, IDCN and others), so the deletion
    // has to know the right one for each table.
    DeclarationTables::sp_BorraDetallado(db(), {D});
    // Driven by casos(), so a table added there is covered here without further work. Tables
    // listed for both levels are simply counted twice. DDT, ART and PTR have no entry in casos()
    // and are not counted.
    for (const Caso &c : casos()) {
        Recordset rs;
        // Counts the whole table with no filter on the declaration, so a row left under any
        // identifier is noticed.
        db().GetRs(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QString::fromUtf8(c.tabla)), {},
                   rs);
        // SRG starts with two rows: "ADV1" under D, which must go, and "OTRA" under apu, which
        // must remain, hence 1. The name is wrapped in a QByteArray so that its text is compared
        // and not the address of the literal.
        EXPECT_EQ(rs.value(0).toInt(), QByteArray(c.tabla) == "SRG" ? 1 : 0) << c.tabla;
    }
}

} // namespace
