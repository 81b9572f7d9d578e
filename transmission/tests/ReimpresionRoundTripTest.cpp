// A declaration sent and officialized in velna-sim, its local copy deleted, downloaded again.
#include "OficTest.h"

#include "CatalogoIdentificadores.h"
#include "Decimal.h"
#include "Globals.h"
#include "Recordset.h"
#include "Reimpresion.h"
#include "Vorn.h"
#include "ZelOfic.h"

#include <QDate>

#include <gtest/gtest.h>

#include <optional>

namespace {

// Used as the user's CUIT at the login, as the global gCuit and as CDDTAGR of the declaration, so
// whoever sends the declaration is also its agent.
const QString Declarante = QStringLiteral("20314567898");

// The rows of a table whose column `clave` is the declaration, with the columns the fixture
// fills, in the fixture's order.
struct Tabla
{
    const char *tabla;
    // The settlement is found by ILIQ and the other tables by IDDT; both columns hold the
    // declaration's key.
    const char *clave;
    // These columns are what gets compared and also the sort order, so a column left out here is
    // not checked by the comparisons.
    QStringList columnas;
};

// Each test starts with declaration D stored locally, with two third parties, two package lines, a
// settlement and two items, and with a logged-in component that Reimpresion works through. The
// usual path is oficializa, a snapshot with filas, borraLocal, trae, and a comparison with the
// snapshot.
class Recupera : public OficTest
{
protected:
    void SetUp() override
    {
        OficTest::SetUp();
        // A skip or a fatal failure in the base SetUp only returns from that function, so it has
        // to be asked for here before the database is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        // The failure test expects this text in a dialog, after "17 - ", when an item reply has no
        // rows beyond its status.
        db().Execute(QStringLiteral("INSERT INTO ERR (NUMERO, MENSAJE) VALUES (17, ?)"),
                     {QStringLiteral("El sistema central no devolvió los datos pedidos.")});
        vorn.emplace(tempPath(QStringLiteral("orlek.ini")));
        vorn->setConexion(db());
        vorn->setClaveHost(Constantes::gMainHost);
        QString cuit = Declarante, usuario = QStringLiteral("USR1"),
                version = QStringLiteral("40.0"), aduana = QStringLiteral("001");
        vorn->Ingresa(cuit, usuario, version, QStringLiteral("DESP"), aduana);
        // Reimpresion receives a plain pointer to the object inside the optional, so that object
        // has to outlive every download of the test.
        Reimpresion::setComponente(&*vorn);
        Inicio::gCuit = Declarante;
        Constantes::gAduana = QStringLiteral("001");

        // MDDTFOB is the sum of the two items stored below: 12.5 + 2.5 = 15. CDDTTRANSP is not
        // among the compared columns; it is there because the name in the downloaded transport
        // record is looked up from it.
        inserta("DDT", {{"IDDT", D}, {"CDDTBUR", "001"}, {"ISTA", "IC04"},
                        {"CDDTTYPDEC", "IC04"}, {"NDDTSEQ", "000101"}, {"CDDTAGR", Declarante},
                        {"QDDTPDSBRT", dec("12.5")}, {"QDDTBULTOS", 7}, {"MDDTFOB", dec("15")},
                        {"MDDTFLE", dec("1.25")}, {"DDDTPRESEN", QDate(2024, 3, 10)},
                        {"LDDTNOMIOE", "D'Angelo SA"}, {"CDDTCUMPLI", "S"},
                        {"CDDTTRANSP", "30701234568"}});
        inserta("TRC", {{"IDDT", D}, {"CTRCTIPDOC", "80"}, {"CTRCNUMDOC", "30701234568"},
                        {"LTRCNOMBRE", "ACME SA"}, {"LTRCDOMIC", "Calle 1"}});
        // An apostrophe in the name and an empty address, both of which must survive the way out
        // and back.
        inserta("TRC", {{"IDDT", D}, {"CTRCTIPDOC", "80"}, {"CTRCNUMDOC", "30701234569"},
                        {"LTRCNOMBRE", "O'Brien SRL"}, {"LTRCDOMIC", ""}});
        // The two lines differ only in their number and in QBULDECLAR, 10 and 20, so swapped or
        // repeated lines show up in the comparison.
        for (int linea : {1, 2})
            inserta("BUL", {{"IDDT", D}, {"NBULLIG", linea}, {"CBULNATEMB", "CJ"},
                            {"CBULEXT", "N"}, {"LBULNUMCLS", "1/10"}, {"QBULDSO", 10},
                            {"QBULUMMBRT", dec("1234.5")}, {"CBULUNTMSR", "KG"},
                            {"QBULDECLAR", 10 * linea}, {"QBULDSP", 5}});
        inserta("LIQ", {{"ILIQ", D}, {"CLIQEXE", "24"}, {"CLIQBUR", "001"},
                        {"CLIQTYPDEC", "IC04"}, {"NLIQSEQ", "000007"}, {"CLIQLTECLE", "S"},
                        {"ILIQEXT", "24001IC04000101S"}, {"DLIQEMI", QDate(2024, 3, 18)},
                        {"MLIQ", dec("100.25")}, {"MLIQGAR", dec("3")}});
        // The only item with a quota, which is why a single quota description is expected after
        // the download.
        inserta("ART", {{"IDDT", D}, {"NART", "0001"}, {"NARTEXT", "0001"},
                        {"IESPNCE", "1234.56.78.9001A"}, {"NARTPRDFIN", "0000"},
                        {"NARTAPU", "0000"}, {"MARTFOB", dec("12.5")},
                        {"MARTUNITAR", dec("0.5")}, {"QARTKGRNET", dec("7")},
                        {"DARTIMPONI", QDate(2024, 3, 9)}, {"LARTTXT", "l'item"},
                        {"CARTCODEAN", "7790001"}, {"NARTCUPO", "CU01"}, {"CARTCUPO", "AC01"}});
        // CARTCODEAN is not given here and stays Null, while LARTTXT and the quota columns are
        // empty texts. The round trip has to keep the two apart.
        inserta("ART", {{"IDDT", D}, {"NART", "0002"}, {"NARTEXT", "0002"},
                        {"IESPNCE", "1234.56.78.9001A"}, {"NARTPRDFIN", "0000"},
                        {"NARTAPU", "0000"}, {"MARTFOB", dec("2.5")},
                        {"MARTUNITAR", dec("1")}, {"QARTKGRNET", dec("2")},
                        {"DARTIMPONI", QDate(2024, 3, 8)}, {"LARTTXT", ""}, {"NARTCUPO", ""},
                        {"CARTCUPO", ""}});
    }

