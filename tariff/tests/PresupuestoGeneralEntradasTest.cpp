/*
 * Checks how AraCallFnc::AraLoadInfoPrgn turns a stored declaration into the header input of the
 * calculation control, and tests three BPrgn helpers directly: late fine, suspensive subregime and
 * special complementary code. The fixture writes one declaration to the database, cargar runs the
 * loader over it and returns the result as text, and the tests compare that text with
 * ListaCompleta or with a single key. Table-driven tests that alter the declaration rebuild it
 * with declaracion between cases, whereas the simulated central system keeps its handlers and
 * request counts until the test ends.
 */
#include "AraCallFnc.h"
#include "BPrgn.h"
#include "CAraCall.h"

#include "Globals.h"
#include "MontosFixture.h"
#include "SimServices.h"
#include "Tarvel.h"
#include "ZelError.h"

#include <QDate>

#include <functional>

#include <gtest/gtest.h>

namespace {

// The same key is written as IDDT of the declaration and as ILIQ, IBNF and IDVD of its lines, so
// the rows belong together only while they all use this constant.
const QString IdGral = QStringLiteral("04001IC04000007K");

// Takes day, month and year in the order the cases are written, and turns them round for QDate:
// dia(8, 2, 2004) is 8 February 2004.
QDate dia(int d, int m, int y)
{
    return QDate(y, m, d);
}

// The verified FOB (100 dollars) goes through the cross rate of the settlement currency, which
// gives 95000.14 rather than 95000.
// A declaration of subregime IC04 (invoices required, no transport title) at operation date
// 15/03/2004, with item liquidation lines, benefits, documents, one package and a verified
// item. velna-sim's deadline constants: 15 days of term, 20 more for IGCO declarations.
class PresupuestoGeneralEntradasTest : public MontosFixture
{
protected:
    void SetUp() override
    {
        MontosFixture::SetUp();
        // A skip or a fatal failure inside the base SetUp returns only from that function, so it
        // has to be tested here before the database is touched.
        if (IsSkipped() || HasFatalFailure())
            return;
        // Validity ranges are judged at this date, and it is also the DDDTOFICIA value when no
        // future date is given.
        db().setOperDate(QStringLiteral("15/03/2004"));
        for (const auto &[numero, texto] : std::initializer_list<std::pair<int, const char *>>{
                 {55, "Constantes"}, {4033, "No hay constantes de plazos"}})
            db().Execute(QStringLiteral("INSERT INTO ERR (NUMERO, MENSAJE) VALUES (?, ?)"),
                         {numero, QString::fromUtf8(texto)});
        // Option 1 is the yes code and option 2 the no code; the S and N flags of the declaration
        // are written to match them.
        ptr("TABON", 1, "S");
        ptr("TABON", 2, "N");
        // Liquidation lines of type P and G are told apart through these two options, so swapping
        // them would swap TOTG and TOTP.
        ptr("TIPTAX", 0, "P");
        ptr("TIPTAX", 1, "G");
        // These internal codes mark invoice, transport title and certificate of origin; the DOC
        // rows below tie the external codes FAC, TIT and COR to them.
        ptr("CODDOC", 1, "IFAC");
        ptr("CODDOC", 2, "ITIT");
        ptr("CODDOC", 3, "ICOR");
        // Only types 1 and 3 get an option here. That is why a transfer to TR01 gives TLD=T, one
        // to EX03 gives C, and one to OT05, of type 5, gives an empty value.
        ptr("STATD", 1, "1");
        ptr("STATD", 3, "3");
        ptr("DEVLOC", 1, "PES");
        for (const auto &[ista, td] :
             {std::pair{"TR01", "1"}, std::pair{"EX03", "3"}, std::pair{"OT05", "5"}})
            db().Execute(QStringLiteral("INSERT INTO STA (ISTA, DSTAEFF, DSTAFIN, CSTATD) "
                                        "VALUES (?, ?, ?, ?)"),
                         {QString::fromLatin1(ista), Value(dia(1, 1, 2000)), Value(dia(1, 1, 3999)),
                          QString::fromLatin1(td)});
        // OTR maps to an internal code that has no CODDOC option, which makes it a document that
        // must not influence CORIGEN.
        for (const auto &[cdoc, interno] : {std::pair{"FAC", "IFAC"}, std::pair{"TIT", "ITIT"},
                                            std::pair{"COR", "ICOR"}, std::pair{"OTR", "IOTR"}})
            db().Execute(QStringLiteral("INSERT INTO DOC (CDOC, DDOCINI, DDOCFIN, CDOCINT) "
                                        "VALUES (?, ?, ?, ?)"),
                         {QString::fromLatin1(cdoc), Value(dia(1, 1, 2000)), Value(dia(1, 1, 3999)),
                          QString::fromLatin1(interno)});
        // Runs last because it adds rows next to the reference rows above; the cases call it again
        // to undo their own changes.
        declaracion();
    }

