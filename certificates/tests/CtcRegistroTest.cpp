#include "CtcDb.h"
#include "CtcFixture.h"
#include "FConCtc.h"
#include "MensajeSrv.h"
#include "Registry.h"
#include "RegistryCounters.h"
#include "UnPedidoLento.h"
#include "WhenModal.h"
#include "ZelError.h"
#include "frmCtc.h"

#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QTreeWidget>

#include <optional>

namespace {

struct Linea
{
    const char *posicion, *unidad, *cantidad, *merma, *residuo;
};

const Linea A{"3901.10.00", "01", "2,5", "1", "0,5"};
const Linea B{"7318.15.00", "07", "8", "0", "1"};
const Linea C{"7318.15.00", "01", "1234,5", "0", "0"};

QStringList textosLista(const QTreeWidget *lista)
{
    QStringList t;
    for (int i = 0; i < lista->topLevelItemCount(); ++i)
        t << lista->topLevelItem(i)->text(0) + u'/' + lista->topLevelItem(i)->text(1);
    return t;
}

class CtcRegistroTest : public CtcFixture
{
protected:
    void cabecera(frmCtc &f)
    {
        tecleaCampo(f.AcCuit, QStringLiteral("30701234568"));
        tecleaCampo(f.AcIespnce, QStringLiteral("8471.30.12"));
        tecleaCampo(f.AcKcetiunivta, QStringLiteral("07"));
        tecleaCampo(f.AcKQetiunivta, QStringLiteral("100"));
        tecleaCampo(f.AcClaseCert, QStringLiteral("TYC"));
    }

    void inserta(frmCtc &f, const Linea &l)
    {
        tecleaCampo(f.AcKciimncm, QString::fromLatin1(l.posicion));
        tecleaCampo(f.AcKciimumm, QString::fromLatin1(l.unidad));
        tecleaCampo(f.AcKQiimumm, QString::fromLatin1(l.cantidad));
        tecleaCampo(f.AcKniimmerma, QString::fromLatin1(l.merma));
        tecleaCampo(f.AcKniimresid, QString::fromLatin1(l.residuo));
        pulsa(f.BIns);
    }

    // Opens the form in the mode, runs `act` on it while it is up; true when it closed itself.
    bool conForm(int modo, const std::function<void(frmCtc &)> &act)
    {
        bool cerrado = true;
        {
            const WhenModalOf<frmCtc> modal([&](frmCtc &f) {
                act(f);
                cerrado = !f.isVisible();
                if (!cerrado)
                    pulsa(f.BSalir);
            });
            frmCtc form;
            form.InitForm(modo);
            EXPECT_TRUE(modal.fired());
        }
        return cerrado;
    }

