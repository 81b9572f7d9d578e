/*
 * Drives the cash-guarantee dialog and its deposits dialog mostly by keyboard against the
 * simulator, and checks both what the windows show and the sd_cge request that goes out. abre
 * opens the form in a mode (0 new, 1 change, 2 deletion) and runs the test's steps while it is up;
 * depositos nests the deposits dialog inside those steps. The simulator keeps its guarantees and
 * request counts through a test, so loops compare differences. cajas forgets what it returns, so
 * the place of each call decides which boxes the next expectation sees.
 */
#include "frmConstitGtias.h"

#include "Entrel.h"
#include "GarStore.h"
#include "GarantiasFixture.h"
#include "Globals.h"
#include "MensajeSrv.h"
#include "Registry.h"
#include "TecleaCampo.h"
#include "TextosCortados.h"
#include "UnPedidoLento.h"
#include "WhenModal.h"
#include "ZelInfo.h"
#include "frmDeposito.h"

#include <QApplication>
#include <QDate>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <optional>

namespace {

// Title and separator as cajas joins them; a test appends the expected message text.
const QString CajaDeError = QStringLiteral("Sistema Informático VELNA - Error|");

// Gives the program a fixed installation identifier, so that the last row of an sd_cge request is
// known beforehand: {"ZEL-7"}.
class Instalacion : public ZelInfo::Control
{
public:
    QString IdInstalacion() override { return QStringLiteral("ZEL-7"); }
    QString TipoUsuario() override { return QString(); }
};

// The operation date of velna-sim and of the program (ValidaFixture's), fixed: velna-sim
// numbers a new guarantee in its operation date's year, which today's date may not share.
const QDate Operacion(2026, 3, 15);

// The guarantee number velna-sim gives the first guarantee it constitutes at office 001.
QString primerNumero()
{
    // For the fixed date of 2026 this gives "26001G000001": two digits of the year, the office, a
    // letter and a six-digit sequence.
    return Operacion.toString(QStringLiteral("yy")) + QStringLiteral("001G000001");
}

// The cash-guarantee form against velna-sim's guarantees and deposits (sim/data/garantias.txt,
// depositos.txt, garantias_depositos.txt), with the codes its checks read.
class frmConstitGtiasTest : public GarantiasFixture
{
protected:
    // The date has to go through the constructor because the base builds the simulator's data
    // while it initialises its members, long before SetUp runs.
    frmConstitGtiasTest() : GarantiasFixture(Operacion) {}

    void SetUp() override
    {
        GarantiasFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // The expectations mix dates shown by the program with numbers given by the simulator, so
        // a test goes no further if the program's date is not the one the simulator was given.
        ASSERT_EQ(db().OperDate(), Operacion.toString(QStringLiteral("dd/MM/yyyy")));
        mensajes({42,   49,   2001, 7001, 7002, 7003, 7005, 7006, 7007, 7008, 7009,
                  7010, 7012, 7013, 7014, 7015, 7016, 7017, 7018, 7019, 7020});
        ptr("CLAGAR", 2, "G", "Global");
        ptr("MOTGAR", 1, "01", "Valor en duda");
        ptr("MOTGAR", 10, "10", "Sin memoria de motivos");
        ptr("ETAGAR", 2, "AFE", "Afectada");
        ptr("ETAGAR", 3, "CAN", "Cancelada");
        ptr("CATTIT", 1, "IE", "Importador/Exportador");
        ptr("MEDDEP", 1, "01", "Depósito bancario");
        ptr("MEDDEP", 2, "02", "Transferencia");
        // Two SQL literals in one text. QString::arg replaces every %1 of a statement, so one call
        // fills the start and end of validity in all its rows.
        const QString vigencia = QStringLiteral("'1995-01-01 00:00:00', '3000-12-31 00:00:00'");
        exec(QStringLiteral("INSERT INTO CTM (CCTM, CCTMMON, DCTMEFF, DCTMFIN) VALUES "
                            "('EFE', 'DOL', %1), ('EFE', 'PES', %1)")
                 .arg(vigencia));
        // Type EFE gets motives 01, 03 and 10 here and currencies DOL and PES above. Motive 02 and
        // currency EUR are left out on purpose: the field checks type them to get messages 7007
        // and 7012. Adding either would change those cases.
        exec(QStringLiteral("INSERT INTO CMT (CCMTTIP, CCMTMOT, DCMTEFF, DCMTFIN, TCMTREQ) VALUES "
                            "('EFE', '01', %1, 'N'), ('EFE', '03', %1, 'N'), "
                            "('EFE', '10', %1, 'N')")
                 .arg(vigencia));
        exec(QStringLiteral("INSERT INTO MGA (CMGA, DMGAEFF, DMGAFIN, LMGAABR) VALUES "
                            "('01', %1, 'Valor en duda'), ('03', %1, 'Documentación faltante'), "
                            "('10', %1, 'Sin memoria de motivos')")
                 .arg(vigencia));
        Inicio::gDescAgente = QStringLiteral("Despachante de Prueba");
        // The program is handed the address of a fixture member, so TearDown has to withdraw it
        // before the fixture goes.
        ZelInfo::setControl(&m_instalacion);
    }
    void TearDown() override
    {
        // The form goes first, while the installation control and the base's database and
        // simulator are still there for whatever its destruction touches.
        m_form.reset();
        ZelInfo::setControl(nullptr);
        GarantiasFixture::TearDown();
    }

