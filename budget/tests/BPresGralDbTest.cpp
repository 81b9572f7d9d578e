/*
 * Checks how the general budget is stored: the settlement header with its lines, the quote,
 * payments, guarantees and inspection certificates, and also the test for readiness to
 * officialize. The database tests prepare rows, call one function of BPresGralDb and read the
 * tables back as text. Messages go to scripted dialogs, so a refusal can be counted and read
 * without a user. Several functions take their input from program globals, such as the operation
 * date, the quote and the yes and no codes, so a test sets the ones it needs before the call. The
 * certificate number checks need no database and run as a plain test.
 */
#include "BPresGralDb.h"
#include "BPrgnCertInsp.h"

#include "CLitMen.h"
#include "CalculaCotiz.h"
#include "DbTest.h"
#include "Globals.h"
#include "ScriptedDialogs.h"
#include "UtilFnc.h"
#include "ZelError.h"

#include <QDate>

using namespace BPresGralDb;

namespace {

// Sixteen characters, which the header splits into 24, 001, IC04, 000007 and K.
const QString Iddt = QStringLiteral("24001IC04000007K");

// Takes a number with a decimal point. The parse result is dereferenced unchecked, so the text
// must be a valid number.
Decimal monto(const char *text)
{
    return *Decimal::parseDot(QString::fromLatin1(text));
}

} // namespace

class BPresGralDbTest : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // A skip or a fatal failure in the base SetUp returns from that function alone, so it has
        // to be asked for here before going on.
        if (IsSkipped() || HasFatalFailure())
            return;
        dialogs = ScriptedDialogs::install();
    }

    void exec(const QString &sql, const QList<Value> &params = {})
    {
        db().Execute(sql, params);
    }
    // Adds a row to the code table PTR, where a type and an option number lead to a code. The
    // functions under test look their codes up there, so a test must add those it expects to see
    // stored.
    void ptr(const char *tipo, int opcion, const char *codigo)
    {
        exec(QStringLiteral("INSERT INTO PTR (CTPT, APTR, CPTRNAT, LPTRNAT) VALUES (?, ?, ?, 'x')"),
             {tipo, opcion, codigo});
    }
    // Every row of a query, its cells joined with "|" (Null as "<null>").
    QStringList filas(const QString &sql, const QList<Value> &params = {})
    {
        Recordset rs;
        db().GetRs(sql, params, rs);
        QStringList out;
        for (; !rs.eof(); rs.moveNext()) {
            QStringList celdas;
            for (int i = 0; i < rs.fieldCount(); ++i) {
                const Value v = rs.value(i);
                // Numbers go through Decimal whichever of the three types the driver returns, so
                // an expected text such as 250.25 has one spelling.
                const bool numero = v.type() == Value::Type::Decimal
                                    || v.type() == Value::Type::Double
                                    || v.type() == Value::Type::Int;
                celdas << (v.isNull() ? QStringLiteral("<null>")
                           : numero   ? v.toDecimal().toDotString()
                                      : v.toText());
            }
            out << celdas.join(u'|');
        }
        return out;
    }

    std::shared_ptr<ScriptedDialogs> dialogs;
};
ZEL_DB_TEST_SUITE(BPresGralDbTest);

// --- settlement header ------------------------------------------------------------------------

