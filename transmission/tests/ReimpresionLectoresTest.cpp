// The table readers of the retrieval over small reply grids.
#include "Reimpresion.h"
#include "ReimpresionBloques.h"

#include "DbTest.h"
#include "Decimal.h"
#include "MensajeSrv.h"
#include "Recordset.h"
#include "ZelError.h"

#include <QDate>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace {

using Filas = QList<QStringList>;

// Serves as the declaration key in cell 0 of the block rows, cell 1 of the header record and cell
// 5 of the settlement row. It ends in @, while the number in cell 0 of the header record ends in
// S, so a reader that mixes up the two cells is caught.
const QString D = QStringLiteral("24001IC04000101@");

// Cell (f, c) takes the c-th text of the f-th list, both counted from zero. The lists may differ
// in length: a short one simply puts fewer cells, as the one-cell rows that open and close a block
// do.
MensajeSrv grilla(const Filas &filas)
{
    MensajeSrv g;
    for (int f = 0; f < filas.size(); ++f)
        for (int c = 0; c < filas[f].size(); ++c)
            g.PoneCelda(f, c, filas[f][c]);
    return g;
}

// Gives back a copy of the ZelError the call raised, or nullopt when it returned, so a test can
// look at number, source and description afterwards. Exceptions of other types are not caught here
// and fail the test.
std::optional<ZelError> falla(const std::function<void()> &llamada)
{
    try {
        llamada();
    } catch (const ZelError &e) {
        return e;
    }
    return std::nullopt;
}

TEST(ReimpresionConversores, CellsBecomeValuesAsTheLayoutsSay)
{
    // The item text is padded with zeros to four characters and cut to its last four: "1" gives
    // "0001", "12345" gives "2345", and "abc" gives "0abc" since nothing asks for digits. In the
    // other two columns nullopt stands for an expected Null; the impossible 31/02/2024 is a Null
    // too, not an error.
    const struct
    {
        const char *texto;
        QString item;
        std::optional<Decimal> decimal;
        std::optional<QDate> fecha;
    } casos[] = {
        {"", "0000", std::nullopt, std::nullopt},
        {"1", "0001", *Decimal::parseDot("1"), std::nullopt},
        {"0001", "0001", *Decimal::parseDot("1"), std::nullopt},
        {"12345", "2345", *Decimal::parseDot("12345"), std::nullopt},
        {"12.5", "12.5", *Decimal::parseDot("12.5"), std::nullopt},
        {"-0.5", "-0.5", *Decimal::parseDot("-0.5"), std::nullopt},
        {"abc", "0abc", std::nullopt, std::nullopt},
        {"31/02/2024", "2024", std::nullopt, std::nullopt},
        {"18/03/2024", "2024", std::nullopt, QDate(2024, 3, 18)},
    };
    for (const auto &c : casos) {
        const QString t = QString::fromUtf8(c.texto);
        EXPECT_EQ(Reimpresion::FormatoItem(t), c.item) << c.texto;
        const Value d = Reimpresion::DecimalONull(t);
        // Nullness is compared first and the value only when both sides have one, so a wrong Null
        // is reported as a failure and is never read as a number.
        EXPECT_EQ(d.isNull(), !c.decimal) << c.texto;
        if (c.decimal && !d.isNull()) {
            EXPECT_EQ(d.toDecimal(), *c.decimal) << c.texto;
        }
        const Value f = Reimpresion::FechaONull(t);
        EXPECT_EQ(f.isNull(), !c.fecha) << c.texto;
        if (c.fecha && !f.isNull()) {
            EXPECT_EQ(f.toDateTime().date(), *c.fecha) << c.texto;
        }
    }
}