    QStringList keti()
    {
        QStringList out;
        for (const QString &f :
             filas(QStringLiteral("SELECT KIETI, KCETIAGR FROM KETI ORDER BY KIETI")))
            out << f;
        return out;
    }
    // The lines as "number|order|position|unit|quantity", the quantity as the list shows it.
    QStringList kiim()
    {
        Recordset rs;
        QStringList out;
        if (!db().GetRs(QStringLiteral("SELECT KIETI, KNIIMORDEN, KCIIMNCM, KCIIMUMM, KQIIMUMM "
                                       "FROM KIIM ORDER BY KIETI, KNIIMORDEN"),
                        rs))
            return out;
        for (; !rs.eof(); rs.moveNext())
            out << QStringLiteral("%1|%2|%3|%4|%5")
                       .arg(rs.value(0).toInt())
                       .arg(rs.value(1).toInt())
                       .arg(rs.value(2).toText(), rs.value(3).toText(),
                            rs.value(4).toDecimal().format(2));
        return out;
    }
    void guardaAjeno(int numero, const QString &declarante)
    {
        CtcDb::Certificado c;
        c.kieti = numero;
        c.agr = declarante;
        c.impexp = QStringLiteral("30701234568");
        c.ncm = QStringLiteral("8471.30.12");
        c.clase = QStringLiteral("TYC");
        c.univta = QStringLiteral("07");
        c.qunivta = Decimal(5);
        CtcDb::GrabaCertificado(c, {{0, QStringLiteral("3901.10.00"), QStringLiteral("01"),
                                     Decimal(1), Decimal(), Decimal()}});
    }
};
ZEL_DB_TEST_SUITE(CtcRegistroTest);

// The provisional numbers: the counter moves on by one, starts again at 1 after 999999 and
// passes over every number a stored certificate holds, whoever owns it.
TEST_P(CtcRegistroTest, ProvisionalNumbers)
{
    const struct
    {
        const char *caso;
        const char *contador; // nullptr: no row yet
        QList<int> ocupados;
        int esperado;
    } casos[] = {
        {"first draw", nullptr, {}, 1},
        {"next", "41", {}, 42},
        {"wraps", "999999", {}, 1},
        {"wraps past a held number", "999999", {1}, 2},
        {"skips own and another's", "5", {6, 7}, 8},
        {"first draw over a held 1", nullptr, {1, 2}, 3},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        exec(QStringLiteral("DELETE FROM KIIM"));
        exec(QStringLiteral("DELETE FROM KETI"));
        exec(QStringLiteral("DELETE FROM PRM WHERE CPRMPARAM = 'NroCtc'"));
        if (c.contador)
            exec(QStringLiteral("INSERT INTO PRM (CPRMPARAM, CPRMVAL) VALUES ('NroCtc', ?)"),
                 {QString::fromLatin1(c.contador)});
        for (int n : c.ocupados)
            guardaAjeno(n, n % 2 ? QStringLiteral("20123456786") : Inicio::gCuit);
        EXPECT_EQ(Registry::RegGetNroCtc(), c.esperado);
        EXPECT_EQ(filas(QStringLiteral("SELECT CPRMVAL FROM PRM WHERE CPRMPARAM = 'NroCtc'")),
                  QStringList{QString::number(c.esperado)});
    }
}

// Storing replaces only the declarant's own certificate, in one transaction: another
// declarant's number is refused untouched, and a store that fails keeps the earlier rows.
TEST_P(CtcRegistroTest, StoreKeepsOtherDeclarantsAndFailsWhole)
{
    guardaAjeno(7, QStringLiteral("20123456786"));
    guardaAjeno(8, Inicio::gCuit);
    CtcDb::Certificado mio;
    ASSERT_TRUE(CtcDb::LeeCertificado(8, Inicio::gCuit, mio));
    EXPECT_FALSE(CtcDb::LeeCertificado(7, Inicio::gCuit, mio));

    mio.kieti = 7;
    try {
        CtcDb::GrabaCertificado(mio, {});
        ADD_FAILURE() << "stored over another declarant's number";
    } catch (const ZelError &e) {
        EXPECT_EQ(e.number(), -9999);
    }
    CtcDb::BorraCertificado(7, Inicio::gCuit);
    EXPECT_EQ(keti(), (QStringList{"7|20123456786", "8|20314567898"}));

    // The lines cannot be written: the certificate as it was stays.
    exec(QStringLiteral("ALTER TABLE KIIM RENAME TO KIIM_FUERA"));
    mio.kieti = 8;
    mio.ncm = QStringLiteral("7777.10.20");
    EXPECT_ANY_THROW(CtcDb::GrabaCertificado(mio, {{0, QStringLiteral("3901.10.00"),
                                                    QStringLiteral("01"), Decimal(1), Decimal(),
                                                    Decimal()}}));
    exec(QStringLiteral("ALTER TABLE KIIM_FUERA RENAME TO KIIM"));
    EXPECT_EQ(filas(QStringLiteral("SELECT KCETINCM FROM KETI WHERE KIETI = 8")),
              QStringList{"8471.30.12"});
    EXPECT_EQ(kiim(), (QStringList{"7|1|3901.10.00|01|1,00", "8|1|3901.10.00|01|1,00"}));
}

// A certificate with two inputs typed in and registered: the identifier the central system
// gives is shown, the local rows go, and the declarant's query lists it.
TEST_P(CtcRegistroTest, RegistersTypedCertificate)
{
    EXPECT_TRUE(conForm(0, [&](frmCtc &f) {
        EXPECT_EQ(f.AcKieti->text(), u"1");
        EXPECT_EQ(f.AcKieti->typeUse(), Entrel::UseShown);
        EXPECT_FALSE(f.FKiim->isEnabled());
        // The input list's columns at least as wide as the form sets them (1400 and 1600 twips).
        for (const auto &[columna, twips] :
             {std::pair{0, 1400}, {1, 1400}, {2, 1600}, {3, 1600}, {4, 1600}})
            EXPECT_GE(f.LVIns->columnWidth(columna), twips / 15) << columna;
        cabecera(f);
        EXPECT_EQ(f.LaDescCuit->text(), u"Importadora Ficticia del Sur S.A.");
        EXPECT_TRUE(f.FKiim->isEnabled());
        EXPECT_FALSE(f.BReg->isEnabled());
        inserta(f, A);
        inserta(f, B);
        EXPECT_EQ(textosLista(f.LVIns), (QStringList{"7318.15.00/07", "3901.10.00/01"}));
        EXPECT_TRUE(cajas().isEmpty());
        pulsa(f.BReg);
    }));
    EXPECT_EQ(cajas(), QStringList{QStringLiteral("ZUR|Identificador del Certificado : "
                                                  "CTC00000100001")});
    EXPECT_EQ(m_sim.server().lastRequest(QStringLiteral("sd_regctc")),
              (SimServer::Grid{{"20314567898", "30701234568", "8471.30.12", "TYC", "07", "100.00",
                                "", ""},
                               {"7318.15.00", "07", "8.00", "0.00", "1.00"},
                               {"3901.10.00", "01", "2.50", "1.00", "0.50"}}));
    EXPECT_TRUE(keti().isEmpty());
    EXPECT_TRUE(kiim().isEmpty());

    FConCtc consulta;
    consulta.show();
    consulta.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&consulta));
    tecleaCampo(consulta.AcIctc, QStringLiteral("CTC00000100001"));
    pulsa(consulta.cmdCons);
    ASSERT_EQ(consulta.LVIns->topLevelItemCount(), 1);
    EXPECT_EQ(consulta.LVIns->topLevelItem(0)->text(0), u"CTC00000100001");
    EXPECT_EQ(consulta.LVIns->topLevelItem(0)->text(4), u"30701234568");
}