    // The declaration and what a case may change, as the fixture gives them.
    void declaracion()
    {
        // Emptying these tables first lets the method run many times in one test without duplicate
        // rows or leftovers from the previous case.
        for (const char *tabla : {"DDT", "TPR", "LQA", "BNF", "DVD", "BUL", "ART"})
            db().Execute(QStringLiteral("DELETE FROM ") + QString::fromLatin1(tabla));
        // A case removes this currency option to make the conversion fail, so it is deleted and
        // added again rather than assumed to be present.
        db().Execute(QStringLiteral("DELETE FROM PTR WHERE CTPT = 'DEVDOL'"));
        ptr("DEVDOL", 1, "DOL");
        // This is an UPDATE, so the IC04 row must already exist. It restores the columns that
        // cases alter (CSTAFAC, CSTATIT, DSTAEFF); CSTASUSPEN is not among them.
        db().Execute(QStringLiteral("UPDATE STA SET CSTAREGARA = 'IC', CSTAGOPER = 'G1', "
                                    "CSTAFAC = 'S', CSTATIT = 'N', DSTAEFF = ? WHERE ISTA = "
                                    "'IC04'"),
                     {Value(dia(1, 1, 2000))});
        // The Null columns DDDTVENEMB and CDDTDEVASS come out as keys with an empty value, not as
        // absent keys. The long name is there to be cut: only its first 40 characters, up to
        // "Anonima", reach LDDTNOMFOD. The column CDDTMDETRN is handed over under the key
        // CDDTMEDTRN.
        db().Execute(
            QStringLiteral(
                "INSERT INTO DDT (IDDT, IDDTEXT, CDDTBUR, ISTA, CDDTIMPEXP, CDDTAGR, NDDTIMMIOE, "
                "CDDTMOT, CDDTIVA, CDDTTRANSP, DDDTARVTRN, CDDTMDETRN, CDDTPAYTRN, CDDTBURDST, "
                "CDDTPAIDST, CDDTMRQNUM, NDDTIMMTRN, DDDTVENEMB, QDDTREGSUS, CDDTINCOTE, CDDTDEP, "
                "IDAL, NDDTNUMCVT, DDDTDJV, MDDTFOB, MDDTASS, MDDTFLE, CDDTFACPAG, LDDTNOMFOD, "
                "CDDTDEVFOB, CDDTDEVFLE, CDDTDEVASS, ITIT, CDDTPFXTIT, IDSO, CDDTFALSOB, "
                "CDDTFRAAFE) VALUES (?, ?, '001', 'IC04', 'I', 'AG1', '20123456789', 'M1', 'S', "
                "'T1', ?, '4', 'US', '002', 'BR', 'MRQ9', 'IMO7', NULL, 30, 'FOB', 'D01', 'AL1', "
                "'CV5', ?, 1234.5, 50, 100, 'F', ?, 'DOL', 'DOL', NULL, 'TIT1', 'PX', 'SO1', "
                "'FS', 'FA')"),
            {IdGral, IdGral, Value(dia(1, 3, 2004)), Value(dia(20, 2, 2004)),
             QStringLiteral("Transportes del Litoral Sociedad Anonima Comercial e Industrial")});
        // The transfer code carries the destination subregime after its first five characters:
        // 04001 TR01 000001X leads to the STA row TR01, of type 1, hence TLD=T.
        db().Execute(QStringLiteral("INSERT INTO TPR (IDDT, CTPRIGCO, CTPRTLD) VALUES (?, 'N', "
                                    "'04001TR01000001X')"),
                     {IdGral});
        // The item lines of type P add up to 100.00 + 23.45 = 123.45, which is TOTG, and the only
        // G line gives TOTP=50.
        lqa("0001", "010", "P", "100.00");
        lqa("0002", "010", "P", "23.45");
        lqa("0001", "031", "G", "50.00");
        lqa("0000", "011", "P", "999.00"); // header lines never count
        // The item benefit 12.345 becomes TOTC=12.35, which shows the half rounded up, and the 7
        // of the header line is left out.
        bnf("0001", "12.345");
        bnf("0000", "7");
        // The invoice is presented at header level, giving FACTURAS=S, while the certificate of
        // origin on item 0002 is not presented, giving CORIGEN=N. No transport title line exists,
        // and TITULO is still S because CSTATIT is N.
        dvd("0000", "FAC", "S");
        dvd("0002", "COR", "N");
        db().Execute(QStringLiteral("INSERT INTO BUL (IDDT, NBULLIG, CBULNATEMB) VALUES (?, 1, "
                                    "'CJ')"),
                     {IdGral});
        // FOBVERIF is built from this amount only while CARTVERIF is S; with N the key stays and
        // carries 0.
        db().Execute(QStringLiteral("INSERT INTO ART (IDDT, NART, MARTFOBDOL, CARTVERIF) VALUES "
                                    "(?, '0001', 100, 'S')"),
                     {IdGral});
    }

