// Every request that changes something at the central system, sent from its window as a broker
// sends it, against a velna-sim that does the work and then loses its answer (the connection
// closed, no answer in time) or answers what cannot be read (an answer cut in its middle, a
// proxy's 502): the box says that the outcome is unknown and where to look, the window offers no
// second send, velna-sim did the work once, and nothing stored here is lost or half-written.
// An answer that arrives whole and says what it means is taken as it says, even when velna-sim
// did the work behind it: the window then lets the broker send again.
#include "DbTest.h"
#include "DeclaracionesDatos.h"
#include "Entrel.h"
#include "FMain.h"
#include "GarStore.h"
#include "Globals.h"
#include "Identificacion.h"
#include "InicioOficializacion.h"
#include "MainMenu.h"
#include "MensajeSrv.h"
#include "MenuTestSupport.h"
#include "OficStore.h"
#include "PanelTelecarga.h"
#include "Recordset.h"
#include "Registry.h"
#include "ScriptedDialogs.h"
#include "ShellTest.h"
#include "SimDeclaracionEntera.h"
#include "SimFixture.h"
#include "SimServices.h"
#include "TecleaCampo.h"
#include "Telecarga.h"
#include "UnPedidoLento.h"
#include "Vorn.h"
#include "WhenModal.h"
#include "ZonaFranca.h"
#include "ZonaFrancaVentanas.h"
#include "frmAnuDdt.h"
#include "frmAvCarga.h"
#include "frmConstitGtias.h"
#include "frmCtc.h"
#include "FTrfDec.h"
#include "frmDeposito.h"
#include "frmIngDbk.h"
#include "frmLiqMan.h"
#include "frmPresupGral.h"
#include "frmPreDdt.h"

#include <QAction>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QTabWidget>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <functional>
#include <iterator>
#include <optional>