// Lines entered A, B, C are shown C, B, A, stored with the order 1, 2, 3 from the top and sent
// in that order; a refused registration keeps them stored under the number.
TEST_P(CtcRegistroTest, LinesKeepTheListOrder)
{
    m_sim.server().setHandler(QStringLiteral("sd_regctc"),
                              [](const QString &, const SimServer::Grid &) {
                                  return SimServer::Grid{{"!OK", "Certificado rechazado"}};
                              });
    EXPECT_FALSE(conForm(0, [&](frmCtc &f) {
        cabecera(f);
        for (const Linea &l : {A, B, C})
            inserta(f, l);
        pulsa(f.BReg);
    }));
    EXPECT_EQ(cajas(), QStringList{"Servicio de registracion del certificado|Certificado rechazado"});
    EXPECT_EQ(kiim(), (QStringList{"1|1|7318.15.00|01|1.234,50", "1|2|7318.15.00|07|8,00",
                                   "1|3|3901.10.00|01|2,50"}));
    const SimServer::Grid enviado = m_sim.server().lastRequest(QStringLiteral("sd_regctc"));
    ASSERT_EQ(enviado.size(), 4);
    EXPECT_EQ(enviado[1], (QStringList{"7318.15.00", "01", "1234.50", "0.00", "0.00"}));
    EXPECT_EQ(enviado[3][0], u"3901.10.00");

    // Opened again to change it, the lines come back by their stored order.
    EXPECT_FALSE(conForm(1, [&](frmCtc &f) {
        tecleaCampo(f.AcKieti, QStringLiteral("1"));
        EXPECT_EQ(textosLista(f.LVIns),
                  (QStringList{"3901.10.00/01", "7318.15.00/07", "7318.15.00/01"}));
        EXPECT_TRUE(f.BReg->isEnabled());
        EXPECT_TRUE(f.BDel->isEnabled());
    }));
}