// The header's item count is a whole number of 16 bits or an error: what reads as a number
// only to a floating-point reader is no count.
TEST(ReimpresionConversores, TheItemCountIsAWholeNumberOrAnError)
{
    const struct
    {
        const char *texto;
        int numero; // the ZelError raised when `ok` is false
        bool ok;
    } casos[] = {
        {"0", 0, true},        {"7", 7, true},           {" 12 ", 12, true},
        {"+3", 3, true},       {"0032767", 32767, true}, {"-32768", -32768, true},
        {"32768", 6, false},   {"-32769", 6, false},     {"99999999999999999999", 6, false},
        {"", 13, false},       {"2.5", 13, false},       {"1e3", 13, false},
        {"nan", 13, false},    {"inf", 13, false},       {"-inf", 13, false},
        {"0x10", 13, false},   {"1 2", 13, false},       {"+", 13, false},
        {"\xd9\xa1", 13, false}, // an Arabic-Indic one
    };
    for (const auto &c : casos) {
        const QString t = QString::fromUtf8(c.texto);
        qint16 n = 0;
        // When the call raises, the assignment to n never happens, which is why n is compared only
        // in the branch without an error. Out of range raises 6, as for 32768, one above the
        // largest qint16; text that is no whole number raises 13, as for "2.5".
        const auto e = falla([&] { n = Reimpresion::Entero16(t); });
        if (c.ok) {
            EXPECT_FALSE(e) << c.texto;
            EXPECT_EQ(n, c.numero) << c.texto;
        } else {
            // An ASSERT, because the next check dereferences e and would read an empty optional.
            ASSERT_TRUE(e) << c.texto;
            EXPECT_EQ(e->number(), c.numero) << c.texto;
        }
    }
}

// Every table of the replies stands once in its reply's order, and the reprint's header leaves
// out the five blocks it does not carry.
TEST(ReimpresionOrden, TheRepliesReadTheirTablesInTheFixedOrder)
{
    using Reimpresion::Orden;
    using Reimpresion::Respuesta;
    // The complete order has 22 tables. Mode "1" drops LCF, APT, APL, ARL and TDB, which stand
    // together between LIQ and TPR, and so leaves 17.
    const QString completa = QStringLiteral(
        "DDT LIQ LCF APT APL ARL TDB TPR LIT TRC BUL LPP LGP CPL DVD BNF DIB CIB DBK MRK RGD LMSG");
    EXPECT_EQ(Orden(Respuesta::Cabecera, QStringLiteral("0")).join(u' '), completa);
    // A mode that is not a digit is accepted and gets the complete order, the same as "0".
    EXPECT_EQ(Orden(Respuesta::Cabecera, QStringLiteral("X")).join(u' '), completa);
    EXPECT_EQ(Orden(Respuesta::Cabecera, QStringLiteral("1")).join(u' '),
              u"DDT LIQ TPR LIT TRC BUL LPP LGP CPL DVD BNF DIB CIB DBK MRK RGD LMSG");
    // Some names, such as CPL, DVD and BNF, occur in the header reply and in the item reply, so a
    // block's place depends on the reply it is read from as well as on its name.
    EXPECT_EQ(Orden(Respuesta::Item, QStringLiteral("1")).join(u' '),
              u"ART LQA CPL DVD SRG BNF SVL DSC DCN DBK MRK RGD MMC CCM DCM LMSG ICT AFI CID "
              u"RTL DSN");
    EXPECT_EQ(Orden(Respuesta::Subitem, QStringLiteral("1")).join(u' '), u"SBT");
}

// Adds to the database of DbTest two ways of looking at what a reader stored: the rows as texts,
// and the number of rows in a table.
class ReimpresionLectoresTest : public DbTest
{
protected:
    // A Null becomes the text <null>, so it cannot be mistaken for an empty text. Decimals show a
    // comma (1234,5) and dates are day/month/year. Rows come in the order of the query, so a query
    // that can give several rows needs an ORDER BY.
    QList<QStringList> filas(const QString &sql)
    {
        Recordset rs;
        db().GetRs(sql, rs);
        QList<QStringList> out;
        for (; !rs.eof(); rs.moveNext()) {
            QStringList fila;
            for (int i = 0; i < rs.fieldCount(); ++i) {
                const Value v = rs.value(i);
                fila.append(v.isNull() ? QStringLiteral("<null>") : v.toText());
            }
            out.append(fila);
        }
        return out;
    }
    // The table name is pasted into the statement, so it has to be a literal of the test. COUNT(*)
    // gives one row even for an empty table, so the value is read without asking for eof.
    int cuenta(const QString &tabla)
    {
        Recordset rs;
        db().GetRs(QStringLiteral("SELECT COUNT(*) FROM ") + tabla, rs);
        return int(rs.value(0).toInt());
    }
};
ZEL_DB_TEST_SUITE(ReimpresionLectoresTest);