    // The form in one of its modes as the main window opens it; `act` runs while it is shown.
    void abre(int oper, const std::function<void(frmConstitGtias &)> &act)
    {
        // Each call replaces the form of the call before, so the passes of a loop share no fields
        // or deposits. The form outlives its window until the next call or TearDown.
        m_form = std::make_unique<frmConstitGtias>();
        m_form->gpOper = oper;
        // The hook must exist before InitForm, which returns only when the window is left. Escape
        // is sent just when the steps left the form open; without it InitForm would go on waiting.
        WhenModalOf<frmConstitGtias> w([&](frmConstitGtias &f) {
            act(f);
            if (f.isVisible())
                QTest::keyClick(&f, Qt::Key_Escape);
        });
        m_form->InitForm();
    }

    // Gives the button the focus and presses it with the space bar, so the field being edited
    // loses the focus first, as it does for a user.
    static void pulsa(QPushButton *boton)
    {
        boton->setFocus();
        QTest::keyClick(boton, Qt::Key_Space);
    }

    // "&Depósitos" pressed; `act` runs on the deposits dialog.
    void depositos(frmConstitGtias &f, const std::function<void(frmDeposito &)> &act)
    {
        // Same arrangement as abre, one level deeper: the hook is set before the button is
        // pressed, because the press does not return until the deposits dialog closes. An `act`
        // that accepts the dialog has already hidden it, and then no Escape follows.
        WhenModalOf<frmDeposito> w([&](frmDeposito &d) {
            act(d);
            if (d.isVisible())
                QTest::keyClick(&d, Qt::Key_Escape);
        });
        pulsa(f.cmdDep);
    }

    // A deposit typed into the entry row; the amount proposed is returned.
    static QString deposito(frmDeposito &d, const char *anio, const char *medio, const char *nro)
    {
        // The three parts identify the deposit, and the amount is read only after the last of
        // them, when the dialog has looked up the balance and filled in its proposal. Nothing is
        // inserted yet: the caller may overwrite the amount before pressing cmdInsert.
        tecleaCampo(d.adcYear, QString::fromLatin1(anio));
        tecleaCampo(d.adcMedio, QString::fromLatin1(medio));
        tecleaCampo(d.adcNro, QString::fromLatin1(nro));
        return d.adcImporte->text();
    }

    // Fills a guarantee that passes the field checks without a box. The class goes before the
    // motive because the motive's rules depend on it, and the importer goes first because changing
    // it later discards deposits.
    void nuevaGarantia(frmConstitGtias &f, const char *importe)
    {
        tecleaCampo(f.adcImpExp, QStringLiteral("30701234568"));
        tecleaCampo(f.adcClase, QStringLiteral("I"));
        tecleaCampo(f.adcMotivo, QStringLiteral("03"));
        tecleaCampo(f.adcMoneda, QStringLiteral("DOL"));
        tecleaCampo(f.adcImporte, QString::fromLatin1(importe));
    }

    // The last request as rows: the guarantee, "RGE", one row per deposit, "RGE" again and the
    // installation. Two deposits therefore make 6 rows. The grid is empty when nothing was sent,
    // which is why the tests assert the size before they index it.
    SimServer::Grid pedidoCge() { return m_sim.server().lastRequest(QStringLiteral("sd_cge")); }