// "Registrar" needs lines: without any nothing is stored or sent.
TEST_P(CtcRegistroTest, RegistrationNeedsLines)
{
    EXPECT_FALSE(conForm(0, [&](frmCtc &f) {
        cabecera(f);
        f.BReg->setEnabled(true);
        pulsa(f.BReg);
    }));
    EXPECT_EQ(cajas(), QStringList{"ZUR - Error|Error: Debe informar lineas de insumos"});
    EXPECT_TRUE(keti().isEmpty());
    EXPECT_EQ(m_sim.server().requestCount(QStringLiteral("sd_regctc")), 0);
}

// What the answer to a registration says, "Registrar" pressed with Enter. "!OK" or "ERR" refuses
// it: its text (or the words for a refusal that gives none) under "Servicio de registracion del
// certificado", the rows stay and Enter on "Registrar" sends it again. Any other status, an empty
// one too, registered it with the identifier in (0,1), blanks and all: shown, the rows gone, the
// form closed; when (0,1) comes empty, as velna-sim answers "OK" alone after registering it, the
// box says that no identifier came.
TEST_P(CtcRegistroTest, TheAnswerDecidesWhetherItWasRegistered)
{
    const QString titulo = QStringLiteral("Servicio de registracion del certificado|");
    const QString sinIdentificador = QStringLiteral(
        "ZUR|Identificador del Certificado : el sistema central no devolvió el identificador");
    const SimServer::Handler registra = m_sim.server().handler(QStringLiteral("sd_regctc"));
    const struct
    {
        const char *nombre;
        SimServer::Grid respuesta; // empty: velna-sim registers it and answers "OK" alone
        bool registrado;
        QString caja;
    } casos[] = {
        {"an empty status with the identifier",
         {{"", "CTC00000000077"}},
         true,
         "ZUR|Identificador del Certificado : CTC00000000077"},
        {"another status with the identifier",
         {{"REGISTRADO", "CTC00000000078"}, {"x"}},
         true,
         "ZUR|Identificador del Certificado : CTC00000000078"},
        {"!OK", {{"!OK", "Clase vencida"}}, false, titulo + "Clase vencida"},
        {"ERR without a text",
         {{"ERR"}},
         false,
         titulo + "El sistema central rechazó el pedido sin decir el motivo."},
        {"OK with an identifier of blanks",
         {{"OK", "  "}},
         true,
         "ZUR|Identificador del Certificado :   "},
        {"an empty status without the identifier", {{""}}, true, sinIdentificador},
        {"OK alone after the work", {}, true, sinIdentificador},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nombre);
        const SimServer::Grid respuesta = c.respuesta;
        if (respuesta.isEmpty()) {
            m_sim.server().setHandler(QStringLiteral("sd_regctc"), registra);
            m_sim.server().injectFailure(QStringLiteral("sd_regctc"),
                                         SimServer::Failure::EmptyOkAfterWork);
        } else {
            m_sim.server().setHandler(QStringLiteral("sd_regctc"),
                                      [respuesta](const QString &, const SimServer::Grid &) {
                                          return respuesta;
                                      });
        }
        const int pedidos = m_sim.server().requestCount(QStringLiteral("sd_regctc"));
        const auto registrados =
            m_sim.server().data().table(QStringLiteral("certificados.txt")).size();
        int numero = 0;
        const bool cerrado = conForm(0, [&](frmCtc &f) {
            numero = int(f.AcKieti->value().toInt());
            cabecera(f);
            inserta(f, A);
            f.BReg->setFocus();
            pulsaEnter(f.BReg);
            EXPECT_EQ(cajas(), QStringList{c.caja});
            if (c.registrado)
                return;
            EXPECT_TRUE(f.BReg->isEnabled());
            f.BReg->setFocus();
            pulsaEnter(f.BReg);
            EXPECT_EQ(cajas().size(), 1) << "sent again";
        });
        m_sim.server().clearFailures();
        EXPECT_EQ(cerrado, c.registrado);
        EXPECT_EQ(m_sim.server().requestCount(QStringLiteral("sd_regctc")),
                  pedidos + (c.registrado ? 1 : 2));
        if (respuesta.isEmpty()) {
            EXPECT_EQ(m_sim.server().data().table(QStringLiteral("certificados.txt")).size(),
                      registrados + 1)
                << "velna-sim registered it";
        }
        if (c.registrado) {
            EXPECT_TRUE(keti().isEmpty());
            EXPECT_TRUE(kiim().isEmpty());
        } else {
            EXPECT_EQ(keti(), QStringList{QStringLiteral("%1|20314567898").arg(numero)});
            EXPECT_EQ(kiim(), QStringList{QStringLiteral("%1|1|3901.10.00|01|2,50").arg(numero)});
        }
        exec(QStringLiteral("DELETE FROM KIIM"));
        exec(QStringLiteral("DELETE FROM KETI"));
    }
}