namespace {

using Failure = SimServer::Failure;

const QString Despachante = QStringLiteral("20314567898");
const QString UsuarioZonaFranca = QStringLiteral("30709998885");
// velna-sim's: officialized at office 001 by the broker, state OFIC.
const QString Oficializada = QStringLiteral("24001IC04000101S");
// velna-sim's free-zone declarations of the free-zone user, declared (not yet presented).
const QString ZonaFrancaPresentar = QStringLiteral("26001ZFI1000001P");
const QString ZonaFrancaAnular = QStringLiteral("26001ZFI1000004S");
// velna-sim's: to be transferred to the centralizer, its items backed by certificates 3 and 4.
const QString Transferir = QStringLiteral("24001EC01000203Y");
// A declaration of this station, whole at velna-sim, waiting for its registration.
const QString Registrar = QStringLiteral("24001IC04000101@");

class PedidosEscrituraTest;

// One request that changes something at the central system, as its window sends it.
struct Pedido
{
    const char *ventana; // the window and its button
    const char *servicio;
    const char *mirar;   // where the box sends the broker to look
    // What must be there before the window opens: local rows, velna-sim's state, sign-in.
    std::function<void(PedidosEscrituraTest &)> prepara;
    // Opens the window, brings it to the send and presses; then, while the window is still up,
    // PedidosEscrituraTest::otraVez sees whether the button is on and presses it again.
    std::function<void(PedidosEscrituraTest &)> envia;
    // What velna-sim shows of the work done: a count that one more send moves on by one.
    std::function<int(PedidosEscrituraTest &)> hechos;
};

class PedidosEscrituraTest : public DbTest
{
public: // the table of requests drives the fixture
    void SetUp() override
    {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        m_scope.emplace();
        m_sim.emplace();
        Constantes::gAduana = QStringLiteral("001");
        Constantes::gMainHost = QStringLiteral("NODO2");
        Constantes::gSi = QStringLiteral("S");
        Constantes::gNo = QStringLiteral("N");
        // The central system's address as a person sets it: the default rows of SRV name it.
        Registry::RegSetValor(Constantes::gAplicacion, QStringLiteral("VELNA"), m_sim->host());
        FMain &principal = FMain::Carga();
        {
            PanelTelecarga panel(&principal);
            ASSERT_TRUE(Telecarga::DescargaTablas(panel));
        }
        db().setOperDate(
            m_sim->server().data().operationDate().toString(QStringLiteral("dd/MM/yyyy")));
        Inicio::gIdUsuario = QStringLiteral("USUARIO-DE-PRUEBA");
        Inicio::gDescAgente = QStringLiteral("Despachante de Prueba");
        Constantes::gDescDesp = Inicio::gDescAgente;
        // The registration's print and card are other tests' business: a registration that
        // went wrong never reaches them.
        m_tarjetaAnterior = Identificacion::instala(
            [this](QString &, QString &, QString &, QString &, QString &, QString &, bool &,
                   QWidget *) {
                m_alcanzados << QStringLiteral("tarjeta");
                return true;
            });
        Inicio::instalaImpresionOficial([this](qint16 &, QString &, QString &, QString &,
                                               QString &, QString &, QString &, QString &,
                                               QString &) {
            m_alcanzados << QStringLiteral("impresión");
            return true;
        });
        principal.show();
        principal.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&principal));
    }

    void TearDown() override
    {
        m_lento.reset();
        Inicio::instalaImpresionOficial({});
        Identificacion::instala(m_tarjetaAnterior);
        delete FMain::instance();
        m_sim.reset();
        m_scope.reset();
        Telecarga::gPathTemp.clear();
        Constantes::gIddtActual.clear();
        ZonaFranca::gRefDeclaracion.clear();
        DbTest::TearDown();
    }

    // Signed in with the card as the given user at office 001.
    void ingresa(const QString &cuit)
    {
        Inicio::gCuit = cuit;
        Vorn &vorn = *FMain::Carga().ZelSp;
        vorn.setConexion(db());
        vorn.setClaveHost(Constantes::gMainHost);
        QString c = cuit, usuario = Inicio::gIdUsuario, version = QStringLiteral("40.0"),
                aduana = QStringLiteral("001");
        vorn.Ingresa(c, usuario, version, QStringLiteral("DESP"), aduana);
    }

    // Right before the press: from here on velna-sim does the work and the answer goes wrong
    // (only for this press, when the window is to let the broker send again). The checks of the
    // window before it (which may ask the same service) went through. An answer that does not
    // come in time is this request's alone: every other request keeps the usual time-out.
    void arma()
    {
        m_pedidosAntes = sim().requestCount(m_servicio);
        if (m_falla == Failure::Slow)
            m_lento.emplace(sim(), m_servicio);
        else if (m_otraVezEnvia)
            sim().injectFailureOnce(m_servicio, m_falla);
        else
            sim().injectFailure(m_servicio, m_falla);
    }

    // Right after the send, while the window is up: whether the button is still on, and a
    // second press as a broker tries one (its access key, a click on it, Enter on it), after
    // which `foco`, the way left, holds the focus. A window that lets the broker send again is
    // pressed once, by the access key, and what velna-sim had done before is noted.
    void otraVez(QWidget *ventana, QAbstractButton *boton, Qt::Key acceso, QWidget *foco)
    {
        m_encendido = boton->isEnabled();
        if (m_otraVezEnvia) {
            m_hechosPrimero = m_pedido->hechos(*this);
            pulsaPorLetra(ventana, acceso);
            return;
        }
        pulsaPorLetra(ventana, acceso);
        QTest::mouseClick(boton, Qt::LeftButton);
        QTest::keyClick(boton, Qt::Key_Return);
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
        EXPECT_TRUE(foco->hasFocus()) << foco->objectName().toStdString();
    }

    static void pulsa(QAbstractButton *boton)
    {
        boton->setFocus();
        QTest::keyClick(boton, Qt::Key_Space);
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }

    // Opens the window T that `abre` shows modally and runs `pasos` on it; Escape closes it if
    // it stayed up.
    template <typename T>
    void enVentana(const std::function<void()> &abre, const std::function<void(T &)> &pasos)
    {
        const WhenModalOf<T> modal([&](T &f) {
            pasos(f);
            if (f.isVisible())
                QTest::keyClick(&f, Qt::Key_Escape);
        });
        abre();
        EXPECT_TRUE(modal.fired());
    }

    // What this station holds of the declarations, settlements and certificates a send could
    // touch: every row's key, table by table.
    QStringList huella()
    {
        QStringList out;
        for (const char *sql :
             {"SELECT 'DDT ' || IDDT || ' ' || COALESCE(CDDTETA, '-') FROM DDT",
              "SELECT 'ART ' || IDDT || ' ' || NART || ' ' || COALESCE(CARTETA, '-') FROM ART",
              "SELECT 'LIQ ' || ILIQ FROM LIQ", "SELECT 'LPP ' || IDDT FROM LPP",
              "SELECT 'LGP ' || IDDT FROM LGP", "SELECT 'CPL ' || ICPL || ' ' || CCPL FROM CPL",
              "SELECT 'KETI ' || KIETI || ' ' || KCETIAGR FROM KETI",
              "SELECT 'KIIM ' || KIETI || ' ' || KNIIMORDEN FROM KIIM"}) {
            Recordset rs;
            db().GetRs(QString::fromLatin1(sql), rs);
            QStringList filas;
            for (; !rs.eof(); rs.moveNext())
                filas << rs.value(0).toText();
            filas.sort();
            out << filas;
        }
        return out;
    }

    QStringList cajas() const
    {
        QStringList out;
        for (const Dialogs::MessageBox &m : m_dialogs->messages())
            out << m.title + u'|' + m.text;
        return out;
    }

    // Brings p's window to the send with velna-sim answering as `falla` says; what velna-sim
    // had done and what this station held before are returned.
    std::pair<int, QStringList> envia(const Pedido &p, Failure falla);
    void incierto(const Pedido &p, Failure falla, const QStringList &dice);
    void rechazado(const Pedido &p, Failure falla, const QString &caja);

    CDataBase &base() { return db(); }
    SimServer &sim() { return m_sim->server(); }
    OficStore &store() { return OficStore::of(sim()); }
    int recibidos(const QString &numero, const QString &servicio)
    {
        int n = 0;
        for (const QString &s : store().recibidos(numero))
            n += s == servicio || s.startsWith(servicio + u' ');
        return n;
    }
    // The state velna-sim gives a free-zone declaration when asked for it again.
    QString estadoZonaFranca(const QString &numero)
    {
        const SimServer::Grid r = sim().handler(QStringLiteral("sd_infpre"))(
            QStringLiteral("PRUEBA"),
            {{numero, UsuarioZonaFranca,
              QDate::currentDate().toString(QStringLiteral("ddMMyyyy"))}});
        return r.value(1).value(5);
    }

    std::optional<ShellScope> m_scope;
    std::optional<SimFixture> m_sim;
    Identificacion::CallTrj m_tarjetaAnterior;
    QStringList m_alcanzados;
    std::optional<bool> m_encendido;
    // Rows a send stores here on its way out, which it must keep whatever the answer.
    QStringList m_guardadas;
    QString m_servicio;
    Failure m_falla = Failure::Drop;
    std::optional<int> m_pedidosAntes;
    const Pedido *m_pedido = nullptr;
    // The window is to let the broker send again: otraVez presses once.
    bool m_otraVezEnvia = false;
    std::optional<int> m_hechosPrimero;
    std::optional<UnPedidoLento> m_lento;
};
ZEL_DB_TEST_SUITE(PedidosEscrituraTest);