    void lqa(const char *nart, const char *tax, const char *typ, const char *monto)
    {
        // The amount arrives as text and goes through decimalDe, so values such as 0.005 or 12.345
        // are not disturbed by binary floating point before the rounding under test.
        db().Execute(QStringLiteral("INSERT INTO LQA (ILIQ, NART, CLQATAX, CLQATYP, MLQA) "
                                    "VALUES (?, ?, ?, ?, ?)"),
                     {IdGral, QString::fromLatin1(nart), QString::fromLatin1(tax),
                      QString::fromLatin1(typ), Value(decimalDe(monto))});
    }
    void bnf(const char *nart, const char *monto)
    {
        // The tax is fixed at 010 because the tests only look at the amount and at whether the
        // line belongs to an item or to the header (NART 0000).
        db().Execute(QStringLiteral("INSERT INTO BNF (IBNF, NART, CBNFTAX, MBNF) VALUES (?, ?, "
                                    "'010', ?)"),
                     {IdGral, QString::fromLatin1(nart), Value(decimalDe(monto))});
    }
    void dvd(const char *nart, const char *doc, const char *presentado)
    {
        db().Execute(QStringLiteral("INSERT INTO DVD (IDVD, NART, CDVDDOC, CDVDPRSDOC) VALUES "
                                    "(?, ?, ?, ?)"),
                     {IdGral, QString::fromLatin1(nart), QString::fromLatin1(doc),
                      QString::fromLatin1(presentado)});
    }

    // The header input handed to the control, "KEY=value" lines joined for a readable failure.
    QString cargar(const QString &pFechaFutura = QString(), bool *pResultado = nullptr)
    {
        // A fresh object for each call keeps amounts from leaking between cases; the control it
        // points to belongs to the fixture, so its input can still be read after this object is
        // gone.
        CAraCall ara;
        ara.AraObj = &m_tarvel;
        ara.Iddt = IdGral;
        // These two amounts come from the object, not from the row, and both are rounded to two
        // places: 1234.5 becomes 1234.50 and 1234.567 becomes 1234.57. MDDTFLE is left unset, so
        // the freight of the declaration is used.
        ara.MDDTFOB = decimalDe("1234.5");
        ara.MDdtBasImp = decimalDe("1234.567");
        const bool ok = AraCallFnc::AraLoadInfoPrgn(ara, QStringLiteral("IC04"), pFechaFutura);
        // A caller that expects a failure must look at this result, since the text below may then
        // be the input of an earlier load.
        if (pResultado)
            *pResultado = ok;
        QStringList out;
        // The control may hold no input yet, for instance when the first load fails; the text is
        // then empty.
        if (m_tarvel.DatosCaratula()) {
            for (const auto &item : *m_tarvel.DatosCaratula())
                out.append(item->Clave() + u'=' + item->Valor());
        }
        return out.join(u'\n');
    }