// The common block reader: where it leaves the row index, what it stores, how it refuses.
TEST_P(ReimpresionLectoresTest, ABlockIsReadFromItsOpeningToItsClosingRow)
{
    // Thirteen cells, of which the test follows five into the table: 1 to NBULLIG, 3 to CBULEXT, 6
    // to QBULUMMBRT, 9 to QBULDSP and 12 to DBULFECCUM.
    const QStringList bul1 = {D, "1", "CJ", "", "1/10", "10", "1234.5", "KG", "10", "", "",
                              "", ""};
    // The row with no empty cell, so each of the five columns read back must hold a value.
    const QStringList bul2 = {D, "2", "PL", "N", "11", "1", "2.25", "KG", "1", "1", "1", "2.5",
                              "18/03/2024"};
    // Holds only the key, a line number and a date that does not exist; the date must end as a
    // Null without stopping the block.
    const QStringList bul3 = {D, "3", "", "", "", "", "", "", "", "", "", "", "31/02/2024"};
    // Without a line number (cells 1, 3 and 12 empty): kept, with a Null line number.
    const QStringList bul4 = {D, "", "CJ", "", "1/5", "5", "10", "KG", "5", "5", "", "", ""};
    const struct
    {
        const char *why;
        Filas grid;
        // The index handed in points at the opening row and comes back on the row after the
        // closing one: an empty block opened at row 1 and closed at row 2 leaves 3.
        qint32 desde;
        qint32 hasta; // -1: it raises
        // Zero in the failing cases too: with no closing row, bul1 and bul2 have been passed by
        // the time the end is missed, yet neither may remain in the table.
        int filasBul;
        bool valores = false; // the stored values are those of bul1 to bul3
    } casos[] = {
        {"an empty block", {{"X"}, {"BUL"}, {"BUL"}, {"TRC"}}, 1, 3, 0},
        {"four data rows", {{"BUL"}, bul1, bul2, bul3, bul4, bul4, {"BUL"}}, 0, 7, 5, true},
        {"a data row naming the table ends the block",
         {{"BUL"}, bul1, {"BUL", "2"}, bul2, {"BUL"}}, 0, 3, 1},
        {"another table's opening row", {{"TRC"}, bul1, {"TRC"}}, 0, -1, 0},
        {"no closing row", {{"BUL"}, bul1, bul2}, 0, -1, 0},
    };
    for (const auto &c : casos) {
        // The expected counts are absolute, so rows of the case before would spoil them.
        db().Execute(QStringLiteral("DELETE FROM BUL"));
        const MensajeSrv g = grilla(c.grid);
        qint32 fila = c.desde;
        // The expectation sits inside the call, so the returned True is checked only when the
        // reader comes back without raising.
        const auto error = falla([&] { EXPECT_TRUE(Reimpresion::GetBUL(g, fila)) << c.why; });
        if (c.hasta < 0) {
            ASSERT_TRUE(error) << c.why;
            // A layout error carries the domain number, and its source starts with the service's
            // name and ends with the reader's, which tells which block failed.
            EXPECT_EQ(error->number(), ZelError::DomainNumber) << c.why;
            EXPECT_TRUE(error->source().startsWith(u"Serv. de Reimpresión de Declaraciones"))
                << c.why;
            EXPECT_TRUE(error->source().endsWith(u" - Reimpresion.GetBUL")) << c.why;
        } else {
            EXPECT_FALSE(error) << c.why << ": " << error->description().toStdString();
            EXPECT_EQ(fila, c.hasta) << c.why;
        }
        EXPECT_EQ(cuenta(QStringLiteral("BUL")), c.filasBul) << c.why;
        // Empty decimal and date cells are Null, an empty text cell an empty text.
        if (c.valores) {
            // Sorted by NBULID because the last two rows have a Null line number and NBULLIG could
            // not put them in order.
            EXPECT_EQ(filas(QStringLiteral("SELECT NBULLIG, CBULEXT, QBULDSP, QBULUMMBRT, "
                                           "DBULFECCUM FROM BUL ORDER BY NBULID")),
                      (QList<QStringList>{{"1", "", "<null>", "1234,5", "<null>"},
                                          {"2", "N", "1", "2,25", "18/03/2024"},
                                          {"3", "", "<null>", "<null>", "<null>"},
                                          {"<null>", "", "5", "10", "<null>"},
                                          {"<null>", "", "5", "10", "<null>"}}))
                << c.why;
        }
    }
    // Blocks out of their order: the reader's own message.
    const MensajeSrv g = grilla({{"TRC"}, {"TRC"}});
    // Row 0 opens TRC where BUL is due, so the reader refuses at the first row it looks at.
    qint32 fila = 0;
    const auto error = falla([&] { Reimpresion::GetBUL(g, fila); });
    ASSERT_TRUE(error);
    EXPECT_EQ(error->description(), u"Orden incorrecto de las tablas.");
}