    Instalacion m_instalacion;
    std::unique_ptr<frmConstitGtias> m_form;
};
ZEL_DB_TEST_SUITE(frmConstitGtiasTest);

// A new guarantee: its fields, two deposits confirmed with the central system and taken up to
// the guarantee amount, and the constitution, which the central system numbers.
TEST_P(frmConstitGtiasTest, ConstitutesAGuaranteeWithTwoDeposits)
{
    abre(0, [&](frmConstitGtias &f) {
        EXPECT_EQ(f.windowTitle(), u"Constitución de Garantías - Ingresar");
        EXPECT_EQ(f.adcID->typeUse(), Entrel::UseShown);
        EXPECT_EQ(f.lblFecCrea->text(), u"15/03/2026");
        EXPECT_EQ(f.lblCodEstado->text() + u'|' + f.lblEstado->text(), u"VIG|Vigente");
        nuevaGarantia(f, "1000");
        EXPECT_EQ(f.lblImpExp->text(), u"Importadora Ficticia del Sur S.A.");
        EXPECT_EQ(f.lblCodCateg->text() + u'|' + f.lblDesCateg->text(),
                  u"IE|Importador/Exportador");
        EXPECT_EQ(f.lblMotivo->text(), u"Documentación faltante");
        EXPECT_EQ(f.lblMoneda->text(), u"Dólar estadounidense");
        EXPECT_TRUE(cajas().isEmpty());
        // The importer's name and every description arrived after the window opened: each
        // shows whole, not cut to the width of a CUIT.
        const QStringList cortados = TextosCortados::de(&f);
        EXPECT_TRUE(cortados.isEmpty()) << cortados.join(u'\n').toStdString();
        depositos(f, [&](frmDeposito &d) {
            EXPECT_EQ(d.lblImpGtia->text(), u"1.000,00");
            EXPECT_EQ(d.adcYear->text(), u"26");
            // The smaller of the balance and what the guarantee lacks is proposed.
            EXPECT_EQ(deposito(d, "23", "02", "000012352"), u"99,50");
            EXPECT_EQ(d.lblSaldo->text() + u'|' + d.lblMoneda->text(), u"99,50|DOL");
            pulsa(d.cmdInsert);
            // The guarantee lacks 1.000,00 - 99,50 = 900,50, less than this deposit's balance of
            // 15.230,75, so the missing part is proposed. The first deposit went the other way:
            // its balance of 99,50 was below the 1.000,00 missing.
            EXPECT_EQ(deposito(d, "24", "01", "000012345"), u"900,50");
            pulsa(d.cmdInsert);
            EXPECT_TRUE(cajas().isEmpty());
            // The last two columns are the balance and the amount taken from it; the total below
            // adds only the amounts, 99,50 + 900,50.
            EXPECT_EQ(filas(d.lstDepos), (QStringList{"23|02|000012352|DOL|99,50|99,50",
                                                      "24|01|000012345|DOL|15.230,75|900,50"}));
            EXPECT_EQ(d.lblNumero->text(), u"1.000,00");
            pulsa(d.cmdAcept);
            EXPECT_FALSE(d.isVisible());
        });
        pulsa(f.cmdOk);
        EXPECT_FALSE(f.isVisible());
    });
    // The boxes were last emptied inside the deposits dialog, so this also proves that accepting
    // the deposits and the constitution raised no other box.
    EXPECT_EQ(cajas(), QStringList{QStringLiteral("Constitución de Garantías|Garantía ID: ") +
                                   primerNumero() + QStringLiteral("\r\nIngresada")});
    const SimServer::Grid p = pedidoCge();
    ASSERT_EQ(p.size(), 6);
    // The year, sequence and letter cells are empty and no number follows the last flag, because a
    // new guarantee has none of them until the answer arrives. A guarantee that was read fills
    // them and adds its number as an 18th cell.
    EXPECT_EQ(p[0],
              (QStringList{"", "001", "", "", "30701234568", "IE", "20314567898", "I", "EFE", "03",
                           "1000", "DOL", "15-03-2026", "VIG", "15-03-2026", "N", "N"}));
    EXPECT_EQ(p[1], QStringList{"RGE"});
    // The identifier is put together from the entry row: 23, then 000, the currency DOL, the means
    // 02 and the number 000012352. The amount 99,50 travels as 99.5, with a point and no trailing
    // zero.
    EXPECT_EQ(p[2], (QStringList{"23000DOL02000012352", "DOL", "99.5"}));
    EXPECT_EQ(p[3], (QStringList{"24000DOL01000012345", "DOL", "900.5"}));
    EXPECT_EQ(p[4], QStringList{"RGE"});
    EXPECT_EQ(p[5], QStringList{"ZEL-7"});
}

// The constitution, change or deletion went out and its answer never came (too late, or the
// connection closed): the one box says that the outcome is unknown and where to look, not that
// the service failed; the dialog stays as it was with "Aceptar" off, so that Enter cannot
// constitute a second guarantee, and Cancelar takes the focus.
TEST_P(frmConstitGtiasTest, AnOperationWithoutAnswerHasAnUnknownOutcome)
{
    // The order of the cases counts. The dropped constitution leaves the deposit's 99,50 untouched
    // for the slow one, which does go through and uses it up; the last two cases read an existing
    // guarantee instead.
    const struct
    {
        const char *nombre;
        int oper;
        SimServer::Failure falla;
        const char *motivo, *consejo;
    } casos[] = {
        // The deposit's whole balance: the dropped request takes nothing of it.
        {"constitution, connection closed", 0, SimServer::Failure::Drop, "cerró la conexión",
         "ver si quedó ingresada antes de ingresarla de nuevo"},
        {"constitution, no answer in time", 0, SimServer::Failure::Slow,
         "no respondió en 2 segundos",
         "ver si quedó ingresada antes de ingresarla de nuevo"},
        {"change, no answer in time", 1, SimServer::Failure::Slow, "no respondió en 2 segundos",
         "ver si quedó modificada antes de modificarla de nuevo"},
        {"deletion, connection closed", 2, SimServer::Failure::Drop, "cerró la conexión",
         "ver si quedó eliminada antes de eliminarla de nuevo"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nombre);
        // Declared outside the steps of the form so that the delay lasts until the checks after
        // it, and inside the loop so that it ends with its case. It is started only just before
        // "Aceptar" is pressed.
        std::optional<UnPedidoLento> lento;
        if (c.falla != SimServer::Failure::Slow)
            m_sim.server().injectFailure(QStringLiteral("sd_cge"), c.falla);
        // Earlier passes have already sent requests and may have added a guarantee, so both counts
        // are taken afresh and compared by difference.
        const int garantias = int(GarStore::of(m_sim.server()).garantias().size());
        const int pedidos = m_sim.server().requestCount(QStringLiteral("sd_cge"));
        abre(c.oper, [&](frmConstitGtias &f) {
            if (c.oper == 0) {
                nuevaGarantia(f, "99,50");
                depositos(f, [&](frmDeposito &d) {
                    deposito(d, "23", "02", "000012352");
                    pulsa(d.cmdInsert);
                    pulsa(d.cmdAcept);
                });
            } else {
                tecleaCampo(f.adcID, QStringLiteral("24001G000002"));
            }
            // The result is dropped on purpose: it empties the list, so that the single box
            // expected after the form closes can come only from the operation.
            cajas();
            if (c.falla == SimServer::Failure::Slow)
                lento.emplace(m_sim.server(), QStringLiteral("sd_cge"));
            pulsa(f.cmdOk);
            ASSERT_TRUE(f.isVisible());
            EXPECT_FALSE(f.cmdOk->isEnabled());
            EXPECT_TRUE(f.cmdCancel->hasFocus());
            EXPECT_EQ(f.adcImpExp->text(), u"30701234568") << "kept as it was";
            // Enter in a field and Alt+A are the other ways to reach "Aceptar". With the button
            // off neither may send, and the request count after the form closes confirms it.
            QTest::keyClick(f.adcImporte->lineEdit(), Qt::Key_Return);
            QTest::keyClick(&f, Qt::Key_A, Qt::AltModifier);
            EXPECT_TRUE(f.isVisible());
        });
        EXPECT_EQ(m_sim.server().requestCount(QStringLiteral("sd_cge")), pedidos + 1)
            << "sent once";
        const QStringList vistas = cajas();
        ASSERT_EQ(vistas.size(), 1) << vistas.join(u'\n').toStdString();
        // The text is checked in parts since the cause and the advice change with the case, while
        // the doubt about the outcome and the importer to look up are common to all four.
        for (const QString &parte :
             {QString::fromUtf8(c.motivo), QStringLiteral("No se sabe si el sistema central"),
              QStringLiteral("consulte en Consultas, Garantías las garantías del "
                             "importador/exportador 30701234568"),
              QString::fromUtf8(c.consejo)})
            EXPECT_TRUE(vistas[0].contains(parte)) << vistas[0].toStdString();
        if (c.oper == 0) {
            EXPECT_EQ(GarStore::of(m_sim.server()).garantias().size(),
                      garantias + (c.falla == SimServer::Failure::Slow ? 1 : 0))
                << "the late answer's guarantee was constituted, the dropped one's not";
        }
        // A failure set with injectFailure stays in force for later requests; left in place, the
        // first case's drop would also hit the slow case.
        m_sim.server().clearFailures();
    }
}

// What the answer to a constitution says: the status row alone is a refusal, its reason shown
// under message 49 (or the words for a refusal that gives none); the dialog stays as it was with
// "&Aceptar" on, and Alt+A sends again. A row after the status means done: its first cell is the
// guarantee's number, shown as it comes, and the dialog closes.
TEST_P(frmConstitGtiasTest, TheAnswerIsARefusalOrTheGuaranteesNumber)
{
    // This message serves as the title of the box, so it goes before the separator and the reason
    // follows it.
    const QString rechazo = mensaje(49) + u'|';
    const QString sinMotivo =
        rechazo + QStringLiteral("El sistema central rechazó el pedido sin decir el motivo.");
    const QString hecha = QStringLiteral("Constitución de Garantías|Garantía ID: %1\r\nIngresada");
    // The reason of a refusal is shown trimmed, and one of blanks only counts as none. The number
    // is treated differently: " 26001G000077 " keeps its spaces, and an empty number still means
    // done, because what decides is that a second row exists, not what it holds.
    const struct
    {
        const char *nombre;
        SimServer::Grid respuesta;
        QString caja;
        bool cierra;
    } casos[] = {
        {"refused with its reason",
         {{"OK", " La garantía ya existe "}},
         rechazo + QStringLiteral("La garantía ya existe"),
         false},
        {"refused without a reason", {{"OK", "  "}}, sinMotivo, false},
        {"the status row of one cell", {{"OK"}}, sinMotivo, false},
        {"done", {{"OK"}, {"26001G000077"}}, hecha.arg(QStringLiteral("26001G000077")), true},
        {"done, a text beside the status",
         {{"OK", "Registrada"}, {" 26001G000077 ", "x"}},
         hecha.arg(QStringLiteral(" 26001G000077 ")),
         true},
        {"done, the number empty", {{"OK"}, {""}}, hecha.arg(QString()), true},
    };
    // Kept so that the last part of the test can work with the simulator's own answers again after
    // the fixed ones.
    const SimServer::Handler real = m_sim.server().handler(QStringLiteral("sd_cge"));
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nombre);
        const SimServer::Grid respuesta = c.respuesta;
        // The fixed answer replaces the simulator's work, so no balance is used and every case can
        // enter the same deposit of 99,50. The lambda holds its own copy of the grid, as it stays
        // installed beyond the statement that sets it.
        m_sim.server().setHandler(QStringLiteral("sd_cge"),
                                  [respuesta](const QString &, const SimServer::Grid &) {
                                      return respuesta;
                                  });
        const int pedidos = m_sim.server().requestCount(QStringLiteral("sd_cge"));
        abre(0, [&](frmConstitGtias &f) {
            nuevaGarantia(f, "99,50");
            depositos(f, [&](frmDeposito &d) {
                deposito(d, "23", "02", "000012352");
                pulsa(d.cmdInsert);
                pulsa(d.cmdAcept);
            });
            cajas();
            pulsaPorLetra(&f, Qt::Key_A);
            EXPECT_EQ(cajas(), QStringList{c.caja});
            EXPECT_EQ(f.isVisible(), !c.cierra);
            // Leaves only these steps, since the window has closed; the request count after abre
            // is still checked.
            if (c.cierra)
                return;
            EXPECT_TRUE(f.cmdOk->isEnabled());
            EXPECT_EQ(f.adcImpExp->text(), u"30701234568") << "kept as it was";
            EXPECT_EQ(f.adcImporte->text(), u"99,50");
            pulsaPorLetra(&f, Qt::Key_A);
            EXPECT_EQ(cajas(), QStringList{c.caja}) << "sent again";
            EXPECT_TRUE(f.isVisible());
        });
        // One request when the answer closed the dialog, two when it was refused and Alt+A sent it
        // again.
        EXPECT_EQ(m_sim.server().requestCount(QStringLiteral("sd_cge")),
                  pedidos + (c.cierra ? 1 : 2));
    }
    m_sim.server().setHandler(QStringLiteral("sd_cge"), real);

    // velna-sim constitutes it and answers "OK" alone: the refusal it reads as, with "&Aceptar"
    // on; pressed again, velna-sim answers the new request as it would any other.
    SCOPED_TRACE("OK alone after the work");
    // Only the next request is affected, so the first press gets the bare "OK" and the second the
    // usual answer.
    m_sim.server().injectFailureOnce(QStringLiteral("sd_cge"),
                                     SimServer::Failure::EmptyOkAfterWork);
    const int garantias = int(GarStore::of(m_sim.server()).garantias().size());
    const int pedidos = m_sim.server().requestCount(QStringLiteral("sd_cge"));
    abre(0, [&](frmConstitGtias &f) {
        // Both presses constitute a guarantee of 50 from the same deposit. The 100 they need
        // together fit in its 15.230,75 but would not fit in the 99,50 of the deposit used above.
        nuevaGarantia(f, "50");
        depositos(f, [&](frmDeposito &d) {
            deposito(d, "24", "01", "000012345");
            pulsa(d.cmdInsert);
            pulsa(d.cmdAcept);
        });
        cajas();
        pulsaPorLetra(&f, Qt::Key_A);
        EXPECT_EQ(cajas(), QStringList{sinMotivo});
        ASSERT_TRUE(f.isVisible());
        EXPECT_TRUE(f.cmdOk->isEnabled());
        // The guarantee exists in the simulator although the dialog shows a refusal: the dialog
        // can go only by the answer.
        EXPECT_EQ(GarStore::of(m_sim.server()).garantias().size(), garantias + 1);
        pulsaPorLetra(&f, Qt::Key_A);
        EXPECT_FALSE(f.isVisible()) << cajas().join(u'\n').toStdString();
    });
    EXPECT_EQ(m_sim.server().requestCount(QStringLiteral("sd_cge")), pedidos + 2);
    // The second guarantee velna-sim constitutes at office 001.
    EXPECT_EQ(cajas(), QStringList{hecha.arg(Operacion.toString(QStringLiteral("yy")) +
                                             QStringLiteral("001G000002"))});
}