// A load notice typed in full for velna-sim's officialized declaration and "&Ok" pressed.
void avisoDeCarga(PedidosEscrituraTest &t)
{
    frmAvCarga f;
    t.enVentana<frmAvCarga>([&] { f.exec(); }, [&](frmAvCarga &f) {
        tecleaCampo(f.adcIddt, Oficializada);
        ASSERT_EQ(f.LaImpoIden->text(), u"30701234568") << t.cajas().join(u'\n').toStdString();
        tecleaCampo(f.AdCalle, QStringLiteral("av. inventada"));
        tecleaCampo(f.AdNroPta, QStringLiteral("123"));
        tecleaCampo(f.AdLocalidad, QStringLiteral("ciudad"));
        tecleaCampo(f.AdTelefono, QStringLiteral("4444-5555"));
        tecleaCampo(f.adFecha, t.base().OperDate());
        tecleaCampo(f.AdHora, QStringLiteral("08:30"));
        t.arma();
        pulsaPorLetra(&f, Qt::Key_O);
        ASSERT_TRUE(f.isVisible());
        t.otraVez(&f, f.BOk, Qt::Key_O, f.BCancel);
    });
}

void ventajaDrawBack(PedidosEscrituraTest &t)
{
    frmIngDbk f;
    t.enVentana<frmIngDbk>([&] { f.InitForm(); }, [&](frmIngDbk &f) {
        tecleaCampo(f.AdcDec, Oficializada);
        ASSERT_EQ(f.lblDatos[2]->text(), u"OFIC") << t.cajas().join(u'\n').toStdString();
        t.arma();
        pulsaPorLetra(&f, Qt::Key_A);
        ASSERT_TRUE(f.isVisible());
        EXPECT_EQ(f.AdcDec->text(), Oficializada) << "the number stays";
        t.otraVez(&f, f.cmdAceptar, Qt::Key_A, f.cmdSalir);
    });
}