// A block the layout table has no cells for yet can only come empty.
TEST_P(ReimpresionLectoresTest, ABlockWithoutKnownColumnsIsReadOnlyWhenEmpty)
{
    const MensajeSrv vacio = grilla({{"DVD"}, {"DVD"}});
    qint32 fila = 0;
    EXPECT_TRUE(Reimpresion::GetDVD(vacio, fila));
    EXPECT_EQ(fila, 2);
    // The rest holds only while the layout lists no cells for DVD. Once cells are listed there, a
    // filled block is no longer refused on that ground, and the test ends here.
    if (!Reimpresion::disposicion(u"DVD").celdas.empty())
        return;
    // The block is properly closed, so the refusal can come only from the data row in it.
    const MensajeSrv lleno = grilla({{"DVD"}, {D, "0000", "FACT", "S", "A-1"}, {"DVD"}});
    fila = 0;
    const auto error = falla([&] { Reimpresion::GetDVD(lleno, fila); });
    ASSERT_TRUE(error);
    EXPECT_TRUE(error->source().endsWith(u" - Reimpresion.GetDVD"));
    EXPECT_EQ(cuenta(QStringLiteral("DVD")), 0);
}

TEST_P(ReimpresionLectoresTest, ThirdPartiesAndTransportAreStoredAsTheyCome)
{
    const MensajeSrv g = grilla({{"TPR"},
                                 {D, "Transportes SA", "IG", "DAP", "", "12.5", "TLD"},
                                 {"TRC"},
                                 {D, "80", "30701234568", "D'Angelo SA", "Calle 1"},
                                 {D, "80", "30701234569", "", ""},
                                 {"TRC"}});
    // TPR is a single record, not a block: the index points at the record itself, and the reader
    // moves one row on without looking for a closing row.
    qint32 fila = 1;
    ASSERT_TRUE(Reimpresion::GetTPR(g, fila));
    EXPECT_EQ(fila, 2);
    // Goes on from the index GetTPR left: row 2 opens TRC, rows 3 and 4 are data, row 5 closes it,
    // and the index ends at 6.
    ASSERT_TRUE(Reimpresion::GetTRC(g, fila));
    EXPECT_EQ(fila, 6);
    EXPECT_EQ(filas(QStringLiteral("SELECT IDDT, LTPRTRANSP, CTPRIGCO, CTPRDAPREG, MTPRCOTIZ, "
                                   "NLDSMSRBRT, CTPRTLD FROM TPR")),
              (QList<QStringList>{{D, "Transportes SA", "IG", "DAP", "<null>", "12,5", "TLD"}}));
    // The apostrophe must arrive unchanged, and the empty name and address stay empty texts
    // instead of turning Null.
    EXPECT_EQ(filas(QStringLiteral("SELECT CTRCNUMDOC, LTRCNOMBRE, LTRCDOMIC FROM TRC "
                                   "ORDER BY CTRCNUMDOC")),
              (QList<QStringList>{{"30701234568", "D'Angelo SA", "Calle 1"},
                                  {"30701234569", "", ""}}));
}