// A change accepted without opening the deposits dialog sends the deposits with the
// identifiers the central system gave them, and the guarantee's parts as read.
TEST_P(frmConstitGtiasTest, ChangeWithoutTheDialogSendsTheDepositsAsRead)
{
    abre(1, [&](frmConstitGtias &f) {
        EXPECT_EQ(f.windowTitle(), u"Constitución de Garantías - Modificar");
        EXPECT_EQ(f.adcImpExp->typeUse(), Entrel::UseShown);
        // Typed with a small "g"; the request and the final box carry the number with a capital
        // one.
        tecleaCampo(f.adcID, QStringLiteral("24001g000002"));
        EXPECT_TRUE(cajas().isEmpty());
        EXPECT_EQ(f.adcID->typeUse(), Entrel::UseShown) << "the number is locked once read";
        EXPECT_EQ(f.adcImpExp->text(), u"30701234568");
        EXPECT_EQ(f.lblImpExp->text(), u"Importadora Ficticia del Sur S.A.");
        EXPECT_EQ(f.adcImporte->text(), u"1.500,50");
        EXPECT_EQ(f.lblFecCrea->text(), u"15/01/2024");
        EXPECT_EQ(f.lblMotivo->text(), u"Valor en duda");
        frmDeposito &d = f.Deposito();
        // The form owns the deposits dialog and fills its list on reading the guarantee, without
        // showing it. The balance column is what the deposit still has beyond the amount taken, so
        // 0,00 beside 1.000,00 is a deposit used up by this guarantee. The amounts add up to the
        // guarantee's 1.500,50, which lets it be sent as it stands.
        EXPECT_EQ(filas(d.lstDepos), (QStringList{"23|01|000012351|DOL|0,00|1.000,00",
                                                  "23|02|000012352|DOL|99,50|500,50"}));
        EXPECT_EQ(d.lblNumero->text(), u"1.500,50");
        pulsa(f.cmdOk);
        EXPECT_FALSE(f.isVisible());
    });
    EXPECT_EQ(cajas(), QStringList{QStringLiteral(
                           "Constitución de Garantías|Garantía ID: 24001G000002\r\nModificada")});
    const SimServer::Grid p = pedidoCge();
    ASSERT_EQ(p.size(), 6);
    EXPECT_EQ(p[0], (QStringList{"24", "001", "2", "G", "30701234568", "IE", "20314567898", "I",
                                 "EFE", "01", "1500.5", "DOL", "15-01-2024", "VIG", "15-01-2024",
                                 "N", "N", "24001G000002"}));
    EXPECT_EQ(p[2], (QStringList{"23000DOL01000012351", "DOL", "1000"}));
    EXPECT_EQ(p[3], (QStringList{"23000DOL02000012352", "DOL", "500.5"}));
}