TEST_P(BPresGralDbTest, HeaderIsReplacedWithTheNewTotals)
{
    for (const auto &[tipo, opcion, codigo] :
         {std::tuple{"TIPDOC", 2, "DDT"}, {"AUTMAN", 0, "N"}, {"ETACPT", 1, "PEN"},
          {"MOTLIQ", 1, "DEST"}})
        ptr(tipo, opcion, codigo); // TRAPEN is missing: its column is stored empty
    Inicio::gCuit = QStringLiteral("20123456786");
    Constantes::gImpExp = QStringLiteral("I");
    // The date is day first: the three header dates checked below must come out as 5 March 2024.
    db().setOperDate(QStringLiteral("05/03/2024"));

    CabeceraLiq cab{Iddt, Value(Iddt), Value(QStringLiteral("30500000000")),
                    QStringLiteral("DOL"), monto("100.10"), monto("5")};
    // Saved twice with different totals. The rows are joined by line breaks below, so a second LIQ
    // row left by the first save would break the comparison, as would the old 100.10.
    GrabaLIQ(cab);
    cab.totPag = monto("250.25");
    cab.totGar = monto("0");
    GrabaLIQ(cab);

    const QString columnas = QStringLiteral(
        "CLIQEXE, CLIQBUR, CLIQTYPDEC, NLIQSEQ, CLIQLTECLE, ILIQ, ILIQEXT, CLIQIMPEXP, CLIQDSP, "
        "CLIQTIPREF, CLIQDOCREF, CLIQNUMEXP, CLIQIMP, CLIQAUT, DLIQVTO, CLIQETA, CLIQMON, MLIQ, "
        "MLIQGAR, CLIQMOTLIQ, CLIQTRAPEN");
    // The first five cells are the parts of the identifier. arg() replaces each %1, so the whole
    // identifier is expected as ILIQ, ILIQEXT and the document reference. The null cells are the
    // columns for which nothing was given.
    EXPECT_EQ(filas(QStringLiteral("SELECT %1 FROM LIQ").arg(columnas)).join(u'\n').toStdString(),
              QStringLiteral("24|001|IC04|000007|K|%1|%1|30500000000|20123456786|DDT|"
                             "%1|<null>|I|N|<null>|PEN|DOL|250.25|0|DEST|")
                  .arg(Iddt)
                  .toStdString());
    Recordset rs;
    db().GetRs(QStringLiteral("SELECT DLIQEMI, DLIQMIM, DLIQETA FROM LIQ"), rs);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(UtilFnc::LeeCampoFecha(rs.value(i)).date(), QDate(2024, 3, 5)) << i;
}

// The header and its lines go in through one call, so a failure in the lines must also take back
// the new header.
TEST_P(BPresGralDbTest, HeaderAndItsLinesAreStoredTogetherOrNotAtAll)
{
    CabeceraLiq cab{Iddt, Value(Iddt), Value(), QStringLiteral("DOL"), monto("10"), monto("0")};
    CLitMen primeras;
    primeras.AddConc("010", "P", monto("10"), monto("10"), monto("0"), QDateTime(), "");
    GrabaLIQ(cab, &primeras);

    // The second budget's lines cannot all be stored: the first budget stays whole.
    CLitMen malas;
    malas.AddConc("011", "P", monto("1"), monto("1"), monto("0"), QDateTime(), "");
    // Tax 011 with type P is repeated within one settlement, which makes the save throw.
    malas.AddConc("011", "P", monto("2"), monto("2"), monto("0"), QDateTime(), "");
    cab.totPag = monto("3");
    EXPECT_THROW(GrabaLIQ(cab, &malas), ZelError);
    // Neither the new total 3 nor the first 011 line may be left behind, and the earlier 10 with
    // its 010 line must still be there.
    EXPECT_EQ(filas(QStringLiteral("SELECT MLIQ FROM LIQ")), QStringList{"10"});
    EXPECT_EQ(filas(QStringLiteral("SELECT CLITTAX, MLIT FROM LIT")), QStringList{"010|10"});

    // A valid save after the failed one works and replaces the 010 line instead of adding to it.
    CLitMen buenas;
    buenas.AddConc("011", "P", monto("3"), monto("3"), monto("0"), QDateTime(), "");
    GrabaLIQ(cab, &buenas);
    EXPECT_EQ(filas(QStringLiteral("SELECT MLIQ FROM LIQ")), QStringList{"3"});
    EXPECT_EQ(filas(QStringLiteral("SELECT CLITTAX, MLIT FROM LIT")), QStringList{"011|3"});
}

TEST_P(BPresGralDbTest, HeaderNeedsAWholeIdentifier)
{
    // Fifteen characters, with a sequence of five digits instead of six. The save must throw and
    // leave LIQ empty.
    const CabeceraLiq cab{QStringLiteral("24001IC0400007K"), Value(), Value(), QString(),
                          monto("1"), monto("0")};
    EXPECT_THROW(GrabaLIQ(cab), ZelError);
    EXPECT_TRUE(filas(QStringLiteral("SELECT * FROM LIQ")).isEmpty());
}