// A new cash guarantee of 99,50 dollars for the importer, covered by one of velna-sim's
// deposits, and "&Aceptar".
void garantiaEfectivo(PedidosEscrituraTest &t)
{
    frmConstitGtias f;
    f.gpOper = 0;
    t.enVentana<frmConstitGtias>([&] { f.InitForm(); }, [&](frmConstitGtias &f) {
        tecleaCampo(f.adcImpExp, QStringLiteral("30701234568"));
        tecleaCampo(f.adcClase, QStringLiteral("I"));
        tecleaCampo(f.adcMotivo, QStringLiteral("03"));
        tecleaCampo(f.adcMoneda, QStringLiteral("DOL"));
        tecleaCampo(f.adcImporte, QStringLiteral("99,50"));
        {
            const WhenModalOf<frmDeposito> depositos([&](frmDeposito &d) {
                tecleaCampo(d.adcYear, QStringLiteral("23"));
                tecleaCampo(d.adcMedio, QStringLiteral("02"));
                tecleaCampo(d.adcNro, QStringLiteral("000012352"));
                t.pulsa(d.cmdInsert);
                t.pulsa(d.cmdAcept);
            });
            t.pulsa(f.cmdDep);
        }
        ASSERT_TRUE(f.cmdOk->isEnabled()) << t.cajas().join(u'\n').toStdString();
        t.arma();
        t.pulsa(f.cmdOk);
        ASSERT_TRUE(f.isVisible());
        EXPECT_EQ(f.adcImpExp->text(), u"30701234568") << "kept as typed";
        t.otraVez(&f, f.cmdOk, Qt::Key_A, f.cmdCancel);
    });
}

// A certificate typed with one input line and "&Registrar": it is stored under its
// provisional number before it is sent.
void registroCertificado(PedidosEscrituraTest &t)
{
    frmCtc form;
    t.enVentana<frmCtc>([&] { form.InitForm(0); }, [&](frmCtc &f) {
        tecleaCampo(f.AcCuit, QStringLiteral("30701234568"));
        tecleaCampo(f.AcIespnce, QStringLiteral("8471.30.12"));
        tecleaCampo(f.AcKcetiunivta, QStringLiteral("07"));
        tecleaCampo(f.AcKQetiunivta, QStringLiteral("100"));
        tecleaCampo(f.AcClaseCert, QStringLiteral("TYC"));
        tecleaCampo(f.AcKciimncm, QStringLiteral("3901.10.00"));
        tecleaCampo(f.AcKciimumm, QStringLiteral("01"));
        tecleaCampo(f.AcKQiimumm, QStringLiteral("2,5"));
        tecleaCampo(f.AcKniimmerma, QStringLiteral("1"));
        tecleaCampo(f.AcKniimresid, QStringLiteral("0,5"));
        t.pulsa(f.BIns);
        ASSERT_TRUE(f.BReg->isEnabled()) << t.cajas().join(u'\n').toStdString();
        const QString numero = f.AcKieti->text();
        t.m_guardadas = {QStringLiteral("KETI %1 %2").arg(numero, Despachante),
                         QStringLiteral("KIIM %1 1").arg(numero)};
        t.arma();
        t.pulsa(f.BReg);
        ASSERT_TRUE(f.isVisible());
        t.otraVez(&f, f.BReg, Qt::Key_R, f.BSalir);
    });
}