// The refusals of the read leave the number open for another.
TEST_P(frmConstitGtiasTest, ReadRefusesWhatCannotBeChanged)
{
    // The title tells the refusals apart: the first comes under the program's error title, the
    // second under message 42, and the last two, on the declarant and the office, under "ZUR".
    const struct
    {
        int oper;
        const char *numero;
        QString caja;
    } casos[] = {
        {1, "24001G000006", CajaDeError + mensaje(7009)},
        {2, "24001G000099", mensaje(42) + u'|' + mensaje(7003)},
        {1, "24001G000005",
         QStringLiteral("ZUR|La garantía no corresponde al despachante de "
                        "conexión.")},
        {2, "24008G000001",
         QStringLiteral("ZUR|La garantía no corresponde a la Aduana de "
                        "conexión.")},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.numero);
        abre(c.oper, [&](frmConstitGtias &f) {
            tecleaCampo(f.adcID, QString::fromLatin1(c.numero));
            EXPECT_EQ(cajas(), QStringList{c.caja});
            // Still mandatory and with the focus, not locked as after a successful read, and with
            // no field filled from the refused guarantee.
            EXPECT_EQ(f.adcID->typeUse(), Entrel::UseMandatory);
            EXPECT_TRUE(f.adcID->isAncestorOf(QApplication::focusWidget()));
            EXPECT_TRUE(f.adcImpExp->text().isEmpty());
        });
        // The simulator belongs to the fixture and is new for each test, so the absolute count can
        // be compared even within the loop.
        EXPECT_EQ(m_sim.server().requestCount(QStringLiteral("sd_cge")), 0);
    }
}