TEST_P(BPresGralDbTest, QuoteGoesIntoTheDeclarationsTprRow)
{
    // Same settlement and local currency: the quote is 1 without asking the central system.
    ptr("DEVLIQ", 1, "PES");
    ptr("DEVLOC", 1, "PES");
    QString err = QStringLiteral("0");
    ASSERT_TRUE(CalculaCotiz::ObtieneCotizLocal(db().OperDate(), QStringLiteral("I"), err));
    // There is no TPR row for this declaration yet, so one is inserted, with ITIT null and the
    // quote 1.
    GrabaCotizTPR(Iddt);
    EXPECT_EQ(filas(QStringLiteral("SELECT IDDT, ITIT, MTPRCOTIZ FROM TPR")),
              QStringList{Iddt + QStringLiteral("|<null>|1")});

    const QString otra = QStringLiteral("24001IC04000008L");
    // This declaration already has a row. Its quote must change from 2 to 1234.5 while TIT1 stays,
    // which shows an update and not a delete and insert.
    exec(QStringLiteral("INSERT INTO TPR (IDDT, ITIT, MTPRCOTIZ) VALUES (?, 'TIT1', 2)"), {otra});
    // Setting the global directly stands in for a quote obtained earlier.
    CalculaCotiz::gCotizLocal = monto("1234.5");
    GrabaCotizTPR(otra);
    EXPECT_EQ(filas(QStringLiteral("SELECT ITIT, MTPRCOTIZ FROM TPR WHERE IDDT = ?"), {otra}),
              QStringList{QStringLiteral("TIT1|1234.5")});
    EXPECT_TRUE(dialogs->messages().isEmpty());
}

TEST_P(BPresGralDbTest, QuoteNeverObtainedIsShownAndStoresNothing)
{
    // An empty optional means that no quote was obtained, which differs from a quote of zero.
    CalculaCotiz::gCotizLocal.reset();
    exec(QStringLiteral("INSERT INTO TPR (IDDT, MTPRCOTIZ) VALUES (?, 3)"), {Iddt});
    GrabaCotizTPR(Iddt);
    // The stored 3 must survive: the missing quote is reported in one critical message and the row
    // is left alone.
    EXPECT_EQ(filas(QStringLiteral("SELECT MTPRCOTIZ FROM TPR")), QStringList{"3"});
    ASSERT_EQ(dialogs->messages().size(), 1);
    const Dialogs::MessageBox box = dialogs->messages().first();
    EXPECT_TRUE(box.text.startsWith(QStringLiteral("Error: -9999 ("))) << box.text.toStdString();
    EXPECT_EQ(box.title, QString::fromUtf16(ApplicationTitle) + QStringLiteral(" - Error"));
    EXPECT_EQ(box.icon, Dialogs::Icon::Critical);
}

// --- payment and guarantee lines ------------------------------------------------------------

TEST_P(BPresGralDbTest, PaymentAndGuaranteeLinesReplaceThoseOfTheIdentifier)
{
    const QString otra = QStringLiteral("24001IC04000008L");
    // Both identifiers start with an old line in each table, so the test can tell replacing the
    // lines of one from emptying the table.
    for (const QString &id : {Iddt, otra}) {
        exec(QStringLiteral("INSERT INTO LPP (IDDT, CLPPEXE, CLPPBOL, MLPPIMPPAG) "
                            "VALUES (?, '2023', 'VIEJA', 1)"),
             {id});
        exec(QStringLiteral("INSERT INTO LGP (IDDT, CLGPGAR, MLGPIMPGAR) VALUES (?, 'VIEJA', 1)"),
             {id});
    }
    // The amounts arrive as the form shows them, with a point for thousands and a comma for
    // decimals: 1.234,56 must be stored as 1234.56, and 0,00 as 0 and not as null.
    GrabaLPP(Iddt, {{"2024", "CC", "EF", "000123", "1.234,56", "12,35"},
                    {"2024", "CC", "CH", "000124", "0,00", "0,00"}});
    GrabaLGP(Iddt, {{"G-1", "01", "10.000,00"}});
    EXPECT_EQ(filas(QStringLiteral("SELECT CLPPEXE, CLPPTIPCTA, CLPPMDPAGO, CLPPBOL, MLPPIMPPAG, "
                                   "MLPPIMPCON FROM LPP WHERE IDDT = ? ORDER BY CLPPBOL"),
                    {Iddt}),
              (QStringList{"2024|CC|EF|000123|1234.56|12.35", "2024|CC|CH|000124|0|0"}));
    EXPECT_EQ(filas(QStringLiteral("SELECT CLGPGAR, CLGPMOT, MLGPIMPGAR FROM LGP WHERE IDDT = ?"),
                    {Iddt}),
              QStringList{"G-1|01|10000"});

    // An empty list is a valid input and removes the lines of the identifier.
    GrabaLPP(Iddt, {});
    GrabaLGP(Iddt, {});
    EXPECT_TRUE(filas(QStringLiteral("SELECT * FROM LPP WHERE IDDT = ?"), {Iddt}).isEmpty());
    EXPECT_TRUE(filas(QStringLiteral("SELECT * FROM LGP WHERE IDDT = ?"), {Iddt}).isEmpty());
    // One old line is expected from each table, both of the other identifier.
    EXPECT_EQ(filas(QStringLiteral("SELECT CLPPBOL FROM LPP UNION ALL SELECT CLGPGAR FROM LGP")),
              (QStringList{"VIEJA", "VIEJA"}))
        << "another identifier keeps its lines";
}