// The registration went out and its answer never came (too late, or the connection closed): the
// one box says that the outcome is unknown and what to check, not that the service failed;
// "Registrar" stays off in this window, a new line too, and the certificate stays stored under
// its provisional number.
TEST_P(CtcRegistroTest, ARegistrationWithoutAnswerHasAnUnknownOutcome)
{
    const struct
    {
        const char *nombre;
        SimServer::Failure falla;
        const char *motivo;
    } casos[] = {
        {"no answer in time", SimServer::Failure::Slow, "no respondió en 2 segundos"},
        {"connection closed", SimServer::Failure::Drop, "cerró la conexión"},
    };
    int numero = 0;
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nombre);
        std::optional<UnPedidoLento> lento;
        if (c.falla != SimServer::Failure::Slow)
            m_sim.server().injectFailure(QStringLiteral("sd_regctc"), c.falla);
        const int pedidos = m_sim.server().requestCount(QStringLiteral("sd_regctc"));
        EXPECT_FALSE(conForm(0, [&](frmCtc &f) {
            numero = int(f.AcKieti->value().toInt());
            cabecera(f);
            inserta(f, A);
            if (c.falla == SimServer::Failure::Slow)
                lento.emplace(m_sim.server(), QStringLiteral("sd_regctc"));
            pulsa(f.BReg);
            EXPECT_TRUE(f.isVisible());
            EXPECT_FALSE(f.BReg->isEnabled());
            EXPECT_TRUE(f.BSalir->hasFocus());
            inserta(f, B);
            EXPECT_FALSE(f.BReg->isEnabled()) << "a new line does not offer it again";
        }));
        EXPECT_EQ(m_sim.server().requestCount(QStringLiteral("sd_regctc")), pedidos + 1);
        const QStringList vistas = cajas();
        ASSERT_EQ(vistas.size(), 1) << vistas.join(u'\n').toStdString();
        for (const QString &parte :
             {QString::fromUtf8(c.motivo), QStringLiteral("No se sabe si el sistema central"),
              QStringLiteral("certificados del importador/exportador 30701234568"),
              QStringLiteral("número provisorio %1").arg(numero)})
            EXPECT_TRUE(vistas[0].contains(parte)) << vistas[0].toStdString();
        EXPECT_FALSE(vistas[0].contains(QStringLiteral("Error en el servicio de registro")));
        EXPECT_TRUE(keti().contains(QStringLiteral("%1|20314567898").arg(numero)));
        m_sim.server().clearFailures();
    }
}