    void TearDown() override
    {
        // The pointer is withdrawn before the component is destroyed, and the component goes
        // before the base takes down what it was working with.
        Reimpresion::setComponente(nullptr);
        vorn.reset();
        OficTest::TearDown();
    }

    // Sent through the officialization messages and registered: the official number.
    QString oficializa(const QStringList &items = {"0001", "0002"})
    {
        QString err;
        // The order is the header, each item, the packages and the general budget. Parts that
        // belong to no single item are sent with item number "0000".
        EXPECT_TRUE(ZelOfic::EnviaOficializacion(D, "0000", ZelOfic::OficDeclaracion, err, true,
                                                 true));
        for (const QString &nart : items)
            EXPECT_TRUE(ZelOfic::EnviaOficializacion(D, nart, ZelOfic::OficItem, err));
        EXPECT_TRUE(ZelOfic::EnviaOficializacion(D, "0000", ZelOfic::OficBultos, err));
        EXPECT_TRUE(ZelOfic::EnviaOficializacion(D, "0000", ZelOfic::OficPresupGral, err));
        EXPECT_TRUE(m_dialogs->messages().isEmpty());
        QString id = D, canal, ramo, morado;
        // Registers what the messages above have sent. The item count passed has to be the number
        // of items sent, so a test that removes items must pass its own list. The number and the
        // date stay in members for the later download and its checks.
        numero = vorn->Oficializa(id, qint32(items.size()), canal, ramo, morado, fecha);
        EXPECT_EQ(numero.size(), 16);
        return numero;
    }