TEST_P(BPresGralDbTest, AnAmountThatIsNoNumberChangesNothing)
{
    GrabaLPP(Iddt, {{"2024", "CC", "EF", "1", "5,00", "1,00"}});
    GrabaLGP(Iddt, {{"G-1", "01", "7,00"}});
    // Letters and an empty text are both refused; an empty amount does not count as zero. In the
    // payment line the first amount is valid and the second is the bad one, so one good amount
    // does not save the line.
    for (const char *malo : {"abc", ""}) {
        EXPECT_THROW(GrabaLPP(Iddt, {{"2024", "CC", "EF", "2", "1,00", QString::fromLatin1(malo)}}),
                     ZelError)
            << malo;
        EXPECT_THROW(GrabaLGP(Iddt, {{"G-2", "01", QString::fromLatin1(malo)}}), ZelError)
            << malo;
    }
    // The earlier lines must be whole after four failed saves, even though a save replaces what is
    // stored.
    EXPECT_EQ(filas(QStringLiteral("SELECT CLPPBOL, MLPPIMPPAG FROM LPP")), QStringList{"1|5"});
    EXPECT_EQ(filas(QStringLiteral("SELECT CLGPGAR, MLGPIMPGAR FROM LGP")), QStringList{"G-1|7"});
}

// Covers the clean-up that BOk_Click does when a payment was not registered: the rows in LPP, LCF
// and LGP go, while the settlement in LIQ and its concepts in LIT stay.
TEST_P(BPresGralDbTest, ARefusedPaymentDropsItsLinesButNotTheSettlement)
{
    GrabaLPP(Iddt, {{"2024", "CC", "EF", "1", "5,00", "1,00"}});
    GrabaLGP(Iddt, {{"G-1", "01", "7,00"}});
    exec(QStringLiteral("INSERT INTO LCF (IDDT, ILCF) VALUES (?, 'CF1')"), {Iddt});
    exec(QStringLiteral("INSERT INTO LIQ (ILIQ, MLIQ) VALUES (?, 5)"), {Iddt});
    exec(QStringLiteral("INSERT INTO LIT (ILIQ, CLITTAX, CLITTYP, MLIT) VALUES (?, '010', 'P', 5)"),
         {Iddt});
    BorraLineasPago(Iddt);
    for (const char *tabla : {"LPP", "LCF", "LGP"})
        EXPECT_TRUE(filas(QStringLiteral("SELECT * FROM %1").arg(QLatin1String(tabla))).isEmpty())
            << tabla;
    EXPECT_EQ(filas(QStringLiteral("SELECT ILIQ FROM LIQ UNION ALL SELECT ILIQ FROM LIT")),
              (QStringList{Iddt, Iddt}));
}

// --- inspection certificates ----------------------------------------------------------------

