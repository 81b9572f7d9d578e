/*
 * Checks the free-zone rules first as plain functions and then through the windows. The position
 * and reply-status cases need no fixture; the others run on ZonaFrancaTest, with its reference
 * tables and scripted dialogs. Most are tables of cases walked by one loop, where the case's
 * description is printed on failure. The last test opens the real modal windows and measures their
 * layout before closing them.
 */
#include "ZonaFrancaFixture.h"

#include "CDataBase.h"
#include "Globals.h"
#include "MensajeSrv.h"
#include "Value.h"
#include "ModalWatch.h"
#include "ZonaFranca.h"
#include "ZonaFrancaVentanas.h"

#include <QDate>
#include <QGroupBox>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The position check letter: format, length and letter, each refusal with 2041.
TEST(VerifPosicion, FormatLengthAndCheckLetter)
{
    // A full position has 15 characters: 14 of digits and points, as in "8471.30.12.100", and then
    // the letter. Each refused case departs from that in one respect, so a failure points to the
    // check that broke.
    const struct
    {
        const char *posicion;
        bool valida;
        const char *caso;
    } casos[] = {
        {"8471.30.12.100G", true, "a position with its letter"},
        {"4501.10.00.000A", true, "another one"},
        {"8471.30.12.100H", false, "a wrong letter"},
        {"8471.30.12.100g", false, "the letter in lower case"},
        {"8471.30.12.100", false, "14 characters: no letter"},
        {"8471.30.12.100XG", true, "16 characters: a 15th that is no digit counts nothing"},
        {"8471.30.12.100XGA", false, "17 characters"},
        {"8471.30.12.1001", false, "a digit where the letter goes"},
        {"8471-30.12.100G", false, "a dash for the first point"},
        {"847A.30.12.100G", false, "a letter among the digits"},
        {"", false, "nothing"},
    };
    for (const auto &c : casos) {
        // Starts at a value that is neither result, so the test also proves that an accepted
        // position writes 0 instead of leaving the variable untouched.
        int mensaje = -1;
        EXPECT_EQ(ZonaFranca::VerifPosicion(QLatin1String(c.posicion), mensaje), c.valida)
            << c.caso;
        EXPECT_EQ(mensaje, c.valida ? 0 : 2041) << c.caso;
    }
}

// The free-zone number against velna-sim's destination types, by mode: the first failing step
// gives its message and the customs office is compared last.
TEST_P(ZonaFrancaTest, DeclarationNumberChecksByMode)
{
    // A number such as 26001ZFI1000001P reads as 26, office 001, type ZFI1, 000001 and the letter
    // P. The office is the fixture's gAduana, so 26073 stands for another one. The cases fix the
    // order of the checks: 26073IC04000001F in mode 2 fails on both type and office, and must say
    // 9120 and not 610. Changing that order changes which message the broker sees.
    const struct
    {
        const char *numero;
        qint16 modo;
        int mensaje; // 0: accepted
        const char *caso;
    } casos[] = {
        {"26001ZFI1000001P", 1, 0, "an entry into the free zone, for presentation"},
        {"26001ZFI1000001P", 2, 0, "the same for the history"},
        {"26001ZFI1000001p", 1, 402, "the right letter in lower case"},
        {"26001ZFI1000001Q", 1, 402, "a wrong letter"},
        {"26001ZFI1000001", 1, 402, "no letter"},
        {"26001ZZZZ000001B", 1, 401, "a destination type that does not exist"},
        {"26001EC03000001Y", 1, 9132, "a free-zone type of another option"},
        {"26001EC03000001Y", 2, 9120, "the same for the history"},
        {"26001ZFE1000001L", 1, 9132, "the first free-zone type: history only"},
        {"26001ZFE1000001L", 2, 0, "the first free-zone type in the history"},
        {"26001IC04000001T", 2, 9120, "not a free-zone regime"},
        {"26001IC04000001T", 3, 0, "another mode checks no free-zone type"},
        {"26073ZFI1000001B", 1, 610, "another customs office, told last"},
        {"26073IC04000001F", 2, 9120, "another office, not a free-zone regime: the type first"},
        {"26073ZFE1000001U", 1, 9132, "another office, the first free-zone type: the type first"},
    };
    for (const auto &c : casos) {
        // The dialogs pile up over the whole test; without clearing them, the count of one below
        // would include earlier cases.
        m_dialogs->clear();
        EXPECT_EQ(ZonaFranca::ValidaDestinacionZF(QLatin1String(c.numero), c.modo), c.mensaje == 0)
            << c.caso;
        const QStringList vistos = mensajes();
        if (c.mensaje == 0) {
            EXPECT_TRUE(vistos.isEmpty()) << c.caso;
        } else {
            ASSERT_EQ(vistos.size(), 1) << c.caso;
            // Each entry is "title|text", so only its end is compared and the title is left open.
            EXPECT_TRUE(vistos[0].endsWith(mensaje(c.mensaje)))
                << c.caso << ": " << vistos[0].toStdString();
        }
    }
}

