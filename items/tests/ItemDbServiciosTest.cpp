/*
 * Runs the item services that go out to the central system against a simulated server owned by the
 * fixture. SetUp routes the services to the simulator; a test then calls a service and compares
 * what it leaves behind: the answer, errText, the rows in SUFVAL and the number of requests the
 * simulator counted. That counter runs on through a whole test, so an expected count includes the
 * calls made earlier in the same test. On entry errText also chooses how a failure is told: with
 * "0" the message number comes back in it, with an empty text a dialog appears.
 */
#include "ItemDb.h"

#include "Globals.h"
#include "Quelob.h"
#include "SimFixture.h"
#include "ValidaFixture.h"
#include "ZelError.h"
#include "ZelSrv.h"
#include "frmDescrip.h"
#include "MensajeSrv.h"

#include <QDate>

namespace {

// The item services that reach the central system: a velna-sim of the test's own.
class ItemDbServicios : public ValidaFixture
{
protected:
    void SetUp() override
    {
        ValidaFixture::SetUp();
        // A skip or a fatal failure in the base returns here like a success, so it is asked for
        // explicitly; the lines below need a base that is ready.
        if (IsSkipped() || HasFatalFailure())
            return;
        mensajes({15, 16, 59, 2042, 2100});
        // Set before the routing, which registers the services under this same host name.
        Constantes::gMainHost = QStringLiteral("NODOT");
        m_sim.routeServices(db(), Constantes::gMainHost);
    }

    // Running total for the current test: after three calls that reach the server it gives 3, not
    // 1.
    int pedidos(const char *servicio)
    {
        return m_sim.server().requestCount(QString::fromLatin1(servicio));
    }

    // SUFVAL as stored: "ZUR:SUFVAL=DESCRIP" in NRO_SUF order.
    QStringList sufval()
    {
        Recordset rs;
        QStringList filas;
        if (db().GetRs(QStringLiteral("SELECT ZUR, SUFVAL, DESCRIP FROM SUFVAL ORDER BY NRO_SUF"),
                       rs)) {
            for (; !rs.eof(); rs.moveNext())
                filas.append(rs.value(0).toText() + u':' + rs.value(1).toText() + u'=' +
                             rs.value(2).toText());
        }
        return filas;
    }