    static const QList<Tabla> &tablas()
    {
        // The order matters: tests take the header as element 0 and the items as element 4.
        // Columns that the registration fills, such as IDDTEXT and CDDTCIRVIS, are left out and
        // checked on their own.
        static const QList<Tabla> t = {
            {"DDT", "IDDT",
             {"IDDT", "CDDTBUR", "ISTA", "CDDTTYPDEC", "NDDTSEQ", "CDDTAGR", "QDDTPDSBRT",
              "QDDTBULTOS", "MDDTFOB", "MDDTFLE", "DDDTPRESEN", "LDDTNOMIOE", "CDDTCUMPLI"}},
            {"TRC", "IDDT", {"IDDT", "CTRCTIPDOC", "CTRCNUMDOC", "LTRCNOMBRE", "LTRCDOMIC"}},
            {"BUL", "IDDT",
             {"IDDT", "NBULLIG", "CBULNATEMB", "CBULEXT", "LBULNUMCLS", "QBULDSO", "QBULUMMBRT",
              "CBULUNTMSR", "QBULDECLAR", "QBULDSP"}},
            {"LIQ", "ILIQ",
             {"ILIQ", "CLIQEXE", "CLIQBUR", "CLIQTYPDEC", "NLIQSEQ", "CLIQLTECLE", "ILIQEXT",
              "DLIQEMI", "MLIQ", "MLIQGAR"}},
            {"ART", "IDDT",
             {"IDDT", "NART", "NARTEXT", "IESPNCE", "NARTPRDFIN", "NARTAPU", "MARTFOB",
              "MARTUNITAR", "QARTKGRNET", "DARTIMPONI", "LARTTXT", "CARTCODEAN", "NARTCUPO",
              "CARTCUPO"}},
        };
        return t;
    }

    QList<QStringList> filas(const Tabla &t, const QString &declaracion)
    {
        Recordset rs;
        // The column list stands both in the SELECT and in the ORDER BY, so two results compare
        // equal whatever order the rows were stored in. Table and column names come from tablas();
        // the declaration is bound as a parameter.
        db().GetRs(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? ORDER BY %1")
                       .arg(t.columnas.join(u", "), QString::fromUtf8(t.tabla),
                            QString::fromUtf8(t.clave)),
                   {declaracion}, rs);
        QList<QStringList> out;
        for (; !rs.eof(); rs.moveNext()) {
            QStringList fila;
            // Marks a Null so that it differs from an empty text, which toText alone might not
            // show.
            for (int i = 0; i < rs.fieldCount(); ++i)
                fila.append(rs.value(i).isNull() ? QStringLiteral("<null>")
                                                 : rs.value(i).toText());
            out.append(fila);
        }
        return out;
    }

    // Every row the download could have written, table by table.
    QStringList huella()
    {
        // Gives one text per table with its row count, such as "DDT:1". Equal results mean that no
        // rows were left over or lost, not that their contents are the same; where contents
        // matter, the tests compare filas as well.
        QStringList out;
        for (const char *tabla :
             {"DDT", "TPR", "TRC", "BUL", "ART", "DCP", "SBT", "LIT", "LQA", "DSC", "SVL"}) {
            Recordset rs;
            db().GetRs(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QString::fromUtf8(tabla)),
                       rs);
            out.append(QStringLiteral("%1:%2").arg(tabla).arg(rs.value(0).toInt()));
        }
        Recordset rs;
        db().GetRs(QStringLiteral("SELECT COUNT(*) FROM LIQ"), rs);
        out.append(QStringLiteral("LIQ:%1").arg(rs.value(0).toInt()));
        return out;
    }

    // The first column of a query with one parameter, row by row.
    QStringList lista(const QString &sql, const QString &parametro)
    {
        Recordset rs;
        db().GetRs(sql, {Value(parametro)}, rs);
        QStringList out;
        for (; !rs.eof(); rs.moveNext())
            out << rs.value(0).toText();
        return out;
    }

    QString texto(const QString &sql, const QString &parametro)
    {
        // Without a row the result is an empty text, so a missing row and an empty value look the
        // same. Callers that need the row check for emptiness.
        return lista(sql, parametro).value(0);
    }

    Decimal decimal(const QString &sql, const QString &parametro)
    {
        Recordset rs;
        db().GetRs(sql, {Value(parametro)}, rs);
        // Without a row this gives a default Decimal, which then fails against the expected
        // amount.
        return rs.eof() ? Decimal() : rs.value(0).toDecimal();
    }

    bool trae(const QString &numeroTraido, const QString &modo)
    {
        QString canal, ramo, fechaOfic, aux;
        const bool ok =
            Reimpresion::TraeDeclaracion(numeroTraido, modo, canal, ramo, fechaOfic, aux);
        // Kept even when the download fails, in the order channel, branch, date. The last output,
        // aux, is dropped.
        devuelto = {canal, ramo, fechaOfic};
        return ok;
    }

    void borraLocal()
    {
        // Deletes by the key with an empty number; tests that know only the number do the reverse.
        // An ASSERT in a helper leaves just the helper, so the calling test goes on after
        // recording the failure.
        ASSERT_TRUE(Catalogo::BorraDetallado(QString(), D));
        EXPECT_EQ(filas(tablas()[0], D), QList<QStringList>());
    }