void presentacionZonaFranca(PedidosEscrituraTest &t)
{
    t.enVentana<frmPreDdt>([] { ZonaFranca::MuestraPreDdt(); }, [&](frmPreDdt &f) {
        tecleaCampo(f.adECdec, ZonaFrancaPresentar);
        pulsaPorLetra(&f, Qt::Key_A);
        ASSERT_TRUE(f.BPrezfPresentar->isEnabled()) << t.cajas().join(u'\n').toStdString();
        t.arma();
        pulsaPorLetra(&f, Qt::Key_P);
        t.otraVez(&f, f.BPrezfPresentar, Qt::Key_P, f.BPrezfRecomenzar);
    });
}

void anulacionZonaFranca(PedidosEscrituraTest &t)
{
    t.enVentana<frmAnuDdt>([] { ZonaFranca::MuestraAnuDdt(); }, [&](frmAnuDdt &f) {
        tecleaCampo(f.adECdec, ZonaFrancaAnular);
        pulsaPorLetra(&f, Qt::Key_A);
        ASSERT_TRUE(f.BAnuZFAnular->isEnabled()) << t.cajas().join(u'\n').toStdString();
        QLineEdit *motivo = f.adECmotivo->lineEdit();
        motivo->setFocus();
        QTest::keyClicks(motivo, QStringLiteral("mercaderia mal declarada"));
        t.arma();
        pulsaPorLetra(&f, Qt::Key_N);
        t.otraVez(&f, f.BAnuZFAnular, Qt::Key_N, f.BAnuzfRecomenzar);
    });
}

// Both items of the declaration backed by certificate lines and "&Aceptar".
void transferenciaCentralizador(PedidosEscrituraTest &t)
{
    FTrfDec form;
    t.enVentana<FTrfDec>([&] { form.InitForm(); }, [&](FTrfDec &f) {
        tecleaCampo(f.AcIddtext, Transferir);
        t.pulsa(f.BInfo);
        const auto linea = [&](const char *ctc, const char *nro) {
            tecleaCampo(f.AcICtc, QString::fromLatin1(ctc));
            tecleaCampo(f.AcInsCtc, QString::fromLatin1(nro));
            t.pulsa(f.BInsCtc);
        };
        linea("CTC00000000003", "1");
        t.pulsa(f.BItemSig);
        linea("CTC00000000004", "1");
        ASSERT_TRUE(f.BOk->isEnabled()) << t.cajas().join(u'\n').toStdString();
        t.arma();
        t.pulsa(f.BOk);
        ASSERT_TRUE(f.isVisible());
        // "Ac&eptar": Alt+A is "Item &Anterior", which sends nothing and stays on.
        t.otraVez(&f, f.BOk, Qt::Key_E, f.BCancelar);
    });
}

// Recaudación, "&Pagar/Garantizar una liquidación pendiente": the broker's settlement of
// velna-sim's officialized declaration picked, what it has to pay paid from one of the
// importer's dollar deposits and the rest guaranteed, and "&Ok".
void pagoLiquidacion(PedidosEscrituraTest &t)
{
    FMain &w = FMain::Carga();
    bool visto = false;
    const WhenModalOf<frmPresupGral> presupuesto([&](frmPresupGral &f) {
        visto = true;
        f.TPGral->setCurrentIndex(frmPresupGral::SolapaSubCta);
        tecleaCampo(f.adcYear, QStringLiteral("24"));
        tecleaCampo(f.AcSubCta, QStringLiteral("DOL"));
        tecleaCampo(f.adcMedio, QStringLiteral("01"));
        tecleaCampo(f.adcNro, QStringLiteral("000012345"));
        tecleaCampo(f.adcImporte, f.LaTotSubCta->text());
        t.pulsa(f.BInsSubCta);
        f.TPGral->setCurrentIndex(frmPresupGral::SolapaGarantia);
        tecleaCampo(f.AcCLGPGAR, QStringLiteral("24001G000003"));
        tecleaCampo(f.AcCLGPMGA, QStringLiteral("10"));
        tecleaCampo(f.AcMLGPIMPGAR, f.LaTotGar->text());
        t.pulsa(f.BInsGar);
        ASSERT_TRUE(f.BOk->isEnabled()) << t.cajas().join(u'\n').toStdString();
        t.arma();
        t.pulsa(f.BOk);
        ASSERT_TRUE(f.isVisible());
        t.otraVez(&f, f.BOk, Qt::Key_O, f.BCancel);
        if (f.isVisible())
            t.pulsa(f.BCancel);
    });
    const WhenModalOf<frmLiqMan> picker([&](frmLiqMan &p) {
        tecleaCampo(p.adcIddt, Oficializada);
        ASSERT_GT(p.lstLiq->count(), 0) << t.cajas().join(u'\n').toStdString();
        QTest::keyClick(p.lstLiq, Qt::Key_Return);
    });
    MainMenu::Accion(*w.menuBar(), QStringLiteral("MnuPagGar"))->trigger();
    EXPECT_TRUE(visto);
}