// Input lines: an incomplete one and a duplicate (same position and unit) are refused; the
// same position with another unit is a line of its own; a line taken back by double click
// leaves the list for the entry fields.
TEST_P(CtcRegistroTest, InputLineChecks)
{
    conForm(0, [&](frmCtc &f) {
        cabecera(f);
        tecleaCampo(f.AcKciimncm, QStringLiteral("3901.10.00"));
        pulsa(f.BIns);
        EXPECT_EQ(cajas(), QStringList{"Sistema Informático VELNA - Error|" + mensaje(2002)});
        inserta(f, A);
        inserta(f, Linea{"3901.10.00", "01", "9", "0", "0"});
        EXPECT_EQ(cajas(), QStringList{"Sistema Informático VELNA|Insumo duplicado. Ha ingresado "
                                       "un insumo con los mismos datos"});
        inserta(f, Linea{"3901.10.00", "07", "9", "0", "0"});
        EXPECT_EQ(f.LVIns->topLevelItemCount(), 2);

        QTreeWidgetItem *fila = f.LVIns->topLevelItem(1);
        const QPoint p = f.LVIns->visualItemRect(fila).center();
        QTest::mouseClick(f.LVIns->viewport(), Qt::LeftButton, {}, p);
        QTest::mouseDClick(f.LVIns->viewport(), Qt::LeftButton, {}, p);
        EXPECT_EQ(f.LVIns->topLevelItemCount(), 1);
        EXPECT_EQ(f.AcKciimncm->text(), u"3901.10.00");
        EXPECT_EQ(f.AcKQiimumm->value().toDecimal(), Decimal::parseDot(QStringLiteral("2.5")));

        f.LVIns->setCurrentItem(f.LVIns->topLevelItem(0));
        pulsa(f.BDel);
        EXPECT_EQ(f.LVIns->topLevelItemCount(), 0);
        EXPECT_FALSE(f.BReg->isEnabled());
    });
}

// At the keyboard Enter on a line takes it back for correction, as the double click does, and
// leaves the form open.
TEST_P(CtcRegistroTest, EnterTakesALineBack)
{
    conForm(0, [&](frmCtc &f) {
        cabecera(f);
        inserta(f, A);
        inserta(f, B);
        ASSERT_EQ(f.LVIns->topLevelItemCount(), 2);
        f.LVIns->setFocus();
        QTest::keyClick(f.LVIns, Qt::Key_Home);
        QTest::keyClick(f.LVIns, Qt::Key_Down);
        QTest::keyClick(f.LVIns, Qt::Key_Return);
        EXPECT_EQ(textosLista(f.LVIns), QStringList{u"7318.15.00/07"_qs});
        EXPECT_EQ(f.AcKciimncm->text(), u"3901.10.00");
        EXPECT_EQ(f.AcKciimumm->text(), u"01");
        EXPECT_EQ(f.AcKQiimumm->value().toDecimal(), Decimal::parseDot(QStringLiteral("2.5")));
        EXPECT_TRUE(f.isVisible());
    });
}