    // Kept in the fixture so that a test can load twice and check whether the second call replaced
    // the input.
    Tarvel m_tarvel;
};
ZEL_DB_TEST_SUITE(PresupuestoGeneralEntradasTest);

// The order is part of what is checked. Dates are ddMMyyyy without separators; MDDTFOB, MDDTASS
// and MDDTFLE have two places and a point, totals such as TOTP=50 are not padded, and FOBVERIF
// uses a decimal comma.
const QStringList ListaCompleta = {"CSTAREGARA=IC",
                                   "CSTAGOPER=G1",
                                   "NIVEL=C",
                                   "DDDTOFICIA=15032004",
                                   "CDDTBUR=001",
                                   "ISTA=IC04",
                                   "CDDTIMPEXP=I",
                                   "CDDTAGR=AG1",
                                   "NDDTIMMIOE=20123456789",
                                   "CDDTMOT=M1",
                                   "CDDTIVA=SI",
                                   "CDDTTRANSP=T1",
                                   "DDDTARVTRN=01032004",
                                   "CDDTMEDTRN=4",
                                   "CDDTPAYTRN=US",
                                   "CDDTBURDST=002",
                                   "CDDTPAIDST=BR",
                                   "CDDTMRQNUM=MRQ9",
                                   "NDDTIMMTRN=IMO7",
                                   "DDDTVENEMB=",
                                   "QDDTREGSUS=30",
                                   "CDDTINCOTE=FOB",
                                   "CDDTDEP=D01",
                                   "IDAL=AL1",
                                   "NDDTNUMCVT=CV5",
                                   "DDDTDJV=20022004",
                                   "MDDTFOB=1234.50",
                                   "MDDTASS=50.00",
                                   "MDDTFLE=100.00",
                                   "CDDTFACPAG=F",
                                   "LDDTNOMFOD=Transportes del Litoral Sociedad Anonima",
                                   "CDDTDEVFOB=DOL",
                                   "CDDTDEVFLE=DOL",
                                   "CDDTDEVASS=",
                                   "ITIT=TIT1",
                                   "CDDTPFXTIT=PX",
                                   "IDSO=SO1",
                                   "CDDTFALSOB=FS",
                                   "CDDTFRAAFE=FA",
                                   "TOTP=50",
                                   "TOTG=123.45",
                                   "TOTC=12.35",
                                   "MPLAZO=N",
                                   "MIGCO=N",
                                   "FACTURAS=S",
                                   "CORIGEN=N",
                                   "TITULO=S",
                                   "FOBVERIF=95000,14",
                                   "MDDTBASIMP=1234.57",
                                   "TLD=T",
                                   "CBULNATEMB=CJ"};

// Must join with the same separator as cargar, as the two texts are compared whole.
QString lineas(const QStringList &lista)
{
    return lista.join(u'\n');
}

// Takes the list by value, so removing lines leaves ListaCompleta untouched. A line is matched on
// the text before its first equals sign, not on a prefix.
QString sin(QStringList lista, const QStringList &claves)
{
    lista.removeIf(
        [&](const QString &linea) { return claves.contains(linea.section(u'=', 0, 0)); });
    return lineas(lista);
}

// Replaces the value in place, which keeps the order. A key that is not in the list is not added,
// and the result is then the unchanged list.
QString con(const QStringList &lista, const QString &clave, const QString &valor)
{
    QStringList out = lista;
    for (QString &linea : out) {
        if (linea.section(u'=', 0, 0) == clave)
            linea = clave + u'=' + valor;
    }
    return lineas(out);
}

TEST_P(PresupuestoGeneralEntradasTest, HandsTheWholeHeaderListInItsOrder)
{
    bool ok = false;
    EXPECT_EQ(cargar(QString(), &ok).toStdString(), lineas(ListaCompleta).toStdString());
    EXPECT_TRUE(ok);
    // The deadline constants are requested once per load, even though this declaration ends up
    // without a fine.
    EXPECT_EQ(m_sim.server().requestCount(QStringLiteral("sd_cst")), 1);
    EXPECT_TRUE(m_dialogs->messages().isEmpty());
}

// Which of the late-fine and verified-FOB keys go, and what the others then carry.
TEST_P(PresupuestoGeneralEntradasTest, FineAndVerifiedFobKeysComeOnlyWhenTheirChecksWork)
{
    // The keys that disappear together when the fine cannot be worked out; FOBVERIF belongs to the
    // group although it is an amount.
    const QStringList multa = {"MPLAZO", "MIGCO", "FACTURAS", "CORIGEN", "TITULO", "FOBVERIF"};
    // The preparation is a function rather than an SQL text because the last case replaces a
    // handler of the simulator. The first expected value is split again after sin, since con needs
    // a list. For the FOB of 10.01, the rate implied by 100 giving 95000.14 is 950.0014, so the
    // result is 9509.514, written 9509,51.
    const struct
    {
        const char *nombre;
        std::function<void()> prepara;
        QString esperada;
        int cajas;
    } casos[] = {
        {"no TPR row: no fine keys, no transfer kind",
         [&] { db().Execute(QStringLiteral("DELETE FROM TPR")); },
         con(sin(ListaCompleta, multa).split(u'\n'), "TLD", ""), 0},
        {"the verified FOB cannot be converted: the quote's box and message 15, no FOBVERIF",
         [&] { db().Execute(QStringLiteral("DELETE FROM PTR WHERE CTPT = 'DEVDOL'")); },
         sin(ListaCompleta, {"FOBVERIF"}), 2},
        {"no verified item: FOBVERIF 0",
         [&] { db().Execute(QStringLiteral("UPDATE ART SET CARTVERIF = 'N'")); },
         con(ListaCompleta, "FOBVERIF", "0"), 0},
        {"a verified FOB with decimals in the regional form",
         [&] { db().Execute(QStringLiteral("UPDATE ART SET MARTFOBDOL = 10.01")); },
         con(ListaCompleta, "FOBVERIF", "9509,51"), 0},
        // Last: velna-sim keeps this answer for the rest of the test.
        {"the central system has no deadline constants: message 4033, no fine keys",
         [&] {
             // An OK reply that carries no constants, so the request itself succeeds and the
             // loader has to notice that the data is not there.
             m_sim.server().setHandler(
                 QStringLiteral("sd_cst"),
                 [](const QString &, const SimServer::Grid &) { return SimServices::ok(); });
         },
         sin(ListaCompleta, multa), 1},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nombre);
        // Undoes the previous case, including the deleted DEVDOL option; the dialogs are cleared
        // before the preparation so that the count covers this load alone.
        declaracion();
        m_dialogs->clear();
        c.prepara();
        bool ok = false;
        EXPECT_EQ(cargar(QString(), &ok).toStdString(), c.esperada.toStdString());
        // Missing keys and message boxes do not turn the load into a failure.
        EXPECT_TRUE(ok);
        EXPECT_EQ(m_dialogs->messages().size(), c.cajas);
    }
}