    // A fixture member, so each test gets a new simulator and its counts start at zero.
    SimFixture m_sim;
};
ZEL_DB_TEST_SUITE(ItemDbServicios);

// The simulator answers this key with six rows in four groups: QB and QC with numbered options, AD
// and ZE without.
const QString Grupos = QStringLiteral("7777.10.20.300Q");

TEST_P(ItemDbServicios, SufvalHoldsOnePositionLoadedOnce)
{
    QString errText;
    ASSERT_TRUE(ItemDb::ActualizaSUFVAL(Grupos, errText));
    QStringList grupos;
    // The expected order is that of NRO_SUF (QB, AD, QC, ZE), not the alphabet.
    for (const char *fila : {":QB01=Marca reconocida", ":QB02=Marca genérica",
                             ":AD=Color predominante", ":QC01=Nuevo", ":QC02=Usado",
                             ":ZE=Cantidad de piezas del juego"})
        grupos.append(Grupos + QString::fromUtf8(fila));
    EXPECT_EQ(sufval(), grupos);
    // Row 0 of the request carries the key in cell 0 and the date as year, month, day in cell 1.
    const SimServer::Grid pedido = m_sim.server().lastRequest(QStringLiteral("sg_sufval"));
    EXPECT_EQ(pedido.value(0).value(0), Grupos);
    EXPECT_EQ(pedido.value(0).value(1), QStringLiteral("20260315"));

    // The same key again: no call. The key is compared exactly as the caller wrote it.
    ASSERT_TRUE(ItemDb::ActualizaSUFVAL(Grupos, errText));
    EXPECT_EQ(pedidos("sg_sufval"), 1);
    // The small q makes it another key: a second request goes out, and the table holds six rows
    // under the new key instead of twelve.
    ASSERT_TRUE(ItemDb::ActualizaSUFVAL(QStringLiteral("7777.10.20.300q"), errText));
    EXPECT_EQ(pedidos("sg_sufval"), 2);
    EXPECT_EQ(sufval().size(), 6);
    EXPECT_TRUE(sufval().first().startsWith(QStringLiteral("7777.10.20.300q:")));

    // Another position replaces every row.
    ASSERT_TRUE(ItemDb::ActualizaSUFVAL(QStringLiteral("2345.10.00.0100"), errText));
    EXPECT_EQ(sufval(), QStringList{QStringLiteral("2345.10.00.0100:CC=Variedad")});
    EXPECT_EQ(errText, QString());
}

// An answer without suffixes still clears the rows of the key before it, but leaves none of its
// own, so the same key is asked for again. One request for Grupos and two for the empty position
// make 3.
TEST_P(ItemDbServicios, SufvalWithoutSuffixesIsAskedAgain)
{
    QString errText;
    const QString sinSufijos = QStringLiteral("1234.56.78.9002");
    ASSERT_TRUE(ItemDb::ActualizaSUFVAL(Grupos, errText));
    ASSERT_TRUE(ItemDb::ActualizaSUFVAL(sinSufijos, errText));
    EXPECT_TRUE(sufval().isEmpty());
    ASSERT_TRUE(ItemDb::ActualizaSUFVAL(sinSufijos, errText));
    EXPECT_EQ(pedidos("sg_sufval"), 3);
}

// A reload empties the table before it asks: a failed call leaves it empty, and the position
// that was there is asked for again.
TEST_P(ItemDbServicios, FailedReloadLeavesTheTableEmpty)
{
    QString errText;
    ASSERT_TRUE(ItemDb::ActualizaSUFVAL(Grupos, errText));
    const QStringList antes = sufval();
    ASSERT_EQ(antes.size(), 6);

    errText = QStringLiteral("0");
    // The server refuses this key, which gives message 15; a server that can't be reached gives 16
    // at the end of the test.
    EXPECT_FALSE(ItemDb::ActualizaSUFVAL(QStringLiteral("9999.99.99.999"), errText));
    EXPECT_EQ(errText, QStringLiteral("15"));
    EXPECT_EQ(sufval(), QStringList());

    errText = QStringLiteral("0");
    ASSERT_TRUE(ItemDb::ActualizaSUFVAL(Grupos, errText));
    // The first load, the failed one and this reload: Grupos was asked for again although it had
    // been loaded before.
    EXPECT_EQ(pedidos("sg_sufval"), 3);
    EXPECT_EQ(sufval(), antes);

    // With an empty errText the same refusal is shown as a dialog, titled with message 2100, and
    // the table is emptied just the same.
    errText.clear();
    EXPECT_FALSE(ItemDb::ActualizaSUFVAL(QStringLiteral("9999.99.99.999"), errText));
    ASSERT_EQ(m_dialogs->messages().size(), 1);
    EXPECT_EQ(m_dialogs->messages()[0].title, mensaje(2100));
    EXPECT_EQ(sufval(), QStringList());
    m_dialogs->clear();

    // Filled again first, so that the empty table checked at the end is the work of the failed
    // call.
    ASSERT_TRUE(ItemDb::ActualizaSUFVAL(Grupos, errText));
    m_sim.stop();
    errText = QStringLiteral("0");
    EXPECT_FALSE(ItemDb::ActualizaSUFVAL(QStringLiteral("2345.10.00.0100"), errText));
    EXPECT_EQ(errText, QStringLiteral("16"));
    EXPECT_EQ(sufval(), QStringList());
}

TEST_P(ItemDbServicios, CheckSuf0000GivesTheItemsSuffixText)
{
    QString errText = QStringLiteral("0");
    QString sufijos = QStringLiteral("QB01-AD(ROJO)-QC00-ZE(12)-");
    // With false the text is cleared and the answer is true, without a request for the suffixes.
    EXPECT_TRUE(ItemDb::CheckSuf0000(Grupos, sufijos, false, errText));
    EXPECT_EQ(sufijos, QString());
    EXPECT_EQ(pedidos("sg_sufval"), 0);

    // Written again because the call before emptied the variable it was given by reference.
    sufijos = QStringLiteral("QB01-AD(ROJO)-QC00-ZE(12)-");
    EXPECT_TRUE(ItemDb::CheckSuf0000(Grupos, sufijos, true, errText));
    EXPECT_FALSE(sufijos.isEmpty());
    EXPECT_TRUE(sufijos.contains(QStringLiteral("AD(ROJO)"))) << sufijos.toStdString();

    // A group left without answer is refused, and the text is gone.
    sufijos = QStringLiteral("QB01-");
    errText = QStringLiteral("0");
    try {
        ItemDb::CheckSuf0000(Grupos, sufijos, true, errText);
        // Not FAIL, which would leave the test before the last check on sufijos.
        ADD_FAILURE() << "a suffix text without every group was accepted";
    } catch (const ZelError &e) {
        EXPECT_EQ(e.number(), -9999);
        EXPECT_EQ(e.source(), QStringLiteral("InitSufObj - ItemDB.CheckSuf0000"));
        EXPECT_EQ(e.description(), errText);
        EXPECT_NE(errText, QStringLiteral("0"));
    }
    EXPECT_EQ(sufijos, QString());
}

TEST_P(ItemDbServicios, DescriptionOfAPosition)
{
    const struct
    {
        const char *caso;
        const char *posicion;
        bool encontrada;
        const char *inicio;
        const char *errText;
    } cases[] = {
        {"in several blocks", "7777.10.20.300", true, "Artefactos imaginarios de hierro", "0"},
        {"one line", "1234.56.78.9001", true, "Artefactos de prueba, de metal común", "0"},
        {"without description", "6109.10.00.100", false, "", "2042"},
        {"unknown", "9999.99.99.999", false, "", "2042"},
    };
    for (const auto &c : cases) {
        QString descripcion;
        QString errText = QStringLiteral("0");
        // The date goes in as day, month, year here, unlike the 20260315 of the sg_sufval and
        // sd_zur requests.
        EXPECT_EQ(ItemDb::ObtieneDescPosicion(QString::fromLatin1(c.posicion),
                                              QStringLiteral("15032026"), descripcion, errText,
                                              false),
                  c.encontrada)
            << c.caso;
        EXPECT_EQ(errText, QLatin1String(c.encontrada ? "0" : c.errText)) << c.caso;
        if (c.encontrada)
            EXPECT_TRUE(descripcion.startsWith(QString::fromUtf8(c.inicio))) << c.caso;
        else
            EXPECT_EQ(descripcion, QString()) << c.caso;
    }
    QString descripcion;
    QString errText;
    ASSERT_TRUE(ItemDb::ObtieneDescPosicion(QStringLiteral("7777.10.20.300"),
                                            QStringLiteral("15032026"), descripcion, errText,
                                            true));
    // The blocks join without a seam: the central system cuts inside words.
    EXPECT_TRUE(descripcion.contains(QStringLiteral("excepto los de uso industrial.\nSe incluyen")));
    EXPECT_GT(descripcion.size(), 500);
}

// The nomenclature's description of a key (sd_zur) as the descriptions viewer shows it.
TEST_P(ItemDbServicios, NomenclatureDescriptionInTheViewer)
{
    // The viewer's text uses \r\n where ObtieneDescPosicion gives \n. The position 6109.10.00.100,
    // which ends in message 2042 there, is answered here with "No posee".
    const struct
    {
        const char *clave;
        bool respondida;
        const char *contiene;
    } cases[] = {
        {"7777.10.20.300", true, "excepto los de uso industrial.\r\nSe incluyen en"},
        {"7777.10", true, "Artefactos imaginarios de hierro o acero para usos domésticos."},
        {"6109.10.00.100", true, "\tNo posee\r\n"},
        {"9999.99", false, ""},
    };
    for (const auto &c : cases) {
        // A new message per case: the request goes in through cells (0,0) and (0,1), and InitDesc
        // later reads the answer through the same pointer.
        auto msg = std::make_unique<MensajeSrv>();
        msg->PoneCelda(0, 0, QString::fromLatin1(c.clave));
        msg->PoneCelda(0, 1, QStringLiteral("20260315"));
        QString errText = QStringLiteral("0");
        ASSERT_EQ(ZelSrv::EjecutaServicio(QStringLiteral("sd_zur"), msg, 2100, 15, errText),
                  c.respondida)
            << c.clave;
        if (!c.respondida) {
            EXPECT_EQ(errText, QStringLiteral("15"));
            // A refused key has no answer to show, so no viewer is built for it.
            continue;
        }
        frmDescrip window;
        EXPECT_TRUE(window.InitDesc(*msg)) << c.clave;
        EXPECT_TRUE(window.Text().contains(QString::fromUtf8(c.contiene))) << c.clave;
    }
    // The last case is the refused one: its key did reach the server. A case added after it
    // changes this expectation.
    EXPECT_EQ(m_sim.server().lastRequest(QStringLiteral("sd_zur")).value(0).value(0),
              QStringLiteral("9999.99"));
}

} // namespace