// The header record: the row index stays, the status row's date is handed back, cell 84 is
// never read, an empty text stays a text.
TEST_P(ReimpresionLectoresTest, TheHeaderRecordHandsBackWhatTheRetrievalNeeds)
{
    // Builds a header record of 93 cells, filled only where the test looks: 23, 24 and 92 come
    // back as canal, ramo and aux, 49 is stored in MDDTFOB and 68 in DDDTDJV.
    auto fila = [](const QString &celda84) {
        QStringList ddt(93, QString());
        ddt[0] = QStringLiteral("24001IC04000101S");
        ddt[1] = D;
        ddt[12] = QStringLiteral("001");
        ddt[14] = QStringLiteral("101");
        ddt[23] = QStringLiteral("R");
        ddt[24] = QStringLiteral("A");
        ddt[47] = QString();
        ddt[49] = QStringLiteral("15.5");
        ddt[68] = QStringLiteral("01/03/2024");
        ddt[84] = celda84;
        ddt[92] = QStringLiteral("AUX");
        return ddt;
    };
    for (const QString &celda84 : {QString(), QStringLiteral("no es nada")}) {
        db().Execute(QStringLiteral("DELETE FROM DDT"));
        // Row 0 is the status with the officialization date, row 1 the item count and row 2 the
        // header record, where the index starts.
        const MensajeSrv g = grilla({{"OK", "18/03/2024"}, {"2"}, fila(celda84)});
        qint32 indice = 2;
        QString iddt, canal, ramo, fecha, aux;
        ASSERT_TRUE(Reimpresion::GetDDT(g, indice, iddt, canal, ramo, fecha, aux));
        EXPECT_EQ(indice, 2);
        EXPECT_EQ((QStringList{iddt, canal, ramo, fecha, aux}),
                  (QStringList{D, "R", "A", "18/03/2024", "AUX"}));
        // DDDTOFICIA is still Null after this reader, although the date was handed back in fecha.
        // The sequence is stored as the six digits 000101.
        EXPECT_EQ(filas(QStringLiteral("SELECT IDDTEXT, CDDTETA, NDDTSEQ, MDDTASS, MDDTFOB, "
                                       "DDDTDJV, DDDTOFICIA, CDDTETAAUX FROM DDT")),
                  (QList<QStringList>{{"24001IC04000101S", "", "000101", "<null>", "15,5",
                                       "01/03/2024", "<null>", "AUX"}}));
    }

    // Without an officialization date in the status row nothing is stored.
    db().Execute(QStringLiteral("DELETE FROM DDT"));
    // The date is refused when empty and also when written with dashes, since the replies use
    // day/month/year with slashes.
    for (const char *estado : {"", "18-03-2024"}) {
        const MensajeSrv g = grilla({{"OK", estado}, {"2"}, fila(QString())});
        qint32 indice = 2;
        QString iddt, canal, ramo, fecha, aux;
        const auto error =
            falla([&] { Reimpresion::GetDDT(g, indice, iddt, canal, ramo, fecha, aux); });
        ASSERT_TRUE(error) << estado;
        EXPECT_TRUE(error->source().endsWith(u" - Reimpresion.GetDDT"));
        EXPECT_EQ(iddt, D) << "set as soon as cell 1 is written";
        EXPECT_EQ(cuenta(QStringLiteral("DDT")), 0) << estado;
    }
}

TEST_P(ReimpresionLectoresTest, TheSettlementRecordIsTheRowAfterTheHeader)
{
    QStringList liq(23, QString());
    // This text begins like a table name on purpose: the row is taken as the settlement because of
    // its position, whatever cell 0 says.
    liq[0] = QStringLiteral("LIQ no es un nombre de tabla aquí");
    liq[3] = QStringLiteral("7");
    liq[5] = D;
    liq[14] = QStringLiteral("18/03/2024");
    liq[21] = QStringLiteral("100.25");
    const MensajeSrv g = grilla({{"OK"}, {"0"}, {"DDT"}, liq, {"LCF"}});
    // The index comes in on the header record, row 2, where GetDDT leaves it. The settlement is
    // read from row 3 and the index ends at 4, the next block.
    qint32 fila = 2;
    ASSERT_TRUE(Reimpresion::GetLIQ(g, fila));
    EXPECT_EQ(fila, 4);
    // Cell 3 holds "7" and is stored with six digits as 000007. The empty amount MLIQGAR becomes
    // Null.
    EXPECT_EQ(filas(QStringLiteral("SELECT ILIQ, NLIQSEQ, DLIQEMI, MLIQ, MLIQGAR FROM LIQ")),
              (QList<QStringList>{{D, "000007", "18/03/2024", "100,25", "<null>"}}));
}