// The late fine: the term runs from the day after arrival; 15 business days, or 35 calendar
// days on an IGCO declaration; the fine applies when it ends on or before 15/03/2004.
TEST_P(PresupuestoGeneralEntradasTest, LateFineCountsTheTermFromTheDayAfterArrival)
{
    // Arrival on 8 February starts the count on the 9th, and 35 days later is 15 March because
    // 2004 has a 29 February: fined. Arrival on the 9th ends on 16 March: not fined. In business
    // days, arrival on 1 March counts 15 from Tuesday the 2nd and ends on Tuesday the 23rd. Code X
    // gets the long term too, yet reports MIGCO as N.
    const struct
    {
        const char *nombre;
        QDate arribo; // null: no arrival date
        const char *igco;
        const char *multa, *migco;
        int pedidos;
    } casos[] = {
        {"no arrival date: no fine, nothing asked", QDate(), "S", "N", "S", 0},
        {"business days end on 23/03", dia(1, 3, 2004), "N", "N", "N", 1},
        {"business days ended on 23/02", dia(1, 2, 2004), "N", "S", "N", 1},
        {"IGCO: 35 days end on the operation date", dia(8, 2, 2004), "S", "S", "S", 1},
        {"IGCO: 35 days end the day after", dia(9, 2, 2004), "S", "N", "S", 1},
        {"without IGCO the same arrival is late", dia(9, 2, 2004), "N", "S", "N", 1},
        {"another code adds the days without the IGCO flag", dia(9, 2, 2004), "X", "N", "N", 1},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nombre);
        db().Execute(QStringLiteral("UPDATE TPR SET CTPRIGCO = ?"), {QString::fromLatin1(c.igco)});
        // The row and the argument below receive the same arrival date, so the two sources cannot
        // disagree; a null date becomes Null in the row and an empty text in the call.
        db().Execute(QStringLiteral("UPDATE DDT SET DDDTARVTRN = ?"),
                     {c.arribo.isNull() ? Value::null() : Value(c.arribo)});
        // The counter runs over the whole test, so the case compares the difference. A difference
        // of 1 in case after case shows that the constants are requested again on each call that
        // has an arrival date.
        const int antes = m_sim.server().requestCount(QStringLiteral("sd_cst"));
        QString multa, igco;
        ASSERT_TRUE(BPrgn::CalculaMultaPlazo(
            IdGral, c.arribo.isNull() ? QString() : c.arribo.toString(QStringLiteral("dd/MM/yyyy")),
            multa, igco));
        EXPECT_EQ(multa, QString::fromLatin1(c.multa));
        EXPECT_EQ(igco, QString::fromLatin1(c.migco));
        EXPECT_EQ(m_sim.server().requestCount(QStringLiteral("sd_cst")) - antes, c.pedidos);
    }
}