    QStringList boxes()
    {
        QStringList out;
        // Each dialog becomes its text, a bar and its title, so one comparison covers the wording,
        // the title and the number of dialogs.
        for (const auto &m : m_dialogs->messages())
            out << m.text + u'|' + m.title;
        return out;
    }

    // An optional, so that the component can be built after the base SetUp and destroyed before
    // the base TearDown.
    std::optional<Vorn> vorn;
    QString numero, fecha;
    QStringList devuelto;
};
ZEL_DB_TEST_SUITE(Recupera);

TEST_P(Recupera, ADeclarationComesBackAsItWasSent)
{
    oficializa();
    // Taken after the registration, so whatever the registration changed in the listed columns is
    // part of what must come back.
    QMap<QString, QList<QStringList>> enviado;
    for (const Tabla &t : tablas())
        enviado[t.tabla] = filas(t, D);
    borraLocal();

    ASSERT_TRUE(trae(numero, QStringLiteral("1"))) << boxes().join(u'\n').toStdString();
    EXPECT_EQ(boxes(), QStringList());
    for (const Tabla &t : tablas())
        EXPECT_EQ(filas(t, D), enviado[t.tabla]) << t.tabla;

    // What the registration gave the declaration, handed back and stored.
    Recordset ddt;
    db().GetRs(QStringLiteral("SELECT IDDTEXT, CDDTCIRVIS, CDDTRAMO, DDDTOFICIA, CDDTETA "
                              "FROM DDT WHERE IDDT = ?"),
               {D}, ddt);
    // The channel, branch and date have to agree in two places: the outputs of the call and the
    // stored header row. In the readers' test GetDDT alone leaves DDDTOFICIA Null and CDDTETA
    // empty, while the whole download ends with both filled.
    EXPECT_EQ(ddt.value(0).toText(), numero);
    EXPECT_EQ((QStringList{ddt.value(1).toText(), ddt.value(2).toText(), ddt.value(3).toText()}),
              devuelto);
    EXPECT_EQ(devuelto.value(2), fecha);
    EXPECT_EQ(ddt.value(4).toText(), u"OFIC");
    // The transport record (not sent) comes with what the central system knows: the name of
    // the header's transport agent and the quote of the liquidation currency (the dollar) in pesos;
    // the quota with the central system's description.
    const Tabla tpr{"TPR", "IDDT", {"IDDT", "LTPRTRANSP", "CTPRIGCO", "CTPRTLD"}};
    EXPECT_EQ(filas(tpr, D),
              (QList<QStringList>{{D, "Transportes del Litoral Ficticio S.A.", "", ""}}));
    Recordset cotiz;
    db().GetRs(QStringLiteral("SELECT MTPRCOTIZ FROM TPR WHERE IDDT = ?"), {D}, cotiz);
    // The value is read from this row on the next line, so a missing row has to end the test here.
    ASSERT_FALSE(cotiz.eof());
    EXPECT_EQ(cotiz.value(0).toDecimal(), Decimal(950));
    const Tabla dcp{"DCP", "IDDT", {"CCUP", "CCUPDESC"}};
    EXPECT_EQ(filas(dcp, D), (QList<QStringList>{{"CU01", "Cupo de prueba"}}));
    // The requests carried the mode and the items one after another.
    EXPECT_EQ(m_sim.server().lastRequest(QStringLiteral("or_declaracion")).value(0).value(2),
              u"1");
    // Each item takes two sd_nrec requests, one for ART and one for SBT, so two items make four.
    // The last one is therefore the SBT request of item 0002.
    EXPECT_EQ(m_sim.server().requestCount(QStringLiteral("sd_nrec")), 4);
    EXPECT_EQ(m_sim.server().lastRequest(QStringLiteral("sd_nrec")).value(0),
              (QStringList{"SBT", D, "0002"}));
}