// The item record and its quota descriptions.
TEST_P(ReimpresionLectoresTest, TheItemRecordStoresItsQuotaDescriptions)
{
    // The quota codes are in cells 60 and 62 and their descriptions in 64 and 65. The descriptions
    // are always filled, so an empty code alone must keep a quota from being stored.
    auto articulo = [](const QString &nart, const QString &cupo1, const QString &cupo2) {
        QStringList art(66, QString());
        art[0] = nart;
        art[1] = nart;
        art[7] = D;
        art[59] = QString();
        art[60] = cupo1;
        art[62] = cupo2;
        art[64] = QStringLiteral("Cupo de O'Higgins");
        art[65] = QStringLiteral("Segundo cupo");
        return art;
    };
    const struct
    {
        const char *why;
        QStringList fila;
        const char *nart;
        QList<QStringList> cupos;
    } casos[] = {
        {"both quotas", articulo("3", "CU01", "CU02"), "0003",
         {{"CU01", "Cupo de O'Higgins"}, {"CU02", "Segundo cupo"}}},
        {"only the second", articulo("12345", "", "CU02"), "2345", {{"CU02", "Segundo cupo"}}},
        {"every cell empty", QStringList(66, QString()), "0000", {}},
    };
    for (const auto &c : casos) {
        // The first two cases both store CU02 for the same declaration, so the tables have to be
        // emptied in between.
        db().Execute(QStringLiteral("DELETE FROM ART"));
        db().Execute(QStringLiteral("DELETE FROM DCP"));
        const MensajeSrv g = grilla({{"OK"}, c.fila, {"LQA"}});
        qint32 fila = 1;
        QString nart;
        ASSERT_TRUE(Reimpresion::GetART(g, fila, nart)) << c.why;
        EXPECT_EQ(fila, 2) << c.why;
        EXPECT_EQ(nart, QString::fromUtf8(c.nart)) << c.why;
        EXPECT_EQ(filas(QStringLiteral("SELECT CCUP, CCUPDESC FROM DCP ORDER BY CCUP")), c.cupos)
            << c.why;
        // Empty cells do not all end alike: CARTCODEAN and MARTFOB become Null, while CARTTYP
        // keeps an empty text.
        EXPECT_EQ(filas(QStringLiteral("SELECT NART, NARTEXT, CARTCODEAN, MARTFOB, CARTTYP "
                                       "FROM ART")),
                  (QList<QStringList>{{c.nart, c.nart, "<null>", "<null>", ""}}))
            << c.why;
    }

    // A quota description that cannot be stored: False, the item kept, the index unmoved.
    db().Execute(QStringLiteral("DELETE FROM ART"));
    db().Execute(QStringLiteral("DELETE FROM DCP"));
    // This row already has the declaration and code of the item's first quota, so storing CU01
    // again fails.
    db().Execute(QStringLiteral("INSERT INTO DCP (IDDT, CCUP, CCUPDESC) VALUES (?, 'CU01', 'x')"),
                 {D});
    const MensajeSrv g = grilla({{"OK"}, articulo("1", "CU01", "CU02"), {"LQA"}});
    qint32 fila = 1;
    QString nart;
    // The failure is told by the return value, not by a ZelError as with a malformed block. A
    // caller that only catches errors would miss it.
    EXPECT_FALSE(Reimpresion::GetART(g, fila, nart));
    EXPECT_EQ(fila, 1);
    EXPECT_EQ(cuenta(QStringLiteral("ART")), 1);
    EXPECT_EQ(filas(QStringLiteral("SELECT CCUP FROM DCP")), (QList<QStringList>{{"CU01"}}))
        << "the second description is not tried";
}

// A reply row beyond what the grid's 16-bit rows reach.
TEST_P(ReimpresionLectoresTest, ARowBeyondTheGridsRangeOverflows)
{
    const MensajeSrv g = grilla({{"BUL"}, {"BUL"}});
    // The index is a qint32 and can hold 40000, but a grid row ends at 32767. The conversion must
    // raise 6 instead of wrapping round to some other row.
    qint32 fila = 40000;
    const auto error = falla([&] { Reimpresion::GetTPR(g, fila); });
    ASSERT_TRUE(error);
    EXPECT_EQ(error->number(), 6);
    EXPECT_TRUE(error->source().endsWith(u" - Reimpresion.GetTPR"));
    EXPECT_EQ(cuenta(QStringLiteral("TPR")), 0);
}

} // namespace