// Single keys over the fixture declaration.
TEST_P(PresupuestoGeneralEntradasTest, EachKeyTakesItsValueForm)
{
    // One change to the fresh declaration, then one key. An empty fechaFutura leaves the operation
    // date in force. IVA that is neither S nor N, Null included, gives MT. With the item lines
    // deleted TOTG is 0, although the header line of 999.00 remains. The last case tells the
    // rounding modes apart: 0.005 gives 0.01, while rounding half to even would give 0.00.
    const struct
    {
        const char *nombre;
        const char *sql; // run before loading; nullptr for none
        const char *fechaFutura;
        const char *clave, *valor;
    } casos[] = {
        {"a test future date is the date of the calculation", nullptr, "07/09/2005", "DDDTOFICIA",
         "07092005"},
        {"IVA N", "UPDATE DDT SET CDDTIVA = 'N'", "", "CDDTIVA", "NO"},
        {"IVA empty", "UPDATE DDT SET CDDTIVA = ''", "", "CDDTIVA", "MT"},
        {"IVA Null", "UPDATE DDT SET CDDTIVA = NULL", "", "CDDTIVA", "MT"},
        {"IVA another code", "UPDATE DDT SET CDDTIVA = 'X'", "", "CDDTIVA", "MT"},
        {"Null sworn-declaration date", "UPDATE DDT SET DDDTDJV = NULL", "", "DDDTDJV", ""},
        {"Null suspension term", "UPDATE DDT SET QDDTREGSUS = NULL", "", "QDDTREGSUS", "0"},
        {"freight of the declaration without its own", "UPDATE DDT SET MDDTFLE = NULL", "",
         "MDDTFLE", "0.00"},
        {"transfer to a destination of type 3", "UPDATE TPR SET CTPRTLD = '04001EX03000001X'", "",
         "TLD", "C"},
        {"transfer to a destination of another type", "UPDATE TPR SET CTPRTLD = '04001OT05000001X'",
         "", "TLD", ""},
        {"no transfer code", "UPDATE TPR SET CTPRTLD = NULL", "", "TLD", ""},
        {"no package", "DELETE FROM BUL", "", "CBULNATEMB", "VAR"},
        {"invoice not presented", "UPDATE DVD SET CDVDPRSDOC = 'N' WHERE CDVDDOC = 'FAC'", "",
         "FACTURAS", "N"},
        {"invoice only at item level", "UPDATE DVD SET NART = '0001' WHERE CDVDDOC = 'FAC'", "",
         "FACTURAS", "N"},
        {"invoices not required", "UPDATE STA SET CSTAFAC = 'N' WHERE ISTA = 'IC04'", "",
         "FACTURAS", "S"},
        {"transport title required and missing", "UPDATE STA SET CSTATIT = 'S' WHERE ISTA = 'IC04'",
         "", "TITULO", "N"},
        {"certificate of origin presented", "UPDATE DVD SET CDVDPRSDOC = 'S' WHERE CDVDDOC = 'COR'",
         "", "CORIGEN", "S"},
        {"another document not presented", "UPDATE DVD SET CDVDDOC = 'OTR' WHERE CDVDDOC = 'COR'",
         "", "CORIGEN", "S"},
        {"no item liquidation lines", "DELETE FROM LQA WHERE NART <> '0000'", "", "TOTG", "0"},
        // TOTP carries the lines of TIPTAX option 1 (G), TOTG those of option 0 (P).
        {"items that only pay: TOTP has none", "DELETE FROM LQA WHERE CLQATYP = 'G'", "", "TOTP",
         "0"},
        {"items that only pay: TOTG has what they pay", "DELETE FROM LQA WHERE CLQATYP = 'G'", "",
         "TOTG", "123.45"},
        {"items that only guarantee: TOTP has what they guarantee",
         "DELETE FROM LQA WHERE CLQATYP = 'P'", "", "TOTP", "50"},
        {"items that only guarantee: TOTG has none", "DELETE FROM LQA WHERE CLQATYP = 'P'", "",
         "TOTG", "0"},
        {"a total of three places rounds half away from zero",
         "UPDATE LQA SET MLQA = 0.005 WHERE CLQATYP = 'G'", "", "TOTP", "0.01"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nombre);
        // Needed before the SQL because several statements delete rows or overwrite columns that
        // later cases rely on.
        declaracion();
        m_dialogs->clear();
        if (c.sql)
            db().Execute(QString::fromLatin1(c.sql));
        const QStringList lista = cargar(QString::fromLatin1(c.fechaFutura)).split(u'\n');
        const QString clave = QString::fromLatin1(c.clave);
        const auto linea = std::find_if(lista.begin(), lista.end(), [&](const QString &l) {
            return l.section(u'=', 0, 0) == clave;
        });
        // Stops before the dereference below when the key is not in the list at all, which is a
        // different failure from a wrong value.
        ASSERT_NE(linea, lista.end());
        // Takes everything after the first equals sign, so a value containing that sign would
        // still be compared whole.
        EXPECT_EQ(linea->section(u'=', 1).toStdString(), c.valor);
    }
}