// A guarantee without deposits is read without the state and flag checks, even one whose flag
// is yes: its deposits total nothing, so accepting its deletion stops at 7019 and sends nothing.
TEST_P(frmConstitGtiasTest, ReadWithoutDepositsSkipsStateAndFlag)
{
    for (const int oper : {1, 2}) {
        SCOPED_TRACE(oper);
        abre(oper, [&](frmConstitGtias &f) {
            tecleaCampo(f.adcID, QStringLiteral("24001G000010"));
            EXPECT_TRUE(cajas().isEmpty());
            EXPECT_EQ(f.adcID->typeUse(), Entrel::UseShown);
            EXPECT_EQ(f.gpCGarTrf, u"S");
            EXPECT_EQ(f.adcImporte->text(), u"50.000,00");
            EXPECT_EQ(f.Deposito().lstDepos->topLevelItemCount(), 0);
            EXPECT_EQ(f.Deposito().lblNumero->text(), u"0,00");
            // Only the deletion is accepted: its amount of 50.000,00 against a deposit total of
            // 0,00 is what brings 7019. For the change the test ends with the read.
            if (oper == 2) {
                pulsa(f.cmdOk);
                EXPECT_EQ(cajas(), QStringList{CajaDeError + mensaje(7019)});
                EXPECT_TRUE(f.isVisible());
            }
        });
        EXPECT_EQ(m_sim.server().requestCount(QStringLiteral("sd_cge")), 0);
    }
}