// An item deleted before the registration leaves a gap in the numbers: the items come back
// under their own numbers, and each item's sub-items are asked for by that number.
TEST_P(Recupera, ItemsComeBackUnderTheirOwnNumbers)
{
    // Item 0002 is renumbered to 0003 and then item 0001 is deleted, which leaves one item whose
    // number is not its position.
    db().Execute(QStringLiteral("UPDATE ART SET NART = '0003', NARTEXT = '0003' WHERE IDDT = ? "
                                "AND NART = '0002'"),
                 {D});
    db().Execute(QStringLiteral("DELETE FROM ART WHERE IDDT = ? AND NART = '0001'"), {D});
    oficializa({QStringLiteral("0003")});
    const QList<QStringList> enviado = filas(tablas()[4], D);
    // Without this, an empty snapshot would equal an empty download and the test would prove
    // nothing.
    ASSERT_EQ(enviado.size(), 1);
    borraLocal();

    ASSERT_TRUE(trae(numero, QStringLiteral("1"))) << boxes().join(u'\n').toStdString();
    EXPECT_EQ(filas(tablas()[4], D), enviado);
    // Numbering the items by counting them would have asked for 0001 here.
    EXPECT_EQ(m_sim.server().lastRequest(QStringLiteral("sd_nrec")).value(0),
              (QStringList{"SBT", D, "0003"}));
}

// Every mode downloads the same rows; the modes other than the reprint read the five blocks
// the reprint's header leaves out, and each item request carries the mode.
TEST_P(Recupera, EveryModeDownloadsTheSameDeclaration)
{
    oficializa();
    QMap<QString, QList<QStringList>> enviado;
    for (const Tabla &t : tablas())
        enviado[t.tabla] = filas(t, D);
    for (const char *modo : {"0", "1", "2", "X"}) {
        // A download is refused while the same declaration is local, so the copy of the previous
        // mode has to go before each round.
        borraLocal();
        // The server's count runs on through the whole test, so each mode is measured by the
        // difference.
        const int antes = m_sim.server().requestCount(QStringLiteral("sd_nrec"));
        ASSERT_TRUE(trae(numero, QString::fromLatin1(modo))) << modo;
        for (const Tabla &t : tablas())
            EXPECT_EQ(filas(t, D), enviado[t.tabla]) << modo << " " << t.tabla;
        EXPECT_EQ(m_sim.server().requestCount(QStringLiteral("sd_nrec")) - antes, 4) << modo;
        EXPECT_EQ(m_sim.server().lastRequest(QStringLiteral("or_declaracion")).value(0).value(2),
                  QString::fromLatin1(modo));
    }
}