TEST_P(PresupuestoGeneralEntradasTest, SuspensiveDestinationTypes)
{
    // Besides the yes code, the literal E counts as suspensive; Null and other codes do not. ZZ99
    // has no row, so the S written to IC04 must not affect its result.
    const struct
    {
        const char *nombre;
        const char *ista;
        const char *suspen; // nullptr: Null
        bool suspensivo;
    } casos[] = {
        {"the yes code", "IC04", "S", true}, {"the letter E", "IC04", "E", true},
        {"the no code", "IC04", "N", false}, {"another code", "IC04", "DB", false},
        {"Null", "IC04", nullptr, false},    {"no STA row", "ZZ99", "S", false},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nombre);
        // Only IC04 is written, and the next case overwrites it, so no reset is needed between
        // cases.
        db().Execute(QStringLiteral("UPDATE STA SET CSTASUSPEN = ? WHERE ISTA = 'IC04'"),
                     {c.suspen ? Value(QString::fromLatin1(c.suspen)) : Value::null()});
        EXPECT_EQ(BPrgn::EsRegimenSuspensivo(QString::fromLatin1(c.ista)), c.suspensivo);
    }
    // A row that is no longer valid at the operation date does not count.
    db().Execute(QStringLiteral("UPDATE STA SET CSTASUSPEN = 'S', DSTAEFF = ? WHERE ISTA = "
                                "'IC04'"),
                 {Value(dia(1, 1, 2005))});
    // The row now starts on 1 January 2005, later than the operation date 15 March 2004, so its S
    // is ignored.
    EXPECT_FALSE(BPrgn::EsRegimenSuspensivo(QStringLiteral("IC04")));
}