TEST(CertInsp, CheckDigitAndSeries)
{
    // The check digit brings the weighted sum up to a multiple of ten: 43 needs 7 and 9 needs 1. A
    // sum that ends in 0 needs 0, not 10. A wrong length or a letter is refused as well.
    const struct
    {
        const char *numero;
        bool valido;
    } digitos[] = {
        {"0970000017", true},  // the weighted sum 43 gives 7
        {"0970000016", false},
        {"1000000000", false}, // sum 9: check digit 1
        {"1000000001", true},
        {"0000000000", true},  // a sum ending in 0 gives 0
        {"0000000001", false},
        {"097000001", false},  // nine digits
        {"097000001A", false},
    };
    for (const auto &c : digitos)
        EXPECT_EQ(VerifDigitoCertInsp(QString::fromLatin1(c.numero)), c.valido) << c.numero;

    // The mark depends on the six-digit serial: above 900000 it is 1, so 900001 is marked and
    // 900000 is not. The number may come with or without dashes, as 1249999995 has the serial
    // 999999. The form uses the same limit when a certificate is typed in.
    const struct
    {
        const char *numero, *marca;
    } series[] = {{"1-24-900001-5", "1"}, {"1-24-900000-5", "0"}, {"1249999995", "1"},
                  {"1-24-000123-4", "0"}};
    for (const auto &c : series)
        EXPECT_EQ(MarcaCertInsp(QString::fromLatin1(c.numero)), QLatin1String(c.marca))
            << c.numero;

    // One marked certificate in the list is enough, and an empty list has none.
    EXPECT_FALSE(HayActaInspeccion({}));
    EXPECT_FALSE(HayActaInspeccion({{"1-24-000123-4", "0"}, {"1-24-000124-2", "0"}}));
    EXPECT_TRUE(HayActaInspeccion({{"1-24-000123-4", "0"}, {"1-24-900001-5", "1"}}));
}

TEST_P(BPresGralDbTest, CertificatesReplaceTheDeclarationsCertificateRows)
{
    // Options 4, 5 and 6 of CODDOC lead to the internal codes CIN, DGE and CI2, and the DOC rows
    // turn those into the document codes DCIN, DDGE and DCI2 that are expected in DVD.
    for (const auto &[opcion, codigo] :
         {std::pair{4, "CIN"}, std::pair{5, "DGE"}, std::pair{6, "CI2"}}) {
        ptr("CODDOC", opcion, codigo);
        exec(QStringLiteral("INSERT INTO DOC (CDOC, DDOCINI, DDOCFIN, LDOCDESC, CDOCINT) "
                            "VALUES (?, ?, ?, 'x', ?)"),
             {QStringLiteral("D") + QLatin1String(codigo), Value(QDate(2000, 1, 1)),
              Value(QDate(3000, 12, 31)), codigo});
    }
    Constantes::gSi = QStringLiteral("S");
    Constantes::gNo = QStringLiteral("N");
    // Rows that stay: an item's certificate, another header document, another declaration's.
    exec(QStringLiteral("INSERT INTO DVD (IDVD, NART, CDVDDOC, LDVDREFDOC) "
                        "VALUES (?, '0001', 'DCIN', 'ITEM'), (?, '0000', 'DFAC', 'F1'), "
                        "('24001IC04000008L', '0000', 'DCIN', 'OTRA')"),
             {Iddt, Iddt});
    // Article 0000 is the header of the declaration. The invoice row DFAC is left out here and
    // checked at the end with the other rows that must stay.
    const QString sql = QStringLiteral(
        "SELECT CDVDDOC, CDVDPRSDOC, LDVDREFDOC FROM DVD WHERE IDVD = ? AND NART = '0000' "
        "AND CDVDDOC <> 'DFAC' ORDER BY CDVDDOC, LDVDREFDOC");

    GrabaCertInsp(Iddt, {{"1-24-000123-4", "0"}, {"1-24-000124-2", "0"}});
    EXPECT_EQ(filas(sql, {Iddt}),
              (QStringList{"DCIN|S|1-24-000123-4", "DCIN|S|1-24-000124-2"}))
        << "no option 5 row without a marked line";

    const QList<CertInsp> lista{
        {"1-24-900001-5", "1"}, {"1-24-000123-4", "0"}, {"1-24-900002-3", "1"}};
    GrabaCertInsp(Iddt, lista);
    // Marked certificates are stored as DCI2 and the unmarked one as DCIN. Two marked lines still
    // give a single DDGE row, with the no code and an empty reference. The two rows of the earlier
    // save are replaced.
    EXPECT_EQ(filas(sql, {Iddt}),
              (QStringList{"DCI2|S|1-24-900001-5", "DCI2|S|1-24-900002-3",
                           "DCIN|S|1-24-000123-4", "DDGE|N|"}));
    // Reading back rebuilds the mark from the document code. The DDGE row must not come back as a
    // certificate, so three entries are expected and not four.
    QStringList leida;
    for (const CertInsp &c : BPrgn::CargaCertInsp(Iddt))
        leida << c.numero + u'/' + c.marca;
    EXPECT_EQ(leida, (QStringList{"1-24-000123-4/0", "1-24-900001-5/1", "1-24-900002-3/1"}));

    // An empty list removes the certificate rows of the header, including DDGE, but not the
    // item's, the invoice or those of the other declaration.
    GrabaCertInsp(Iddt, {});
    EXPECT_TRUE(filas(sql, {Iddt}).isEmpty());
    EXPECT_EQ(filas(QStringLiteral("SELECT LDVDREFDOC FROM DVD ORDER BY LDVDREFDOC")),
              (QStringList{"F1", "ITEM", "OTRA"}));
}