// The descriptions with their validity bounds; codes go to the database as values, so a quote
// in a code from a reply is only a code that does not exist.
TEST_P(ZonaFrancaTest, DescriptionsValidAtTheOperationDate)
{
    // Both rows added here begin today, which is also the operation date, to test the lower bound
    // exactly. The two lookups differ there: the unit is already found on its first day, while the
    // deposit is not. Making the two comparisons alike would break one of the expectations.
    const QDate hoy = QDate::currentDate();
    db().Execute(QStringLiteral("INSERT INTO UMM (CUMMUNTMSR, DUMMEFF, DUMMFIN, LUMMABR) "
                                "VALUES ('99', ?, ?, 'NUEVA')"),
                 {Value(hoy), Value(QDate(3000, 1, 1))});
    db().Execute(QStringLiteral("INSERT INTO MAG (CMAGCODBUR, CMAG, DMAGEFF, DMAGFIN, LMAG) "
                                "VALUES ('001', 'ZF09', ?, ?, 'Zona Franca Nueva')"),
                 {Value(hoy), Value(QDate(3000, 1, 1))});
    const QString operacion = db().OperDate();
    auto deposito = [&](const QString &codigo, const QString &aduana) {
        // The lookup takes the date by reference and may rewrite it, so each call gets its own
        // copy; the same holds for the lambda below.
        QString fecha = operacion;
        return ZonaFranca::DescDepositoAduana(codigo, fecha, aduana);
    };
    auto destino = [&](const QString &tipo) {
        QString fecha = operacion;
        return ZonaFranca::DescDestinacion(tipo, fecha);
    };
    EXPECT_EQ(ZonaFranca::DescUnidad(QStringLiteral("07")), u"UN");
    EXPECT_EQ(ZonaFranca::DescUnidad(QStringLiteral("99")), u"NUEVA") << "valid from today";
    EXPECT_EQ(ZonaFranca::DescUnidad(QString()), QString());
    // Put into the SQL as text, this code would match every row and return some description;
    // passed as a value, it matches none.
    EXPECT_EQ(ZonaFranca::DescUnidad(QStringLiteral("07' OR '1'='1")), QString());
    EXPECT_EQ(ZonaFranca::DescCondicionVenta(QStringLiteral("FOB")), u"Franco a bordo");
    EXPECT_EQ(ZonaFranca::DescCondicionVenta(QStringLiteral("XXX")), QString());
    EXPECT_EQ(deposito(QStringLiteral("ZF01"), QStringLiteral("001")),
              u"Zona Franca Ficticia Norte");
    EXPECT_EQ(deposito(QStringLiteral("7301"), QStringLiteral("001")), QString())
        << "a deposit of another office";
    EXPECT_EQ(deposito(QStringLiteral("ZF09"), QStringLiteral("001")), QString())
        << "a deposit valid only from today";
    EXPECT_EQ(deposito(QString(), QStringLiteral("001")), QString());
    EXPECT_EQ(destino(QStringLiteral("ZFI1")), u"Ingreso a zona franca");
    EXPECT_EQ(destino(QStringLiteral("ZZZZ")), QString());
    // This one is a named variable on purpose: after the call it must hold the rewritten date,
    // equal to the operation date in its usual form.
    QString compacta = hoy.toString(QStringLiteral("yyyyMMdd"));
    EXPECT_EQ(ZonaFranca::DescDestinacion(QStringLiteral("ZFI1"), compacta),
              u"Ingreso a zona franca");
    EXPECT_EQ(compacta, operacion) << "a date yyyymmdd is rewritten as dd/mm/yyyy";
}