TEST_P(PresupuestoGeneralEntradasTest, SpecialComplementaryCodeValidAtTheDate)
{
    // Option 2 of ZCPESP gives the marker ACT, and the ZCP row is found through CZCPESP holding
    // that marker, within its dates.
    db().Execute(QStringLiteral("INSERT INTO PTR (CTPT, APTR, CPTRNAT, LPTRNAT) VALUES "
                                "('ZCPESP', 2, 'ACT', 'Acta de inspección')"));
    db().Execute(QStringLiteral("INSERT INTO ZCP (CZCP, IZCPIG, DZCPINI, DZCPFIN, CZCPESP) "
                                "VALUES ('ZACTA', 'G', ?, ?, 'ACT')"),
                 {Value(dia(1, 1, 2004)), Value(dia(1, 1, 2005))});
    // The starting text is arbitrary and shows that the parameter is overwritten. It ends as the
    // code found, as the marker when no code is valid, or empty when there is no marker.
    QString codigo = QStringLiteral("lo que traiga");
    EXPECT_TRUE(BPrgn::ObtieneZcpEspecial(QStringLiteral("15/03/2004"), codigo));
    EXPECT_EQ(codigo, u"ZACTA");

    codigo = QStringLiteral("lo que traiga");
    EXPECT_FALSE(BPrgn::ObtieneZcpEspecial(QStringLiteral("15/03/2005"), codigo));
    EXPECT_EQ(codigo, u"ACT") << "the marker stays when no code is valid";

    // codigo still holds ACT from the step above, so the empty text proves that it is cleared.
    db().Execute(QStringLiteral("DELETE FROM PTR WHERE CTPT = 'ZCPESP'"));
    EXPECT_FALSE(BPrgn::ObtieneZcpEspecial(QStringLiteral("15/03/2004"), codigo));
    EXPECT_EQ(codigo, u"");
}

TEST_P(PresupuestoGeneralEntradasTest, AmountsOfTheObject)
{
    // Amounts set on the object win over the row: 7.5 replaces the freight of 100. The FOB has no
    // such fallback, so leaving it unset gives an empty value despite the 1234.5 stored. A base of
    // zero is written as 0, without decimals.
    CAraCall ara;
    ara.AraObj = &m_tarvel;
    ara.Iddt = IdGral;
    ara.MDDTFLE = decimalDe("7.5");
    ara.MDdtBasImp = Decimal(0);
    ASSERT_TRUE(AraCallFnc::AraLoadInfoPrgn(ara, QStringLiteral("IC04"), QString()));
    const QuelobLista &lista = *m_tarvel.DatosCaratula();
    EXPECT_EQ(lista.Item(QStringLiteral("MDDTFOB"))->Valor(), u"") << "left unset by the owner";
    EXPECT_EQ(lista.Item(QStringLiteral("MDDTFLE"))->Valor(), u"7.50");
    EXPECT_EQ(lista.Item(QStringLiteral("MDDTBASIMP"))->Valor(), u"0");
}

TEST_P(PresupuestoGeneralEntradasTest, StopsWithoutTheDeclarationAndGoesOnWithoutTheSubregime)
{
    // A subregime not valid at the operation date: the list opens with NIVEL.
    db().Execute(QStringLiteral("UPDATE STA SET DSTAEFF = ? WHERE ISTA = 'IC04'"),
                 {Value(dia(1, 1, 2005))});
    // Dropping the first two entries removes CSTAREGARA and CSTAGOPER, the keys read from the
    // subregime row; the rest must stay the same and in order.
    EXPECT_EQ(cargar().toStdString(), lineas(ListaCompleta.mid(2)).toStdString());

    // No DDT row: False, no error, the control keeps the input it had.
    const QuelobListaRef antes = m_tarvel.DatosCaratula();
    db().Execute(QStringLiteral("DELETE FROM DDT"));
    // Starts as true so that only the call can make it false.
    bool ok = true;
    cargar(QString(), &ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(m_tarvel.DatosCaratula(), antes);
    // Still 1, from the first load: the second one stops before asking for the constants.
    EXPECT_EQ(m_sim.server().requestCount(QStringLiteral("sd_cst")), 1);
}

TEST_P(PresupuestoGeneralEntradasTest, AFutureDateThatIsNoDateRaises)
{
    // A malformed date raises an error instead of returning false, unlike a missing declaration.
    // Only the end of the source is compared, so the name of the failing step in front of it may
    // change.
    try {
        cargar(QStringLiteral("31/02/20x4"));
        FAIL() << "no error";
    } catch (const ZelError &e) {
        EXPECT_EQ(e.number(), 13);
        EXPECT_TRUE(e.source().endsWith(u" - AraCallFnc.AraLoadInfoPrgn"))
            << e.source().toStdString();
    }
}

} // namespace