// A failure anywhere leaves nothing of the download, and the declaration that was local before
// stays as it was.
TEST_P(Recupera, AFailedDownloadLeavesNothingBehind)
{
    oficializa();
    borraLocal();
    // The baseline is counted after the local copy is deleted. Each failed download has to come
    // back to exactly these counts.
    const QStringList vacia = huella();
    SimServer &sim = m_sim.server();
    // The real handlers are kept for two uses: each case alters a real reply, and they are put
    // back when the case is over.
    const SimServer::Handler nrec = sim.handler(QStringLiteral("sd_nrec"));
    const SimServer::Handler cabecera = sim.handler(QStringLiteral("or_declaracion"));
    // Matches the ART request of the second item. By then the header and item 0001 have been
    // downloaded, so a failure here shows that earlier work is undone as well.
    const auto item2 = [](const SimServer::Grid &request) {
        return request.value(0).value(0) == u"ART" && request.value(0).value(2) == u"0002";
    };
    using Cambio = std::function<SimServer::Grid(const SimServer::Grid &, SimServer::Grid)>;
    const struct
    {
        const char *why;
        const char *servicio;
        Cambio cambio; // of the real reply
        QString caja;
    } casos[] = {
        {"the second item refused", "sd_nrec",
         [&](const SimServer::Grid &q, SimServer::Grid r) {
             // Only the second item is refused; every other request gets its real reply. The
             // central system's text is shown unchanged under the service's title.
             return item2(q) ? SimServer::error(QStringLiteral("Ítem bloqueado")) : r;
         },
         QStringLiteral("Ítem bloqueado|Servicio de Reimpresión de Declaraciones")},
        {"an item reply of the status row alone", "sd_nrec",
         [&](const SimServer::Grid &q, SimServer::Grid r) {
             // The status says OK but no record follows, and this is reported with message 17 from
             // the ERR table.
             return item2(q) ? SimServer::Grid{{QStringLiteral("OK")}} : r;
         },
         QStringLiteral("17 - El sistema central no devolvió los datos pedidos.|Servicio de "
                        "Reimpresión de Declaraciones")},
        {"an item block out of order", "sd_nrec",
         [&](const SimServer::Grid &q, SimServer::Grid r) {
             if (item2(q))
                 r[2] = r[4] = {QStringLiteral("CPL")};
             return r;
         },
         QStringLiteral("Error: -9999 (Orden incorrecto de las tablas.)|ZUR - Error")},
        {"a sub-item reply without its closing row", "sd_nrec",
         [&](const SimServer::Grid &q, SimServer::Grid r) {
             if (q.value(0).value(0) == u"SBT" && q.value(0).value(2) == u"0002")
                 r.removeLast();
             return r;
         },
         QStringLiteral("Error: -9999 (La respuesta termina antes de la fila 2.)|ZUR - Error")},
        {"an item count that is no number", "or_declaracion",
         [](const SimServer::Grid &, SimServer::Grid r) {
             // Row 1 holds the item count. A word there makes the conversion raise, and the dialog
             // shows the type mismatch under the service's title.
             r[1] = {QStringLiteral("dos")};
             return r;
         },
         QStringLiteral("No coinciden los tipos|Servicio de Reimpresión de Declaraciones")},
        {"a header block out of order", "or_declaracion",
         [](const SimServer::Grid &, SimServer::Grid r) {
             // In mode 1 the TPR record (row 4) is followed by the LIT block.
             r[5] = r[6] = {QStringLiteral("TRC")};
             return r;
         },
         QStringLiteral("Orden incorrecto de las tablas.|Servicio de Reimpresión de "
                        "Declaraciones")},
        {"a header without its officialization date", "or_declaracion",
         [](const SimServer::Grid &, SimServer::Grid r) {
             // The status stays OK and only the date beside it is emptied, so the refusal comes
             // from the date alone.
             r[0] = {QStringLiteral("OK"), QString()};
             return r;
         },
         QStringLiteral("La respuesta no trae la fecha de oficialización.|Servicio de "
                        "Reimpresión de Declaraciones")},
    };
    for (const auto &c : casos) {
        const QString servicio = QString::fromLatin1(c.servicio);
        const SimServer::Handler real = servicio == u"sd_nrec" ? nrec : cabecera;
        // The lambda holds references to this round's case and real handler, so it must not stay
        // installed past the round; setting the real handler again below sees to that.
        sim.setHandler(servicio, [&](const QString &instancia, const SimServer::Grid &q) {
            return c.cambio(q, real(instancia, q));
        });
        // The expected list has a single entry, so dialogs of the case before have to be cleared.
        m_dialogs->clear();
        EXPECT_FALSE(trae(numero, QStringLiteral("1"))) << c.why;
        EXPECT_EQ(boxes(), QStringList{c.caja}) << c.why;
        EXPECT_EQ(huella(), vacia) << c.why;
        sim.setHandler(servicio, real);
    }

    // An item reply whose status cell is empty but which has rows counts as an answer.
    sim.setHandler(QStringLiteral("sd_nrec"), [&](const QString &i, const SimServer::Grid &q) {
        SimServer::Grid r = nrec(i, q);
        // Here only the text of the status is missing, unlike the case above where the rows are.
        // The download must succeed, so it is the rows that decide whether there was an answer.
        r[0] = {QString()};
        return r;
    });
    m_dialogs->clear();
    EXPECT_TRUE(trae(numero, QStringLiteral("1"))) << boxes().join(u'\n').toStdString();
}

// A declaration that is local already is never touched by a download of the same number, nor
// by a typed number that tries to widen a statement.
TEST_P(Recupera, ALocalDeclarationIsNeverTouched)
{
    oficializa();
    // Gives the local row the official number, so a download of that number meets a declaration
    // that is already here.
    db().Execute(QStringLiteral("UPDATE DDT SET IDDTEXT = ? WHERE IDDT = ?"), {numero, D});
    QMap<QString, QList<QStringList>> local;
    for (const Tabla &t : tablas())
        local[t.tabla] = filas(t, D);
    const QStringList antes = huella();

    // The exact number, a text whose quotes would change a condition if pasted into it, and a
    // 16-character number ending in an apostrophe. Each must be refused with one dialog.
    for (const QString &tecleado :
         {numero, QStringLiteral("24001IC04'OR'1'='1"), numero.left(15) + u'\''}) {
        m_dialogs->clear();
        EXPECT_FALSE(trae(tecleado, QStringLiteral("2"))) << tecleado.toStdString();
        EXPECT_EQ(m_dialogs->messages().size(), 1) << tecleado.toStdString();
        EXPECT_EQ(huella(), antes) << tecleado.toStdString();
        // The row counts would not show a row overwritten in place, so the contents are compared
        // too.
        for (const Tabla &t : tablas())
            EXPECT_EQ(filas(t, D), local[t.tabla]) << t.tabla;
    }
    // The check of a typed number refuses the apostrophe before anything is asked.
    m_dialogs->clear();
    EXPECT_FALSE(Reimpresion::ValidaIddtext(numero.left(15) + u'\''));
}