// A reply refuses with an empty, "!OK" or "ERR" status, and says the central system's text.
TEST(RespuestaRechazada, StatusOfTheReply)
{
    const struct
    {
        const char *estado;
        const char *texto;
        bool rechazada;
    } casos[] = {
        {"OK", "", false},           {"SI", "", false},        {"ERR", "No existe", true},
        {"!OK", "Mal pedido", true}, {"", "Sin estado", true},
    };
    for (const auto &c : casos) {
        MensajeSrv msg;
        // Row 0 is the status row: the status in cell 0 and the central system's text in cell 1.
        // The text is compared only for refusals, since an accepted reply promises nothing about
        // it.
        msg.PoneCelda(0, 0, QLatin1String(c.estado));
        msg.PoneCelda(0, 1, QString::fromUtf8(c.texto));
        QString texto;
        EXPECT_EQ(ZonaFranca::RespuestaRechazada(msg, texto), c.rechazada) << c.estado;
        if (c.rechazada) {
            EXPECT_EQ(texto, QString::fromUtf8(c.texto));
        }
    }
    // Here cell 1 is never set, so the text has to come from RespuestaRechazada() itself.
    MensajeSrv mudo;
    mudo.PoneCelda(0, 0, QStringLiteral("!OK"));
    QString texto;
    EXPECT_TRUE(ZonaFranca::RespuestaRechazada(mudo, texto));
    EXPECT_FALSE(texto.isEmpty()) << "a refusal without a text still says something";
}

// Each window opens with its data or result frames hidden: the frame where the broker types stays
// at the top, its rows together, instead of growing into the room the hidden frames leave.
TEST_P(ZonaFrancaTest, EntryFramesStayAtTheTopWhileTheRestIsHidden)
{
    // Each case opens a window through its public function and names the window and the frame
    // where the typing is done. The goods window appears twice because it is opened with two
    // kinds, and the frame must hold its place in both.
    const struct
    {
        std::function<void()> abre;
        const char *ventana;
        const char *marco;
    } casos[] = {
        {[] { ZonaFranca::MuestraPreDdt(); }, "frmPreDdt", "SFgeneral"},
        {[] { ZonaFranca::MuestraAnuDdt(); }, "frmAnuDdt", "fraSFgeneral"},
        {[] { ZonaFranca::MuestraHistorico(); }, "frmHistorico", "fraSFcri"},
        {[] { ZonaFranca::MuestraMercaderia(QStringLiteral("CON1")); }, "frmMercaderia",
         "adSFcri"},
        {[] { ZonaFranca::MuestraMercaderia(QStringLiteral("CON2")); }, "frmMercaderia",
         "adSFcri"},
    };
    for (const auto &c : casos) {
        bool visto = false;
        // Has to exist before the window opens: the call below blocks while the modal window is
        // up, so the checks and the closing key run from the watch.
        const ModalWatch watch(
            [&](QWidget *w) { return w->objectName() == QLatin1String(c.ventana); },
            [&](QWidget *w) {
                // Without this flag, a window that never appeared would run no check and the case
                // would pass.
                visto = true;
                const auto *marco = w->findChild<QGroupBox *>(QLatin1String(c.marco));
                ASSERT_TRUE(marco) << c.ventana;
                // A height within the size hint shows that the frame did not stretch. The next
                // check, a top edge less than one frame height down, shows that it was not pushed
                // towards the middle. In frmPreDdt the stretch above the buttons takes up the
                // spare room.
                EXPECT_LE(marco->height(), marco->sizeHint().height()) << c.ventana;
                EXPECT_LT(marco->geometry().top(), marco->sizeHint().height()) << c.ventana;
                // Escape closes the window, which lets the blocked call return and the loop go on.
                QTest::keyClick(w, Qt::Key_Escape);
            },
            ModalWatch::Options{});
        c.abre();
        EXPECT_TRUE(visto) << c.ventana;
    }
}

// TEST_P cases run only for a suite that has been instantiated with parameters; the two plain TEST
// cases do not depend on this line.
ZEL_DB_TEST_SUITE(ZonaFrancaTest);

} // namespace