// "&Oficializar" (Ctrl+O) on the main window with the declaration open.
void oficializacion(PedidosEscrituraTest &t)
{
    FMain &w = FMain::Carga();
    QAction *oficializar = MainMenu::Accion(*w.menuBar(), QStringLiteral("MnuOfic"));
    ASSERT_TRUE(oficializar->isEnabled());
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    t.arma();
    QTest::keyClick(&w, Qt::Key_O, Qt::ControlModifier);
    t.m_encendido = oficializar->isEnabled();
    QTest::keyClick(&w, Qt::Key_O, Qt::ControlModifier);
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

const Pedido Pedidos[] = {
    {"Aviso de Carga, &Ok", "sd_avc", "Consultas, Declaraciones Oficializadas", {},
     avisoDeCarga,
     [](PedidosEscrituraTest &t) { return t.recibidos(Oficializada, QStringLiteral("sd_avc")); }},
    {"Ingreso Ventaja Draw - Back, &Aceptar", "sd_ingdbk", "consulte en la aduana", {},
     ventajaDrawBack,
     [](PedidosEscrituraTest &t) {
         return t.recibidos(Oficializada, QStringLiteral("sd_ingdbk"));
     }},
    {"Constitución garantías en efectivo, Ingresar, &Aceptar", "sd_cge", "Consultas, Garantías",
     {}, garantiaEfectivo,
     [](PedidosEscrituraTest &t) { return int(GarStore::of(t.sim()).garantias().size()); }},
    {"Registro Certificado de tipificacion, &Registrar", "sd_regctc",
     "Certificado, Consulta Certificado de tipificacion", {}, registroCertificado,
     [](PedidosEscrituraTest &t) {
         return int(t.sim().data().table(QStringLiteral("certificados.txt")).size());
     }},
    {"Zona franca, Presentación de Declaraciones, &Presentar", "sd_actpre",
     "pida de nuevo los datos de la declaración",
     [](PedidosEscrituraTest &t) { Inicio::gCuit = UsuarioZonaFranca; }, presentacionZonaFranca,
     [](PedidosEscrituraTest &t) {
         return t.estadoZonaFranca(ZonaFrancaPresentar) == u"PRESENTADA" ? 1 : 0;
     }},
    {"Zona franca, Anulación de Declaraciones, A&nular", "sd_actanu",
     "pida de nuevo los datos de la declaración",
     [](PedidosEscrituraTest &t) { Inicio::gCuit = UsuarioZonaFranca; }, anulacionZonaFranca,
     [](PedidosEscrituraTest &t) {
         return t.estadoZonaFranca(ZonaFrancaAnular) == u"ANULADA" ? 1 : 0;
     }},
    {"Transferencia de declaracion al Centralizador, &Aceptar", "sd_ctrfddt",
     "ninguna consulta de este programa muestra las transferencias", {},
     transferenciaCentralizador,
     [](PedidosEscrituraTest &t) {
         return SimServices::lineasTransferidas(t.sim(), Transferir).isEmpty() ? 0 : 1;
     }},
    {"Pagar/Garantizar una liquidación pendiente, &Ok", "sd_pago",
     "Recaudación, Pagar/Garantizar una liquidación pendiente", {}, pagoLiquidacion,
     [](PedidosEscrituraTest &t) {
         return t.recibidos(QStringLiteral("24001LM01000007K"), QStringLiteral("sd_pago"));
     }},
    {"&Oficializar", "or_oficializa", "Consultas, Declaraciones Oficializadas",
     [](PedidosEscrituraTest &t) {
         // Kept from the case before, whose registration changed nothing here.
         if (!t.huella().contains(QStringLiteral("DDT %1 -").arg(Registrar))) {
             DeclaracionesDatos::insertaDdt(t.base(), Registrar,
                                            {{"ISTA", QStringLiteral("IC04")}});
             DeclaracionesDatos::insertaItems(t.base(), Registrar, QStringLiteral("VV"));
         }
         guardaDeclaracionEntera(t.sim(), Registrar, 2);
         Constantes::gIddtActual = Registrar;
         t.ingresa(Despachante);
         entraEstado(MenuStates::Estado::Oficializar);
     },
     oficializacion,
     [](PedidosEscrituraTest &t) { return int(t.store().registros().size()); }},
};

const struct
{
    const char *nombre;
    Failure falla;
    const char *motivo; // what the box says happened
} Fallas[] = {
    {"the connection closed after the work", Failure::DropAfterWork, "cerró la conexión"},
    {"no answer in time after the work", Failure::Slow, "no respondió en 2 segundos"},
    {"the answer cut after the work", Failure::CutAfterWork, "no tiene la forma esperada"},
    {"a proxy's 502 after the work", Failure::BadGatewayAfterWork, "estado HTTP 502"},
};

std::pair<int, QStringList> PedidosEscrituraTest::envia(const Pedido &p, Failure falla)
{
    m_lento.reset();
    m_sim->renew();
    Inicio::gCuit = Despachante;
    Constantes::gIddtActual.clear();
    ZonaFranca::gRefDeclaracion.clear();
    entraEstado(MenuStates::Estado::Conexion);
    if (p.prepara)
        p.prepara(*this);
    const int hechos = p.hechos(*this);
    const QStringList antes = huella();
    m_pedido = &p;
    m_servicio = QString::fromLatin1(p.servicio);
    m_falla = falla;
    m_pedidosAntes.reset();
    m_dialogs->clear();
    m_encendido.reset();
    m_hechosPrimero.reset();
    m_alcanzados.clear();
    m_guardadas.clear();

    p.envia(*this);
    return {hechos, antes};
}

// Sends p from its window with velna-sim doing the work and then answering as `falla` says, and
// checks that the outcome was taken as unknown: the box says `dice`, sent once and done once, the
// button that would send it again off, nothing stored here lost.
void PedidosEscrituraTest::incierto(const Pedido &p, Failure falla, const QStringList &dice)
{
    m_otraVezEnvia = false;
    const auto [hechos, antes] = envia(p, falla);
    if (!m_pedidosAntes) {
        ADD_FAILURE() << "the window never came to the send";
        return;
    }
    EXPECT_EQ(sim().requestCount(m_servicio), *m_pedidosAntes + 1) << "sent once, and no more";
    EXPECT_EQ(p.hechos(*this), hechos + 1) << "velna-sim did it once";
    EXPECT_TRUE(m_encendido.has_value()) << "the window was left before the second press";
    EXPECT_FALSE(m_encendido.value_or(true)) << "the button that sends it again is off";
    const QStringList vistas = cajas();
    EXPECT_EQ(vistas.size(), 1) << vistas.join(u'\n').toStdString();
    const QString caja = vistas.value(0);
    for (const QString &parte : dice)
        EXPECT_TRUE(caja.contains(parte)) << caja.toStdString();
    QStringList esperada = antes + m_guardadas;
    QStringList quedo = huella();
    esperada.sort();
    quedo.sort();
    EXPECT_EQ(quedo, esperada) << "nothing stored here is lost or half-written";
    EXPECT_TRUE(m_alcanzados.isEmpty()) << m_alcanzados.join(u' ').toStdString();
    sim().clearFailures();
}

// Sends p from its window with velna-sim doing the work and then answering as `falla` says, and
// checks that the answer was taken for the refusal it reads as: the one box is `caja` (title|text),
// the button is on again, and pressed once more it sends a new request, which velna-sim answers
// as it would any other.
void PedidosEscrituraTest::rechazado(const Pedido &p, Failure falla, const QString &caja)
{
    m_otraVezEnvia = true;
    const auto [hechos, antes] = envia(p, falla);
    m_otraVezEnvia = false;
    if (!m_pedidosAntes) {
        ADD_FAILURE() << "the window never came to the send";
        return;
    }
    EXPECT_EQ(m_hechosPrimero.value_or(-1), hechos + 1) << "velna-sim did it";
    EXPECT_TRUE(m_encendido.value_or(false)) << "the button is on again";
    EXPECT_EQ(sim().requestCount(m_servicio), *m_pedidosAntes + 2)
        << "the second press sent a new request";
    const QStringList vistas = cajas();
    ASSERT_EQ(vistas.size(), 2) << vistas.join(u'\n').toStdString();
    EXPECT_EQ(vistas[0], caja);
    EXPECT_FALSE(vistas[1].contains(QStringLiteral("No se sabe"))) << vistas[1].toStdString();
    QStringList quedo = huella();
    QStringList esperada = antes;
    esperada.sort();
    quedo.sort();
    EXPECT_EQ(quedo, esperada) << "nothing stored here is lost or left behind";
    sim().clearFailures();
}

TEST_P(PedidosEscrituraTest, AnAnswerLostOrUnreadableAfterTheWorkIsAnUnknownOutcome)
{
    for (const Pedido &p : Pedidos) {
        for (const auto &f : Fallas) {
            SCOPED_TRACE(std::string(p.ventana) + ": " + f.nombre);
            incierto(p, f.falla,
                     {QString::fromUtf8(f.motivo),
                      QStringLiteral("No se sabe si el sistema central hizo lo pedido"),
                      QString::fromUtf8(p.mirar)});
        }
    }
}

// The central system did the work and answered without what the request was made for: it may
// have been done, so the window offers no second send, as after a lost answer, and the box says
// what is missing and where to look. The other requests of the table are answered "OK" alone and
// done then (a certificate's registration too, its box saying that no identifier came), or take
// "OK" alone for what it says (below).
TEST_P(PedidosEscrituraTest, AnOkWithoutItsNumberAfterTheWorkIsAnUnknownOutcome)
{
    const struct
    {
        const char *servicio;
        const char *falta;
        const char *incierto;
    } casos[] = {
        {"or_oficializa",
         "no devolvió el número de oficialización de la declaración 24001IC04000101@",
         "Consulte en el sistema central si quedó oficializada antes de oficializarla de nuevo"},
    };
    for (const auto &s : casos) {
        const Pedido *p =
            std::find_if(std::begin(Pedidos), std::end(Pedidos),
                         [&](const Pedido &q) { return qstrcmp(q.servicio, s.servicio) == 0; });
        ASSERT_NE(p, std::end(Pedidos)) << s.servicio;
        SCOPED_TRACE(p->ventana);
        incierto(*p, Failure::EmptyOkAfterWork,
                 {QString::fromUtf8(s.falta), QString::fromUtf8(s.incierto),
                  QString::fromUtf8(p->mirar)});
    }
}

// "OK" with the status row alone, as velna-sim's `--lose-answer <service>:empty` answers after
// doing the work: a payment and a guarantee read it as refused without a reason, a load notice
// as made without its identifier (message 8023). The window says so, with no word of an unknown
// outcome, and its button is on again: the broker may correct and send again.
TEST_P(PedidosEscrituraTest, AnOkAloneIsTakenForWhatItSays)
{
    const struct
    {
        const char *servicio;
        const char *caja; // title|text
    } casos[] = {
        {"sd_avc", "ZUR|8023 - No hay declaraciones oficializadas para los datos de la consulta."},
        {"sd_cge", "49 - Constitución de garantías|El sistema central rechazó el pedido sin decir "
                   "el motivo."},
        {"sd_pago", "50 - Pago electrónico|El sistema central rechazó el pedido sin decir el "
                    "motivo."},
    };
    for (const auto &c : casos) {
        const Pedido *p =
            std::find_if(std::begin(Pedidos), std::end(Pedidos),
                         [&](const Pedido &q) { return qstrcmp(q.servicio, c.servicio) == 0; });
        ASSERT_NE(p, std::end(Pedidos)) << c.servicio;
        SCOPED_TRACE(p->ventana);
        rechazado(*p, Failure::EmptyOkAfterWork, QString::fromUtf8(c.caja));
    }
}

} // namespace