// --- officialization readiness --------------------------------------------------------------

TEST_P(BPresGralDbTest, ReadinessForOfficialization)
{
    ptr("PROCDDT", 1, "P1");
    ptr("PROCDDT", 2, "P2");
    for (int n : {1110, 1112, 1113})
        exec(QStringLiteral("INSERT INTO ERR (NUMERO, MENSAJE) VALUES (?, ?)"),
             {n, QStringLiteral("mensaje %1").arg(n)});
    Constantes::gValido = QStringLiteral("V");
    db().setOperDate(QStringLiteral("05/03/2024"));

    const Value nulo = Value::null();
    // The value hoy equals the operation date and manana is one day later, so the cases cover both
    // sides of the limit: a date equal to the operation date is not yet refused.
    const Value hoy(QDate(2024, 3, 5)), manana(QDate(2024, 3, 6));
    const struct
    {
        // The table fixes the order of the checks: budget state first, then arrival, then DJV.
        // Procedure option 2 lifts the arrival check but not the DJV one, and a missing date is
        // not refused, whereas a missing state is.
        const char *caso;
        Value estado, arribo, procedimiento, djv;
        int mensaje; // 0: ready
    } cases[] = {
        {"ready", "V", hoy, "P1", hoy, 0},
        {"budget not valid", "I", hoy, "P1", hoy, 1110},
        {"budget state missing", nulo, hoy, "P1", hoy, 1110},
        {"arrival after the operation date", "V", manana, "P1", nulo, 1112},
        {"arrival after, without procedure", "V", manana, nulo, nulo, 1112},
        {"arrival after under procedure option 2", "V", manana, "P2", hoy, 0},
        {"arrival after under option 2, DJV after", "V", manana, "P2", manana, 1113},
        {"no arrival date", "V", nulo, "P1", nulo, 0},
        {"DJV after the operation date", "V", hoy, "P1", manana, 1113},
        {"budget not valid and dates after: the first refusal", "I", manana, "P1", manana, 1110},
    };
    // The declaration is written anew and the messages are cleared for each case, so the single
    // box expected below belongs to that case.
    for (const auto &c : cases) {
        exec(QStringLiteral("DELETE FROM DDT"));
        exec(QStringLiteral("INSERT INTO DDT (IDDT, IDDTEXT, CDDTSTUDEV, DDDTARVTRN, CDDTPRD, "
                            "DDDTDJV) VALUES (?, ?, ?, ?, ?, ?)"),
             {Iddt, Iddt, c.estado, c.arribo, c.procedimiento, c.djv});
        dialogs->clear();
        EXPECT_EQ(VerifOficializable(Iddt), c.mensaje == 0) << c.caso;
        const QList<Dialogs::MessageBox> boxes = dialogs->messages();
        if (c.mensaje == 0) {
            EXPECT_TRUE(boxes.isEmpty()) << c.caso;
            continue;
        }
        ASSERT_EQ(boxes.size(), 1) << c.caso;
        // The text joins the number and the catalogue message, as in 1110 - mensaje 1110.
        EXPECT_EQ(boxes[0].text, QStringLiteral("%1 - mensaje %1").arg(c.mensaje)) << c.caso;
        EXPECT_EQ(boxes[0].icon, Dialogs::Icon::Critical) << c.caso;
        EXPECT_EQ(boxes[0].title, QStringLiteral("Sistema Informático VELNA")) << c.caso;
    }

    dialogs->clear();
    // A declaration that is not stored is refused with 1110, the same message as a budget that is
    // not valid.
    EXPECT_FALSE(VerifOficializable(QStringLiteral("24001IC04000099Z")));
    ASSERT_EQ(dialogs->messages().size(), 1);
    EXPECT_TRUE(dialogs->messages()[0].text.startsWith(QStringLiteral("1110 - ")));
}