// The sd_cge request, cell by cell: amounts as plain decimals with ".", the dates with "-",
// the deletion flag per operation, the identifying cells only when there is something to send.
TEST_P(frmConstitGtiasTest, RequestCarriesTheGuaranteeAsItStands)
{
    // The last case is the edge: a guarantee that was read but whose sequence is 0 sends an empty
    // third cell, not "0", while its year, letter and number go as in the other changes.
    const struct
    {
        const char *caso;
        int oper;
        const char *importe;
        qint32 secuencia;
        QStringList fila0;
    } casos[] = {
        {"a new guarantee",
         0,
         "1234,5",
         0,
         {"", "001", "", "", "30701234568", "IE", "20314567898", "I", "EFE", "03", "1234.5", "DOL",
          "15-03-2023", "VIG", "15-03-2023", "N", "N"}},
        {"a change",
         1,
         "1500",
         2,
         {"24", "001", "2", "G", "30701234568", "IE", "20314567898", "I", "EFE", "03", "1500",
          "DOL", "15-03-2023", "VIG", "15-03-2023", "N", "N", "24001G000002"}},
        {"a deletion",
         2,
         "1500",
         2,
         {"24", "001", "2", "G", "30701234568", "IE", "20314567898", "I", "EFE", "03", "1500",
          "DOL", "15-03-2023", "VIG", "15-03-2023", "N", "S", "24001G000002"}},
        {"a read guarantee numbered 0",
         1,
         "1500",
         0,
         {"24", "001", "", "G", "30701234568", "IE", "20314567898", "I", "EFE", "03", "1500", "DOL",
          "15-03-2023", "VIG", "15-03-2023", "N", "N", "24001G000002"}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        // The form is never shown. Its fields are filled directly and ExecCGE is called by hand,
        // so each cell can be traced to one assignment here.
        frmConstitGtias f;
        f.gpOper = c.oper;
        const bool leida = c.oper != 0;
        f.gpCGarExe = leida ? QStringLiteral("24") : QString();
        f.gpNGarSeq = c.secuencia;
        f.gpCGarCle = leida ? QStringLiteral("G") : QString();
        f.gpCGarTip = QStringLiteral("EFE");
        f.gpCGarTrf = QStringLiteral("N");
        f.adcID->setText(leida ? QStringLiteral("24001G000002") : QString());
        f.adcImpExp->setText(QStringLiteral("30701234568"));
        f.lblCodCateg->setText(QStringLiteral("IE"));
        f.lblCuitDesp->setText(QStringLiteral("20314567898"));
        f.adcClase->setText(QStringLiteral("I"));
        f.adcMotivo->setText(QStringLiteral("03"));
        f.adcMoneda->setText(QStringLiteral("DOL"));
        f.adcImporte->setText(QString::fromLatin1(c.importe));
        f.lblFecCrea->setText(QStringLiteral("15/03/2023"));
        f.lblCodEstado->setText(QStringLiteral("VIG"));
        f.lblFecEstado->setText(QStringLiteral("15/03/2023"));
        frmDeposito &d = f.Deposito();
        // The first line is added with an identifier, which holds 001 after the year, and the
        // second without one. The request must repeat the first unchanged and build the second
        // from its cells, with 000 in that place.
        d.AgregaLinea({"24", "01", "000012345", "DOL", "15.230,75", "1.000,00"}, "1",
                      QStringLiteral("24001DOL01000012345"));
        d.AgregaLinea({"23", "02", "000012352", "DOL", "99,50", ""}, "1");
        // The second line takes what the first leaves, so the deposits match the guarantee in
        // every case: 1234,5 - 1000 gives 234,50, and 1500 - 1000 gives 500,00.
        const Decimal importe = f.adcImporte->value().toDecimal();
        d.lstDepos->topLevelItem(1)->setText(frmDeposito::ColImporte,
                                             (importe - Decimal(1000)).format(2));
        // The amount was written straight into the list, so the total has to be set to match;
        // ExecCGE refuses with 7019 when it differs from the guarantee's amount.
        d.lblNumero->setText(importe.format(2));
        // The argument becomes the 17th cell of the first row, "S" only for the deletion.
        f.ExecCGE(c.oper == 2 ? QStringLiteral("S") : QStringLiteral("N"));
        // Empties the boxes the call may have raised. Only the request is examined here, not how
        // the simulator answered it, and the 7019 check after the loop needs a clean list.
        cajas();
        const SimServer::Grid p = pedidoCge();
        ASSERT_EQ(p.size(), 6);
        EXPECT_EQ(p[0], c.fila0);
        EXPECT_EQ(p[2], (QStringList{"24001DOL01000012345", "DOL", "1000"}))
            << "a deposit read goes back as read";
        EXPECT_EQ(p[3].value(0), u"23000DOL02000012352") << "a line without one is built";
    }

    // Deposits a cent short: message 7019 and nothing sent.
    const int enviados = m_sim.server().requestCount(QStringLiteral("sd_cge"));
    frmConstitGtias f;
    f.adcImporte->setText(QStringLiteral("1000,01"));
    f.Deposito().AgregaLinea({"24", "01", "000012345", "DOL", "15.230,75", "1.000,00"}, "");
    f.Deposito().lblNumero->setText(QStringLiteral("1.000,00"));
    EXPECT_FALSE(f.ExecCGE(QStringLiteral("N")));
    EXPECT_EQ(cajas(), QStringList{CajaDeError + mensaje(7019)});
    EXPECT_EQ(m_sim.server().requestCount(QStringLiteral("sd_cge")), enviados);
}

// The balance rules of the deposits dialog: an amount up to the deposit's balance and up to
// what the guarantee lacks, not a cent more; a registered line taken out for editing offers
// its balance plus its amount and goes back with its identifier.
TEST_P(frmConstitGtiasTest, DepositAmountsKeepToBalancesAndTotal)
{
    abre(0, [&](frmConstitGtias &f) {
        nuevaGarantia(f, "1000");
        depositos(f, [&](frmDeposito &d) {
            deposito(d, "23", "02", "000012352");
            // One cent above the deposit's balance, message 7002. Further down 900,51 is well
            // within the second deposit's balance but a cent above what the guarantee lacks, and
            // that has its own message, 7001.
            tecleaCampo(d.adcImporte, QStringLiteral("99,51"));
            EXPECT_EQ(cajas(), QStringList{CajaDeError + mensaje(7002)});
            tecleaCampo(d.adcImporte, QStringLiteral("99,50"));
            EXPECT_TRUE(cajas().isEmpty()) << "the whole balance";
            pulsa(d.cmdInsert);
            // A number the list already has.
            EXPECT_EQ(deposito(d, "23", "02", "000012352"), u"99,50");
            pulsa(d.cmdInsert);
            // The duplicate is noticed on inserting, not on typing: the entry row had accepted the
            // number and proposed 99,50 again. The refused line stays in the entry row and the
            // next deposit is typed over it.
            EXPECT_EQ(cajas(), QStringList{CajaDeError + mensaje(2001)});
            deposito(d, "24", "01", "000012345");
            tecleaCampo(d.adcImporte, QStringLiteral("900,51"));
            EXPECT_EQ(cajas(), QStringList{CajaDeError + mensaje(7001)});
            tecleaCampo(d.adcImporte, QStringLiteral("900,50"));
            EXPECT_TRUE(cajas().isEmpty()) << "exactly what the guarantee lacks";
            pulsa(d.cmdInsert);
            // Nothing left to take: the proposed 0,00 is refused.
            EXPECT_EQ(deposito(d, "24", "01", "000012345"), u"0,00");
            pulsa(d.cmdInsert);
            // This deposit is on the list as well, yet the only box is the one for the zero
            // amount: 1.000,00 - 99,50 - 900,50 leaves nothing to propose.
            EXPECT_EQ(cajas(), QStringList{CajaDeError + mensaje(7008)});
            EXPECT_EQ(d.lstDepos->topLevelItemCount(), 2);
            pulsa(d.cmdAcept);
            EXPECT_FALSE(d.isVisible());
        });
        cajas();
    });

    abre(1, [&](frmConstitGtias &f) {
        tecleaCampo(f.adcID, QStringLiteral("24001G000002"));
        depositos(f, [&](frmDeposito &d) {
            ASSERT_EQ(d.lstDepos->topLevelItemCount(), 2);
            // Taking the line out removes its amount from the total, 1.500,50 - 500,50 = 1.000,00.
            // Its own amount counts as available again, so it could be raised up to 600,00.
            dobleClic(d.lstDepos, 1);
            EXPECT_EQ(d.lblSaldo->text(), u"600,00") << "balance 99,50 plus amount 500,50";
            EXPECT_EQ(d.adcImporte->text(), u"500,50");
            EXPECT_EQ(d.lblNumero->text(), u"1.000,00");
            EXPECT_EQ(d.lstDepos->topLevelItemCount(), 1);
            dobleClic(d.lstDepos, 0);
            EXPECT_EQ(d.lstDepos->topLevelItemCount(), 1) << "one line at a time";
            tecleaCampo(d.adcImporte, QStringLiteral("400"));
            pulsa(d.cmdInsert);
            EXPECT_EQ(cajas(), QStringList());
            // The balance shown follows the new amount: 600,00 available less 400,00 taken leaves
            // 200,00.
            EXPECT_EQ(filas(d.lstDepos), (QStringList{"23|01|000012351|DOL|0,00|1.000,00",
                                                      "23|02|000012352|DOL|200,00|400,00"}));
            pulsa(d.cmdAcept);
            // The deposits now add up to 1.400,00 against 1.500,50, so the dialog refuses to close
            // and the line can be taken out again.
            EXPECT_EQ(cajas(), QStringList{CajaDeError + mensaje(7019)});
            dobleClic(d.lstDepos, 1);
            tecleaCampo(d.adcImporte, QStringLiteral("500,50"));
            pulsa(d.cmdInsert);
            pulsa(d.cmdAcept);
            EXPECT_FALSE(d.isVisible());
        });
        pulsa(f.cmdOk);
    });
    const SimServer::Grid p = pedidoCge();
    ASSERT_EQ(p.size(), 6);
    // Both identifiers are still right after the second line was taken out and put back twice.
    EXPECT_EQ(p[2], (QStringList{"23000DOL01000012351", "DOL", "1000"}));
    EXPECT_EQ(p[3], (QStringList{"23000DOL02000012352", "DOL", "500.5"}));
    EXPECT_EQ(cajas(), QStringList{QStringLiteral(
                           "Constitución de Garantías|Garantía ID: 24001G000002\r\nModificada")});
}

// A new importer throws away the deposits entered for the one before: the total is 0 and the
// constitution is refused until deposits are entered again.
TEST_P(frmConstitGtiasTest, AnotherImporterDiscardsTheDeposits)
{
    abre(0, [&](frmConstitGtias &f) {
        nuevaGarantia(f, "99,50");
        depositos(f, [&](frmDeposito &d) {
            deposito(d, "23", "02", "000012352");
            pulsa(d.cmdInsert);
            pulsa(d.cmdAcept);
        });
        tecleaCampo(f.adcImpExp, QStringLiteral("30712345094"));
        // Discarding writes a plain "0", whereas a guarantee read without deposits shows "0,00".
        EXPECT_EQ(f.Deposito().lblNumero->text(), u"0");
        EXPECT_EQ(f.Deposito().lstDepos->topLevelItemCount(), 0);
        EXPECT_FALSE(f.Deposito().gRsDep);
        // The amount is still 99,50 and the total is 0, the same mismatch that stops any guarantee
        // whose deposits do not cover it exactly.
        pulsa(f.cmdOk);
        EXPECT_EQ(cajas(), QStringList{CajaDeError + mensaje(7019)});
        EXPECT_TRUE(f.isVisible());
    });
    EXPECT_EQ(m_sim.server().requestCount(QStringLiteral("sd_cge")), 0);
}

// The checks of the fields: class, motive against the type and class, currency, amount.
TEST_P(frmConstitGtiasTest, FieldChecksRefuseWithTheirMessages)
{
    // Each case fills fields only as far as the check it is after; an empty text leaves the field
    // untouched. Motive 10 has two separate refusals: 7013 when its row requires the memory, tried
    // with class I, and 7020 for class G even though the row does not require it.
    const struct
    {
        const char *caso;
        const char *requiere10; // TCMTREQ of motive 10
        const char *clase, *motivo, *moneda, *importe;
        QStringList cajas;
    } casos[] = {
        {"a class without description", "N", "X", "", "", "", {CajaDeError + mensaje(7005)}},
        {"a motive the type does not admit", "N", "I", "02", "", "", {CajaDeError + mensaje(7007)}},
        {"motive 10 that requires the memory",
         "S",
         "I",
         "10",
         "",
         "",
         {CajaDeError + mensaje(7013)}},
        {"motive 10 of a global guarantee", "N", "G", "10", "", "", {CajaDeError + mensaje(7020)}},
        {"motive 10 of an individual one", "N", "I", "10", "", "", {}},
        {"a currency the type does not admit",
         "N",
         "I",
         "03",
         "EUR",
         "",
         {CajaDeError + mensaje(7012)}},
        {"the local currency warns",
         "N",
         "I",
         "03",
         "PES",
         "",
         {QStringLiteral("Informacion|ATENCION: Si constituye garantías en Pesos no podrá "
                         "afectarla a liquidaciones en dolares")}},
        {"an amount of zero", "N", "I", "03", "DOL", "0", {CajaDeError + mensaje(7008)}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        // Written before the form opens and for every case, so none inherits the value the case
        // before it left.
        exec(QStringLiteral("UPDATE CMT SET TCMTREQ = ? WHERE CCMTMOT = '10'"),
             {QString::fromLatin1(c.requiere10)});
        abre(0, [&](frmConstitGtias &f) {
            tecleaCampo(f.adcImpExp, QStringLiteral("30701234568"));
            // Drops whatever typing the importer raised, so the comparison below covers only the
            // listed fields.
            cajas();
            for (const auto &[campo, texto] :
                 {std::pair{f.adcClase, c.clase}, std::pair{f.adcMotivo, c.motivo},
                  std::pair{f.adcMoneda, c.moneda}, std::pair{f.adcImporte, c.importe}})
                if (*texto)
                    tecleaCampo(campo, QString::fromLatin1(texto));
            // The whole list is compared, so a case also fails on an extra box, and the one with
            // no messages proves that motive 10 is admitted for an individual guarantee.
            EXPECT_EQ(cajas(), c.cajas);
        });
    }

    // Changing the class after the motive runs the motive's rules again at once.
    exec(QStringLiteral("UPDATE CMT SET TCMTREQ = 'N' WHERE CCMTMOT = '10'"));
    abre(0, [&](frmConstitGtias &f) {
        tecleaCampo(f.adcClase, QStringLiteral("I"));
        tecleaCampo(f.adcMotivo, QStringLiteral("10"));
        EXPECT_TRUE(cajas().isEmpty());
        // Motive 10 was accepted under class I. The new class makes it invalid, and the motive
        // field itself is marked as wrong although the user typed in another.
        tecleaCampo(f.adcClase, QStringLiteral("G"));
        EXPECT_EQ(cajas(), QStringList{CajaDeError + mensaje(7020)});
        EXPECT_FALSE(f.adcMotivo->isTextOk());
    });
}

} // namespace