// A declaration with no items: the header alone, no item request.
TEST_P(Recupera, TheHeaderAloneWhenTheReplyCountsNoItems)
{
    oficializa();
    borraLocal();
    SimServer &sim = m_sim.server();
    const SimServer::Handler real = sim.handler(QStringLiteral("or_declaracion"));
    sim.setHandler(QStringLiteral("or_declaracion"),
                   [&](const QString &i, const SimServer::Grid &q) {
                       SimServer::Grid r = real(i, q);
                       // Only the count is changed; the registered declaration still has its two
                       // items. This shows that the count in row 1 decides how many items are
                       // asked for.
                       r[1] = {QStringLiteral("0")};
                       return r;
                   });
    const int antes = sim.requestCount(QStringLiteral("sd_nrec"));
    ASSERT_TRUE(trae(numero, QStringLiteral("1")));
    EXPECT_EQ(sim.requestCount(QStringLiteral("sd_nrec")), antes);
    EXPECT_EQ(filas(tablas()[0], D).size(), 1);
    EXPECT_EQ(filas(tablas()[4], D).size(), 0);
}

// A declaration the central system holds from before (velna-sim's data) but never received
// from this program, reprinted twice: each download is cleaned up as the reprint does it, and
// the second finds nothing of the first in its way. Its settlement row names the declaration.
TEST_P(Recupera, AHeldDeclarationIsDownloadedAgainAfterItsCleanUp)
{
    const QString tenida = QStringLiteral("24001IC04000101S");
    // Counted while the fixture's own declaration is still local, so the clean-up must remove the
    // downloaded rows and leave those alone.
    const QStringList antes = huella();
    for (int vez = 1; vez <= 2; ++vez) {
        SCOPED_TRACE(vez);
        m_dialogs->clear();
        ASSERT_TRUE(trae(tenida, QStringLiteral("1"))) << boxes().join(u'\n').toStdString();
        EXPECT_EQ(boxes(), QStringList());
        Recordset liq;
        // The join gives a row only if the settlement's ILIQ is the key of the downloaded header,
        // so it checks the link as well as the settlement.
        db().GetRs(QStringLiteral("SELECT L.ILIQ, L.ILIQEXT FROM LIQ L INNER JOIN DDT D ON "
                                  "D.IDDT = L.ILIQ WHERE D.IDDTEXT = ?"),
                   {tenida}, liq);
        EXPECT_FALSE(liq.eof()) << "the settlement row names its declaration";
        // EXPECT together with this guard, not ASSERT, lets the clean-up below run even when the
        // settlement is missing.
        if (!liq.eof()) {
            EXPECT_EQ(liq.value(1).toText(), tenida);
        }
        ASSERT_TRUE(Catalogo::BorraDetallado(tenida, QString()));
        EXPECT_EQ(huella(), antes) << "nothing of the download is left";
    }
}

// A central system whose reply leaves the settlement's key empty: the settlement is still the
// declaration's, so its clean-up takes it and the next download of any declaration finds no
// settlement in its way.
TEST_P(Recupera, ASettlementWithoutItsKeyIsKeptAsTheDeclarations)
{
    const QString tenida = QStringLiteral("24001IC04000101S");
    SimServer &sim = m_sim.server();
    const SimServer::Handler real = sim.handler(QStringLiteral("or_declaracion"));
    sim.setHandler(QStringLiteral("or_declaracion"),
                   [&](const QString &i, const SimServer::Grid &q) {
                       SimServer::Grid r = real(i, q);
                       // Row 0 is the status, row 1 the count, row 2 the header and row 3 the
                       // settlement, whose cell 5 holds its key. The handler stays installed for
                       // both rounds.
                       r[3][5].clear(); // the LIQ row after the header row
                       return r;
                   });
    const QStringList antes = huella();
    for (int vez = 1; vez <= 2; ++vez) {
        SCOPED_TRACE(vez);
        m_dialogs->clear();
        ASSERT_TRUE(trae(tenida, QStringLiteral("1"))) << boxes().join(u'\n').toStdString();
        // Exactly one settlement must hang from the header, although the reply did not say whose
        // it was; the key therefore has to come from the declaration.
        EXPECT_EQ(lista(QStringLiteral("SELECT L.ILIQEXT FROM LIQ L INNER JOIN DDT D ON "
                                       "D.IDDT = L.ILIQ WHERE D.IDDTEXT = ?"),
                        tenida),
                  QStringList{tenida});
        ASSERT_TRUE(Catalogo::BorraDetallado(tenida, QString()));
        EXPECT_EQ(huella(), antes) << "nothing of the download is left";
    }
}