// A stored line comes back unchecked, so "Registrar" checks it again first: a position the
// central system no longer holds, or answers only with another key, a unit that is none, a
// quantity of 0 each stop it with their message, send nothing and leave the form open; a line
// that passes is registered.
TEST_P(CtcRegistroTest, LoadedLinesAreCheckedAgainBeforeRegistering)
{
    const SimServer::Handler saCons = m_sim.server().handler(QStringLiteral("sa_cons"));
    m_sim.server().setHandler(QStringLiteral("sa_cons"),
                              [saCons](const QString &instancia, const SimServer::Grid &pedido) {
                                  if (pedido.value(0).value(0) == u"3901.10.10")
                                      return SimServer::Grid{{"OK"}, {"3901.10.11.000A", "Otro"}};
                                  return saCons(instancia, pedido);
                              });
    const QString error = QStringLiteral("Sistema Informático VELNA - Error|");
    const struct
    {
        const char *posicion, *unidad;
        int cantidad;
        QString caja; // empty: registered
    } casos[] = {
        {"8471.30.19", "01", 1,
         u"ERROR|La clave: 8471.30.19 no existe o se encuentra fuera de vigencia"_qs},
        {"3901.10.10", "01", 1,
         u"ERROR|La clave: 3901.10.10 no existe o se encuentra fuera de vigencia"_qs},
        {"3901.10.00", "99", 1, error + mensaje(2101)},
        {"3901.10.00", "01", 0, error + mensaje(2135)},
        {"3901.10.00", "01", 1, QString()},
    };
    int numero = 10;
    for (const auto &c : casos) {
        SCOPED_TRACE(std::string(c.posicion) + " " + c.unidad + " " + std::to_string(c.cantidad));
        CtcDb::Certificado ctc;
        ctc.kieti = ++numero;
        ctc.agr = Inicio::gCuit;
        ctc.impexp = QStringLiteral("30701234568");
        ctc.ncm = QStringLiteral("8471.30.12");
        ctc.clase = QStringLiteral("TYC");
        ctc.univta = QStringLiteral("07");
        ctc.qunivta = Decimal(5);
        CtcDb::GrabaCertificado(ctc, {{0, QString::fromLatin1(c.posicion),
                                       QString::fromLatin1(c.unidad), Decimal(c.cantidad),
                                       Decimal(), Decimal()}});
        const int enviados = m_sim.server().requestCount(QStringLiteral("sd_regctc"));
        cajas();
        const bool cerrado = conForm(1, [&](frmCtc &f) {
            tecleaCampo(f.AcKieti, QString::number(numero));
            ASSERT_EQ(f.LVIns->topLevelItemCount(), 1) << cajas().join(u'\n').toStdString();
            pulsa(f.BReg);
        });
        const QStringList vistas = cajas();
        if (c.caja.isEmpty()) {
            EXPECT_TRUE(cerrado);
            ASSERT_EQ(vistas.size(), 1) << vistas.join(u'\n').toStdString();
            EXPECT_TRUE(vistas[0].startsWith(u"ZUR|Identificador del Certificado : "))
                << vistas[0].toStdString();
            EXPECT_EQ(m_sim.server().requestCount(QStringLiteral("sd_regctc")), enviados + 1);
        } else {
            EXPECT_FALSE(cerrado);
            EXPECT_EQ(vistas, QStringList{c.caja});
            EXPECT_EQ(m_sim.server().requestCount(QStringLiteral("sd_regctc")), enviados);
            EXPECT_TRUE(keti().contains(QStringLiteral("%1|%2").arg(numero).arg(Inicio::gCuit)));
        }
    }
}

// Changing and deleting: another declarant's number does not exist for him; "&Aceptar" in
// mode 2 deletes his certificate without asking.
TEST_P(CtcRegistroTest, ModifyAndDeleteOnlyOwnCertificates)
{
    guardaAjeno(5, QStringLiteral("20123456786"));
    guardaAjeno(6, Inicio::gCuit);
    conForm(1, [&](frmCtc &f) {
        tecleaCampo(f.AcKieti, QStringLiteral("5"));
        EXPECT_EQ(cajas(), QStringList{"Sistema Informático VELNA|No existe el certificado "
                                       "solicitado"});
        EXPECT_TRUE(f.AcCuit->text().isEmpty());
    });
    EXPECT_TRUE(conForm(2, [&](frmCtc &f) {
        tecleaCampo(f.AcKieti, QStringLiteral("6"));
        EXPECT_EQ(f.AcCuit->text(), u"30701234568");
        EXPECT_EQ(f.AcCuit->typeUse(), Entrel::UseShown);
        EXPECT_FALSE(f.BIns->isEnabled());
        EXPECT_FALSE(f.BReg->isEnabled());
        pulsa(f.BOk);
    }));
    EXPECT_EQ(keti(), QStringList{"5|20123456786"});
    EXPECT_EQ(kiim(), QStringList{"5|1|3901.10.00|01|1,00"});
}

} // namespace