// The declarations velna-sim ships whole come down with what the reprint, the interface files
// and the conversion read of them: the importer or exporter, the amounts, the packages, the
// settlement and its tax lines, every item with its position, duties and sub-items.
TEST_P(Recupera, AHeldDeclarationComesWithItsPartiesItemsAndSettlement)
{
    const struct
    {
        const char *numero, *cuit, *nombre, *fob, *pagar;
        QStringList posiciones;
        // Counts of rows in SBT, BUL, LIT and LQA, in that order. The last covers item 0001 only.
        int subitems, bultos, impuestos, deberes;
    } casos[] = {
        {"24001IC04000101S", "30701234568", "Importadora Ficticia del Sur S.A.", "15230.75",
         "2664.75", {"8471.30.12.000B", "3901.10.00.000C"}, 2, 2, 2, 2},
        {"24001EC01000301N", "30701234568", "Importadora Ficticia del Sur S.A.", "56400",
         "2820", {"4501.10.00.000A"}, 0, 1, 2, 2},
    };
    const QStringList antes = huella();
    for (const auto &c : casos) {
        for (const char *modo : {"1", "2", "X"}) {
            SCOPED_TRACE(std::string(c.numero) + " mode " + modo);
            m_dialogs->clear();
            const QString n = QString::fromLatin1(c.numero);
            ASSERT_TRUE(trae(n, QString::fromLatin1(modo))) << boxes().join(u'\n').toStdString();
            EXPECT_EQ(boxes(), QStringList());
            const QString iddt = texto(QStringLiteral("SELECT IDDT FROM DDT WHERE IDDTEXT = ?"), n);
            // The queries below all use this key, and with an empty one they would fail without
            // showing the cause.
            ASSERT_FALSE(iddt.isEmpty());
            const auto uno = [&](const char *sql) {
                return texto(QString::fromLatin1(sql), iddt);
            };
            EXPECT_EQ(uno("SELECT NDDTIMMIOE FROM DDT WHERE IDDT = ?"), QString::fromLatin1(c.cuit));
            EXPECT_EQ(uno("SELECT LDDTNOMIOE FROM DDT WHERE IDDT = ?"), QString::fromUtf8(c.nombre));
            // Amounts are compared as decimals, since their text has a decimal comma while the
            // expected values are written with a point.
            EXPECT_EQ(decimal(QStringLiteral("SELECT MDDTFOB FROM DDT WHERE IDDT = ?"), iddt),
                      Decimal::parseDot(QString::fromLatin1(c.fob)).value());
            EXPECT_FALSE(uno("SELECT LTPRTRANSP FROM TPR WHERE IDDT = ?").isEmpty());
            EXPECT_EQ(decimal(QStringLiteral("SELECT MLIQ FROM LIQ WHERE ILIQ = ?"), iddt),
                      Decimal::parseDot(QString::fromLatin1(c.pagar)).value());
            // Sorted by item number, so the expected positions are listed in item order and a
            // missing or extra item fails too.
            EXPECT_EQ(lista(QStringLiteral("SELECT IESPNCE FROM ART WHERE IDDT = ? ORDER BY NART"),
                            iddt),
                      c.posiciones);
            EXPECT_EQ(uno("SELECT COUNT(*) FROM SBT WHERE IDDT = ?").toInt(), c.subitems);
            EXPECT_EQ(uno("SELECT COUNT(*) FROM BUL WHERE IDDT = ?").toInt(), c.bultos);
            // The tax lines and the duties are found by ILIQ, like the settlement, and that column
            // holds the same key as IDDT.
            EXPECT_EQ(uno("SELECT COUNT(*) FROM LIT WHERE ILIQ = ?").toInt(), c.impuestos);
            EXPECT_EQ(uno("SELECT COUNT(*) FROM LQA WHERE ILIQ = ? AND NART = '0001'").toInt(),
                      c.deberes);
            // Done inside the loop, because the next mode downloads the same number and a local
            // copy would make it refuse.
            ASSERT_TRUE(Catalogo::BorraDetallado(n, QString()));
            EXPECT_EQ(huella(), antes) << "nothing of the download is left";
        }
    }
}

} // namespace
