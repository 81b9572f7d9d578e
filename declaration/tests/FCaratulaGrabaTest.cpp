// The header form's accept, store and cancel, and the reopening of what they stored, driven
// with the keyboard against a velna-sim of the test's own.
#include "CaratulaGrabaDatos.h"
#include "CatalogoIdentificadores.h"
#include "Entrel.h"
#include "FCaratula.h"
#include "FMain.h"
#include "MainMenu.h"
#include "MenuFnc.h"
#include "OficStore.h"
#include "Recorrido.h"
#include "ScriptedDialogs.h"
#include "SimFixture.h"
#include "WhenModal.h"
#include "ZelInfo.h"
#include "ZelOfic.h"
#include "ZelSrvConsultas.h"

#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

#include <functional>

namespace {

class GrabaInstalacion : public ZelInfo::Control
{
public:
    QString IdInstalacion() override { return QStringLiteral("ZEL-1"); }
    QString TipoUsuario() override { return QString(); }
};

// Signed in at office 001 with the connection menus; IC04 asks for no motive unless a case
// says so; services go to the test's velna-sim.
class GrabaCaratulaTest : public CaratulaGrabaDbTest
{
protected:
    void SetUp() override
    {
        CaratulaGrabaDbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        db().Execute(QStringLiteral("UPDATE GEN SET CDDTMOT = 'P' WHERE ISTA = 'IC04'"));
        Constantes::gDescDesp = QStringLiteral("DESPACHANTE DE PRUEBA");
        Constantes::gIddtActual.clear();
        Constantes::gMainHost = QStringLiteral("NODOF");
        m_sim.routeServices(db(), Constantes::gMainHost);
        FMain &w = FMain::Carga();
        ZelInfo::setControl(&m_instalacion);
        ZelOfic::setIdRed([] { return QStringLiteral("usuario1"); });
        w.show();
        w.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        MenuFnc::HabilitaMenuConexion();
    }

    void TearDown() override
    {
        delete FCaratula::instance();
        delete FMain::instance();
        ZelOfic::setIdRed(nullptr);
        ZelInfo::setControl(nullptr);
        while (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
        Constantes::gIddtActual.clear();
        DbTest::TearDown();
    }

    // Opens the header form in the mode (F3 for a new declaration) and runs `act` on it;
    // whatever `act` leaves open is cancelled.
    void abre(int modo, const std::function<void(FCaratula &)> &act)
    {
        const WhenModal modal([&](QWidget *w) {
            auto *f = qobject_cast<FCaratula *>(w);
            if (!f) {
                ADD_FAILURE() << "the modal window is not the header form";
                return;
            }
            QApplication::setActiveWindow(f);
            if (QTest::qWaitForWindowActive(f))
                act(*f);
            if (FCaratula::instance() && FCaratula::instance()->isVisible())
                boton("BCancel")->click();
        });
        if (modo == 0) {
            QApplication::setActiveWindow(&FMain::Carga());
            QTest::keyClick(&FMain::Carga(), Qt::Key_F3);
        } else {
            FCaratula &f = FCaratula::Carga();
            f.gModo = 1;
            f.InitForm();
        }
        espera();
    }

    static QPushButton *boton(const char *nombre)
    {
        return FCaratula::instance()->findChild<QPushButton *>(QString::fromLatin1(nombre));
    }
    static Entrel *entrel(const char *nombre)
    {
        return FCaratula::instance()->findChild<Entrel *>(QString::fromLatin1(nombre));
    }
    static QTreeWidget *lista(const char *nombre)
    {
        return FCaratula::instance()->findChild<QTreeWidget *>(QString::fromLatin1(nombre));
    }
    static QString identificador()
    {
        return FCaratula::instance()->findChild<QLabel *>(QStringLiteral("LaIddtextDesc"))->text();
    }
    static QStringList filas(const char *nombre)
    {
        QStringList textos;
        QTreeWidget *l = lista(nombre);
        for (int i = 0; i < l->topLevelItemCount(); ++i) {
            QStringList celdas;
            for (int c = 0; c < l->columnCount(); ++c)
                celdas << l->topLevelItem(i)->text(c);
            textos << celdas.join(u'|');
        }
        // The lists sort themselves as the user asks; their order is not what is tested.
        textos.sort();
        return textos;
    }

    static void espera()
    {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }

    // Types into a field and leaves it with Tab, as the user does.
    static void teclea(const char *campo, const QString &texto)
    {
        QLineEdit *edit = entrel(campo)->lineEdit();
        edit->setFocus();
        // The field left is checked before anything is typed here, as with a user.
        espera();
        edit->selectAll();
        if (texto.isEmpty())
            QTest::keyClick(edit, Qt::Key_Delete);
        else
            QTest::keyClicks(edit, texto);
        QTest::keyClick(edit, Qt::Key_Tab);
        espera();
    }

    // Answers yes to "all invoices present". The answer's own check enables the invoice
    // buttons; they are enabled here as that check leaves them.
    static void respondePresencia()
    {
        teclea("acPresencia", QStringLiteral("S"));
        boton("BInsFac")->setEnabled(true);
        boton("BBajaFac")->setEnabled(true);
    }

    static void pulsa(const char *nombre)
    {
        QTest::mouseClick(boton(nombre), Qt::LeftButton);
        espera();
    }

    // A header of IC04 with its mandatory fields and one row in each list; the field
    // `salvo` is left as the form opened it.
    static void llenaCabecera(const char *salvo = nullptr)
    {
        const auto llena = [salvo](const char *campo, const char *texto) {
            if (!salvo || qstrcmp(campo, salvo) != 0)
                teclea(campo, QString::fromUtf8(texto));
        };
        teclea("AcIsta", QStringLiteral("IC04"));
        llena("AcNddtimmioe", "30701234568");
        llena("AcCddtiva", "I");
        llena("AcCddtpaidst", "203");
        teclea("AcCddtdevfob", QStringLiteral("DOL"));
        teclea("AcMddtfob", QStringLiteral("1000"));
        teclea("AcCddtdevfle", QStringLiteral("DOL"));
        teclea("AcMddtfle", QStringLiteral("200"));
        teclea("AcCddtdevass", QStringLiteral("DOL"));
        teclea("AcMddtass", QStringLiteral("24"));
        teclea("AcAjuinc", QStringLiteral("12,5"));
        llena("AcCddtincote", "FOB");
        teclea("AcCzcp", QStringLiteral("DATO1"));
        teclea("AcMcpl", QStringLiteral("UNO"));
        pulsa("BInsertar");
        respondePresencia();
        teclea("AcReferencia", QStringLiteral("A-1"));
        pulsa("BInsFac");
        teclea("AcTipo", QStringLiteral("CUIT"));
        teclea("AcNumero", QStringLiteral("20111111112"));
        teclea("AcNombre", QStringLiteral("PEREZ"));
        teclea("AcDomicilio", QStringLiteral("Calle 1"));
        pulsa("BInsTrc");
    }

    QStringList mensajes() const
    {
        QStringList textos;
        for (const Dialogs::MessageBox &m : m_dialogs->messages())
            textos << m.text;
        return textos;
    }

    // A header accepted through the form, then given a gross-income jurisdiction and a valid
    // gross-income row; its identifier, empty when the accept did not go through.
    QString conIngresosBrutos()
    {
        QString id;
        abre(0, [&](FCaratula &) {
            llenaCabecera();
            id = identificador();
            pulsa("BOk");
        });
        if (Constantes::gIddtActual != id)
            return QString();
        db().Execute(QStringLiteral("INSERT INTO DIB (IDDT, CDIBJURIS) VALUES (?, '901')"), {id});
        db().Execute(QStringLiteral("INSERT INTO CIB (IDDT, CCIBSTUIB) VALUES (?, 'V')"), {id});
        return id;
    }

    int cabeceras() { return filasDe(db(), QStringLiteral("SELECT IDDT FROM DDT")).size(); }
    QAction *accion(const char *nombre)
    {
        return MainMenu::Accion(*FMain::Carga().menuBar(), QString::fromLatin1(nombre));
    }

    SimFixture m_sim;
    GrabaInstalacion m_instalacion;
};
ZEL_DB_TEST_SUITE(GrabaCaratulaTest);

TEST_P(GrabaCaratulaTest, AcceptStoresSendsLocksAndOpensTheDeclaration)
{
    QString id;
    abre(0, [&](FCaratula &) {
        llenaCabecera();
        ASSERT_TRUE(m_dialogs->shown().isEmpty()) << mensajes().join(u'|').toStdString();
        id = identificador();
        pulsa("BOk");
        EXPECT_TRUE(m_dialogs->shown().isEmpty()) << mensajes().join(u'|').toStdString();
    });
    ASSERT_FALSE(id.isEmpty());
    EXPECT_FALSE(FCaratula::instance() && FCaratula::instance()->isVisible());
    EXPECT_EQ(Constantes::gIddtActual, id);
    EXPECT_EQ(Constantes::gIstaActual, QStringLiteral("IC04"));
    EXPECT_EQ(Constantes::gPacOri, QStringLiteral("N"));
    EXPECT_TRUE(accion("MnuIngItem")->isEnabled()) << "the declaration menus";

    EXPECT_EQ(filasDe(db(), QStringLiteral("SELECT IDDT, NDDTIMMIOE, MDDTFOB, MDDTASS, CDDTSTUSGG, "
                                           "CDDTZELID FROM DDT")),
              QStringList{id + QStringLiteral("|30701234568|1000.00|24.00|V|ZEL-1")});
    EXPECT_EQ(filasDe(db(), QStringLiteral("SELECT CCPL, MCPL FROM CPL")),
              QStringList{QStringLiteral("DATO1|UNO")});
    EXPECT_EQ(filasDe(db(), QStringLiteral("SELECT CDVDPRSDOC, LDVDREFDOC FROM DVD")),
              QStringList{QStringLiteral("S|A-1")});
    EXPECT_EQ(filasDe(db(), QStringLiteral("SELECT CTRCNUMDOC, LTRCDOMIC FROM TRC")),
              QStringList{QStringLiteral("20111111112|CALLE 1")});
    EXPECT_EQ(filasDe(db(), QStringLiteral("SELECT MTPRAJUINC FROM TPR")),
              QStringList{QStringLiteral("12.50")});

    // The central system holds the header and answers for it.
    OficStore &store = OficStore::of(m_sim.server());
    EXPECT_TRUE(store.tieneCabecera(id));
    EXPECT_EQ(store.filas(id, QStringLiteral("TRC")).size(), 1);
    ZelSrv::DatosDDT datos;
    QString errText = QStringLiteral("0");
    ASSERT_TRUE(ZelSrv::ConsultaDDT(id, datos, errText))
        << errText.toStdString() << store.bloques(id).join(u',').toStdString()
        << SimServer::renderGrid(m_sim.server().lastRequest(QStringLiteral("sd_ddt")))
               .toStdString();
    EXPECT_EQ(datos.campo[0], QStringLiteral("IC04"));
    EXPECT_EQ(datos.campo[2], QStringLiteral("001"));
    EXPECT_EQ(datos.campo[5], QStringLiteral("30701234568"));
}

TEST_P(GrabaCaratulaTest, ReopeningShowsWhatWasStored)
{
    QString id;
    abre(0, [&](FCaratula &) {
        llenaCabecera();
        teclea("AcCzcp", QStringLiteral("DATO2"));
        teclea("AcMcpl", QStringLiteral("DOS"));
        pulsa("BInsertar");
        teclea("AcReferencia", QStringLiteral("A-2"));
        pulsa("BInsFac");
        id = identificador();
        pulsa("BOk");
    });
    ASSERT_EQ(Constantes::gIddtActual, id);
    m_dialogs->clear();

    abre(1, [&](FCaratula &f) {
        EXPECT_EQ(identificador(), id);
        EXPECT_FALSE(f.gDDTModif) << "sent on this operation date";
        EXPECT_EQ(entrel("AcNddtimmioe")->text(), QStringLiteral("30701234568"));
        EXPECT_EQ(entrel("AcMddtfob")->value().toDecimal(), Decimal(1000));
        EXPECT_EQ(entrel("AcMddtass")->value().toDecimal(), Decimal(24));
        EXPECT_EQ(entrel("AcPorcen")->value().toDecimal(), Decimal(2)) << "24 of 1200";
        EXPECT_EQ(entrel("AcAjuinc")->value().toDecimal(),
                  Decimal::parseDot(QStringLiteral("12.5")).value());
        EXPECT_EQ(entrel("acPresencia")->value().toText(), QStringLiteral("S"));
        EXPECT_EQ(filas("lstInfo"),
                  (QStringList{QStringLiteral("DATO1|UNO"), QStringLiteral("DATO2|DOS")}));
        EXPECT_EQ(filas("lstFact"), (QStringList{QStringLiteral("A-1"), QStringLiteral("A-2")}));
        EXPECT_EQ(filas("lstTrf"), QStringList{QStringLiteral("CUIT|20111111112|PEREZ|CALLE 1")});
        EXPECT_EQ(lista("lstTrf")->currentItem(), lista("lstTrf")->topLevelItem(0));
        // Accepting the unchanged header sends nothing and keeps it open.
        const int enviados = m_sim.server().requestCount(QStringLiteral("so_ddt_c"));
        pulsa("BOk");
        EXPECT_EQ(m_sim.server().requestCount(QStringLiteral("so_ddt_c")), enviados);
    });
    EXPECT_TRUE(m_dialogs->shown().isEmpty()) << mensajes().join(u'|').toStdString();
    EXPECT_EQ(Constantes::gIddtActual, id);

    // On another operation date the header must be accepted again.
    db().setOperDate(QStringLiteral("16/03/2005"));
    abre(1, [&](FCaratula &f) { EXPECT_TRUE(f.gDDTModif); });
}

// A stored header passed over field by field on every page, with Tab or with Enter, is not
// changed: accepted, it sends nothing and stays open.
TEST_P(GrabaCaratulaTest, AStoredHeaderPassedOverIsNotSentAgain)
{
    QString id;
    abre(0, [&](FCaratula &) {
        llenaCabecera();
        id = identificador();
        pulsa("BOk");
    });
    ASSERT_EQ(Constantes::gIddtActual, id);
    // The agreement number open and stored.
    db().Execute(QStringLiteral("UPDATE GEN SET NDDTNUMCVT = 'F' WHERE ISTA = 'IC04'"));
    db().Execute(QStringLiteral("UPDATE DDT SET NDDTNUMCVT = '77' WHERE IDDTEXT = ?"), {id});
    m_dialogs->clear();

    for (const Qt::Key tecla : {Qt::Key_Tab, Qt::Key_Return}) {
        SCOPED_TRACE(tecla == Qt::Key_Tab ? "Tab" : "Enter");
        abre(1, [&](FCaratula &f) {
            ASSERT_FALSE(f.gDDTModif);
            entrel("AcNddtimmioe")->SetFocus();
            espera();
            const QSet<QString> vistos =
                Recorrido::porCampos(f.findChild<QTabWidget *>(QStringLiteral("TInfo")), tecla);
            for (const char *campo : {"AcNddtimmioe", "AcNddtnumcvt", "AcMddtfob", "AcCddtdevass",
                                      "AcMddtass", "AcAjuinc", "acPresencia"})
                EXPECT_TRUE(vistos.contains(QLatin1String(campo))) << campo;
            EXPECT_FALSE(f.gDDTModif);
            const int enviados = m_sim.server().requestCount(QStringLiteral("so_ddt_c"));
            pulsa("BOk");
            EXPECT_EQ(m_sim.server().requestCount(QStringLiteral("so_ddt_c")), enviados);
        });
    }
    EXPECT_TRUE(m_dialogs->shown().isEmpty()) << mensajes().join(u'|').toStdString();
}

// Ctrl with Tab or the page keys turns the header's pages back and forth, past those the
// destination type leaves closed.
TEST_P(GrabaCaratulaTest, ThePagesTurnFromTheKeyboard)
{
    QString id;
    abre(0, [&](FCaratula &) {
        llenaCabecera();
        id = identificador();
        pulsa("BOk");
    });
    ASSERT_EQ(Constantes::gIddtActual, id);
    abre(1, [&](FCaratula &f) {
        EXPECT_EQ(Recorrido::pasosDeSolapas(f.findChild<QTabWidget *>(QStringLiteral("TInfo")),
                                            [] { entrel("AcNddtimmioe")->SetFocus(); }),
                  QStringList());
    });
}

// A header stored without the importer's name, as an import stores one, opens with the name
// looked up at the central system, as typing the CUIT shows it; the stored name shows as stored.
TEST_P(GrabaCaratulaTest, ReopeningShowsTheImportersName)
{
    QString id, nombre;
    abre(0, [&](FCaratula &f) {
        llenaCabecera();
        id = identificador();
        nombre = f.findChild<QLabel *>(QStringLiteral("LaLddtnomioeDesc"))->text();
        pulsa("BOk");
    });
    ASSERT_EQ(Constantes::gIddtActual, id);
    ASSERT_FALSE(nombre.isEmpty());
    for (const bool guardado : {true, false}) {
        SCOPED_TRACE(guardado ? "stored" : "not stored");
        if (!guardado)
            db().Execute(QStringLiteral("UPDATE DDT SET LDDTNOMIOE = NULL WHERE IDDTEXT = ?"),
                         {id});
        m_dialogs->clear();
        abre(1, [&](FCaratula &f) {
            EXPECT_EQ(f.findChild<QLabel *>(QStringLiteral("LaLddtnomioeDesc"))->text(), nombre);
            EXPECT_TRUE(entrel("AcNddtimmioe")->isTextOk());
        });
        EXPECT_TRUE(m_dialogs->shown().isEmpty()) << mensajes().join(u'|').toStdString();
    }
}

TEST_P(GrabaCaratulaTest, StoreWritesWithoutSendingAndClosesTheDeclaration)
{
    QString id;
    abre(0, [&](FCaratula &) {
        llenaCabecera();
        id = identificador();
        pulsa("BAlmacenar");
        EXPECT_TRUE(m_dialogs->shown().isEmpty()) << mensajes().join(u'|').toStdString();
    });
    EXPECT_FALSE(FCaratula::instance() && FCaratula::instance()->isVisible());
    EXPECT_TRUE(Constantes::gIddtActual.isEmpty());
    EXPECT_TRUE(accion("MnuIng")->isEnabled()) << "the connection menus";
    EXPECT_EQ(m_sim.server().requestCount(QStringLiteral("so_ddt_c")), 0);
    EXPECT_EQ(filasDe(db(), QStringLiteral("SELECT IDDT, CDDTSTUSGG, CDDTZELID FROM DDT")),
              QStringList{id + QStringLiteral("|X|NULL")});
    EXPECT_EQ(filasDe(db(), QStringLiteral("SELECT CTRCNUMDOC FROM TRC")).size(), 1);

    // Reopened, it must be accepted again.
    Constantes::gIddtActual = id;
    abre(1, [&](FCaratula &f) {
        EXPECT_TRUE(f.gDDTModif);
        EXPECT_EQ(filas("lstInfo"), QStringList{QStringLiteral("DATO1|UNO")});
    });
}

// The percentage shown from amounts that give no round one (30 of 3300 shows 0,91) must not
// turn the typed insurance into that of the rounded percentage (30,03) when the header is
// stored, new or reopened.
TEST_P(GrabaCaratulaTest, StoringKeepsTheTypedInsuranceWhenItsPercentageIsRounded)
{
    QString id;
    abre(0, [&](FCaratula &) {
        llenaCabecera();
        teclea("AcMddtfob", QStringLiteral("3000"));
        teclea("AcMddtfle", QStringLiteral("300"));
        teclea("AcMddtass", QStringLiteral("30"));
        EXPECT_EQ(entrel("AcPorcen")->text(), u"0,91");
        id = identificador();
        pulsa("BAlmacenar");
        EXPECT_TRUE(m_dialogs->shown().isEmpty()) << mensajes().join(u'|').toStdString();
    });
    const QString montos = QStringLiteral("SELECT MDDTFOB, MDDTFLE, MDDTASS FROM DDT");
    EXPECT_EQ(filasDe(db(), montos), QStringList{QStringLiteral("3000.00|300.00|30.00")});

    Constantes::gIddtActual = id;
    abre(1, [&](FCaratula &) {
        EXPECT_EQ(entrel("AcMddtass")->text(), u"30,00");
        EXPECT_EQ(entrel("AcPorcen")->text(), u"0,91");
        pulsa("BAlmacenar");
    });
    EXPECT_EQ(filasDe(db(), montos), QStringList{QStringLiteral("3000.00|300.00|30.00")})
        << "reopened and stored again";

    // A percentage the broker types is taken as shown.
    Constantes::gIddtActual = id;
    abre(1, [&](FCaratula &) {
        teclea("AcPorcen", QStringLiteral("2"));
        EXPECT_EQ(entrel("AcMddtass")->text(), u"66,00");
        pulsa("BAlmacenar");
    });
    EXPECT_EQ(filasDe(db(), montos), QStringList{QStringLiteral("3000.00|300.00|66.00")});
}

TEST_P(GrabaCaratulaTest, CancelWritesNothing)
{
    abre(0, [&](FCaratula &) {
        llenaCabecera();
        pulsa("BCancel");
    });
    EXPECT_EQ(cabeceras(), 0);
    EXPECT_TRUE(Constantes::gIddtActual.isEmpty());
    EXPECT_EQ(m_sim.server().requestCount(QStringLiteral("so_ddt_c")), 0);
}

TEST_P(GrabaCaratulaTest, ARefusedSendingLeavesNothingOfANewDeclaration)
{
    m_sim.server().injectFailure(QStringLiteral("so_ddt_c"), SimServer::Failure::Err,
                                 QStringLiteral("Declaración rechazada"));
    abre(0, [&](FCaratula &) {
        llenaCabecera();
        pulsa("BOk");
        EXPECT_FALSE(m_dialogs->shown().isEmpty()) << "the failure is shown";
        EXPECT_TRUE(FCaratula::instance()->isVisible());
        EXPECT_EQ(cabeceras(), 0);
        EXPECT_TRUE(filasDe(db(), QStringLiteral("SELECT * FROM TRC")).isEmpty());

        // Once the central system takes it, the same form stores and sends it.
        m_sim.server().clearFailures();
        m_dialogs->clear();
        pulsa("BOk");
        EXPECT_TRUE(m_dialogs->shown().isEmpty()) << mensajes().join(u'|').toStdString();
    });
    EXPECT_EQ(cabeceras(), 1);
    EXPECT_FALSE(Constantes::gIddtActual.isEmpty());

    // An open declaration keeps what it wrote, marked to be sent again.
    m_sim.server().injectFailure(QStringLiteral("so_ddt_c"), SimServer::Failure::Err,
                                 QStringLiteral("Declaración rechazada"));
    abre(1, [&](FCaratula &f) {
        f.gDDTModif = true; // what the amount's own check marks
        teclea("AcMddtfob", QStringLiteral("1500"));
        pulsa("BOk");
        EXPECT_TRUE(FCaratula::instance()->isVisible());
    });
    EXPECT_EQ(filasDe(db(), QStringLiteral("SELECT MDDTFOB, CDDTSTUSGG FROM DDT")),
              QStringList{QStringLiteral("1500.00|X")});
}

// A store the database refuses keeps nothing and says why: the store's message (1700 for a new
// declaration, 1701 for an open one) with the database's reason and where it was met.
TEST_P(GrabaCaratulaTest, AFailedStoreShowsItsCause)
{
    QString id;
    abre(0, [&](FCaratula &) {
        llenaCabecera();
        id = identificador();
        pulsa("BAlmacenar");
    });
    ASSERT_EQ(cabeceras(), 1);
    const auto sinTerceros = [&] {
        db().Execute(QStringLiteral("ALTER TABLE TRC RENAME TO TRC_APARTE"));
    };
    const auto causaMostrada = [&](int numero) {
        const QStringList textos = mensajes();
        ASSERT_EQ(textos.size(), 1) << textos.join(u'|').toStdString();
        const QString &t = textos.first();
        EXPECT_TRUE(t.startsWith(QString::number(numero) + QStringLiteral(" - ")))
            << t.toStdString();
        EXPECT_TRUE(t.contains(u"TRC", Qt::CaseInsensitive)) << t.toStdString();
        EXPECT_TRUE(t.contains(u"FCaratula.ActualizaTerceros")) << t.toStdString();
    };

    abre(0, [&](FCaratula &) {
        llenaCabecera();
        sinTerceros();
        m_dialogs->clear();
        pulsa("BAlmacenar");
        causaMostrada(1700);
        EXPECT_TRUE(FCaratula::instance()->isVisible());
    });
    EXPECT_EQ(cabeceras(), 1);
    db().Execute(QStringLiteral("ALTER TABLE TRC_APARTE RENAME TO TRC"));

    Constantes::gIddtActual = id;
    abre(1, [&](FCaratula &f) {
        f.gDDTModif = true; // what the amount's own check marks
        teclea("AcMddtfob", QStringLiteral("1500"));
        sinTerceros();
        m_dialogs->clear();
        pulsa("BOk");
        causaMostrada(1701);
        EXPECT_TRUE(FCaratula::instance()->isVisible());
    });
    EXPECT_EQ(filasDe(db(), QStringLiteral("SELECT MDDTFOB FROM DDT")),
              QStringList{QStringLiteral("1000.00")});
    EXPECT_EQ(m_sim.server().requestCount(QStringLiteral("so_ddt_c")), 0);
}

// Each refusal leaves the form open and writes nothing.
TEST_P(GrabaCaratulaTest, AcceptRefusesWhatDoesNotGoTogether)
{
    const struct
    {
        const char *caso;
        const char *gen; // a change of IC04's indicators, or nullptr
        std::function<void()> teclas;
        const char *mensaje;
    } casos[] = {
        {"a currency without its amount", nullptr,
         [] {
             // Typed, the mandatory amount's own check refuses it empty; a header stored
             // without it comes back accepted as it was.
             entrel("AcMddtfob")->setText(QString());
             entrel("AcMddtfob")->setIsTextOk(true);
         },
         "Monto sin moneda"},
        {"invoices required and none listed", nullptr,
         [] {
             lista("lstFact")->setCurrentItem(lista("lstFact")->topLevelItem(0));
             pulsa("BBajaFac");
         },
         "Faltan facturas"},
        {"the importer among the third parties", nullptr,
         [] {
             // Typed, the number's own check refuses the importer; a list brought from a
             // stored header is checked again when it is accepted.
             new QTreeWidgetItem(lista("lstTrf"),
                                 {QStringLiteral("CUIT"), QStringLiteral("30701234568"),
                                  QStringLiteral("ACME"), QStringLiteral("CALLE 2")});
         },
         "El importador es un tercero"},
        {"a motive that applies, left empty", "CDDTMOT = 'F', CDDTBURDST = 'F'",
         [] { teclea("AcCddtBurdst", QStringLiteral("001")); }, "Motivo inexistente"},
        {"a term longer than the motive's", "CDDTMOT = 'F', CDDTBURDST = 'F'",
         [] {
             teclea("AcCddtBurdst", QStringLiteral("001"));
             teclea("AcCddtmot", QStringLiteral("M30"));
             teclea("AcQddtregsus", QStringLiteral("31"));
         },
         "Plazo mayor al del motivo"},
        {"a motive that asks for an authorisation, without one", "CDDTMOT = 'F', CDDTBURDST = 'F'",
         [] {
             teclea("AcCddtBurdst", QStringLiteral("001"));
             teclea("AcCddtmot", QStringLiteral("A30"));
             teclea("AcQddtregsus", QStringLiteral("30"));
         },
         "Mensaje 451"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        if (c.gen)
            db().Execute(QStringLiteral("UPDATE GEN SET %1 WHERE ISTA = 'IC04'")
                             .arg(QString::fromLatin1(c.gen)));
        m_dialogs->clear();
        abre(0, [&](FCaratula &) {
            llenaCabecera();
            c.teclas();
            ASSERT_TRUE(m_dialogs->shown().isEmpty()) << mensajes().join(u'|').toStdString();
            pulsa("BOk");
            EXPECT_TRUE(mensajes().join(u'|').contains(QString::fromUtf8(c.mensaje)))
                << mensajes().join(u'|').toStdString();
            EXPECT_TRUE(FCaratula::instance()->isVisible());
        });
        EXPECT_EQ(cabeceras(), 0);
        EXPECT_EQ(m_sim.server().requestCount(QStringLiteral("so_ddt_c")), 0);
        db().Execute(QStringLiteral("UPDATE GEN SET CDDTMOT = 'P', CDDTBURDST = 'P' "
                                    "WHERE ISTA = 'IC04'"));
    }
}

// A field the destination type makes mandatory (IC04: importer, IVA, country, sale
// condition) is not stored empty: accepting checks it as its own check would a typed value.
TEST_P(GrabaCaratulaTest, AcceptRefusesAMandatoryFieldLeftEmpty)
{
    const struct
    {
        const char *campo;
        const char *mensaje;
    } casos[] = {
        {"AcNddtimmioe", "CUIT inválido"},
        {"AcCddtiva", "Mensaje 2020"},
        {"AcCddtpaidst", "Mensaje 440"},
        {"AcCddtincote", "Mensaje 470"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.campo);
        m_dialogs->clear();
        abre(0, [&](FCaratula &) {
            // Tab from the field above enters the one skipped: it is refused as it is left,
            // and keeps the focus; accepting refuses it again.
            llenaCabecera(c.campo);
            ASSERT_EQ(entrel(c.campo)->typeUse(), Entrel::UseMandatory);
            m_dialogs->clear();
            pulsa("BOk");
            EXPECT_TRUE(mensajes().join(u'|').contains(QString::fromUtf8(c.mensaje)))
                << mensajes().join(u'|').toStdString();
            EXPECT_TRUE(FCaratula::instance()->isVisible());
            EXPECT_EQ(QApplication::focusWidget(), entrel(c.campo)->lineEdit());
        });
        EXPECT_EQ(cabeceras(), 0);
        EXPECT_EQ(m_sim.server().requestCount(QStringLiteral("so_ddt_c")), 0);
    }
    // An optional field the broker empties again may stay empty (IC04's payment facility).
    m_dialogs->clear();
    abre(0, [&](FCaratula &) {
        llenaCabecera();
        ASSERT_EQ(entrel("AcCddtfacpag")->typeUse(), Entrel::UseOptional);
        teclea("AcCddtfacpag", QStringLiteral("S"));
        teclea("AcCddtfacpag", QString());
        pulsa("BOk");
        EXPECT_TRUE(m_dialogs->shown().isEmpty()) << mensajes().join(u'|').toStdString();
    });
    EXPECT_EQ(filasDe(db(), QStringLiteral("SELECT CDDTFACPAG FROM DDT")),
              QStringList{QStringLiteral("NULL")});
}

TEST_P(GrabaCaratulaTest, ATermWithinTheMotiveIsAccepted)
{
    db().Execute(
        QStringLiteral("UPDATE GEN SET CDDTMOT = 'F', CDDTBURDST = 'F' WHERE ISTA = 'IC04'"));
    abre(0, [&](FCaratula &) {
        llenaCabecera();
        teclea("AcCddtBurdst", QStringLiteral("001"));
        teclea("AcCddtmot", QStringLiteral("M30"));
        teclea("AcQddtregsus", QStringLiteral("30"));
        pulsa("BOk");
        EXPECT_TRUE(m_dialogs->shown().isEmpty()) << mensajes().join(u'|').toStdString();
    });
    EXPECT_EQ(filasDe(db(), QStringLiteral("SELECT CDDTMOT, QDDTREGSUS FROM DDT")),
              QStringList{QStringLiteral("M30|30")});
}

// A destination type with a motive and no office of destination (IC05 in velna-sim's data)
// has no transit to look up: the motive's term decides, with no transit message.
TEST_P(GrabaCaratulaTest, AMotiveWithoutAnOfficeOfDestinationKeepsToItsOwnTerm)
{
    db().Execute(
        QStringLiteral("UPDATE GEN SET CDDTMOT = 'F', CDDTBURDST = 'P' WHERE ISTA = 'IC04'"));
    const struct
    {
        const char *plazo;
        const char *mensaje; // nullptr: accepted
    } casos[] = {{"30", nullptr}, {"31", "Plazo mayor al del motivo"}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.plazo);
        // Each case starts from the connection menus, with no declaration open or stored.
        Constantes::gIddtActual.clear();
        MenuFnc::HabilitaMenuConexion();
        db().Execute(QStringLiteral("DELETE FROM DDT"));
        m_dialogs->clear();
        abre(0, [&](FCaratula &) {
            llenaCabecera();
            ASSERT_EQ(entrel("AcCddtBurdst")->typeUse(), Entrel::UseNotApplicable);
            teclea("AcCddtmot", QStringLiteral("M30"));
            teclea("AcQddtregsus", QString::fromLatin1(c.plazo));
            pulsa("BOk");
            if (c.mensaje) {
                ASSERT_EQ(mensajes().size(), 1) << mensajes().join(u'|').toStdString();
                EXPECT_TRUE(mensajes().first().contains(QString::fromUtf8(c.mensaje)))
                    << mensajes().first().toStdString();
            } else
                EXPECT_TRUE(m_dialogs->shown().isEmpty()) << mensajes().join(u'|').toStdString();
        });
        EXPECT_EQ(filasDe(db(), QStringLiteral("SELECT CDDTMOT, QDDTREGSUS FROM DDT")),
                  c.mensaje ? QStringList{} : QStringList{QStringLiteral("M30|30")});
    }
}

TEST_P(GrabaCaratulaTest, TheListsKeepOneRowPerKey)
{
    // The fields left empty as the focus goes on are optional here.
    db().Execute(QStringLiteral("UPDATE GEN SET NDDTIMMIOE = 'F' WHERE ISTA = 'IC04'"));
    abre(0, [&](FCaratula &f) {
        teclea("AcIsta", QStringLiteral("IC04"));
        teclea("AcCzcp", QStringLiteral("DATO1"));
        pulsa("BInsertar");
        EXPECT_TRUE(mensajes().join(u'|').contains(QStringLiteral("Falta código o valor")));
        EXPECT_TRUE(filas("lstInfo").isEmpty());

        teclea("AcMcpl", QStringLiteral("UNO"));
        pulsa("BInsertar");
        for (const auto &[valor, respuesta, queda] : {std::tuple{"dos", Dialogs::Answer::No, "UNO"},
                                                      {"tres", Dialogs::Answer::Yes, "TRES"}}) {
            f.gDDTModif = false;
            m_dialogs->answerMessage(respuesta);
            teclea("AcCzcp", QStringLiteral("dato1"));
            teclea("AcMcpl", QString::fromLatin1(valor));
            pulsa("BInsertar");
            EXPECT_EQ(filas("lstInfo"),
                      QStringList{QStringLiteral("DATO1|") + QString::fromLatin1(queda)});
            EXPECT_TRUE(f.gDDTModif);
            EXPECT_TRUE(entrel("AcCzcp")->text().isEmpty());
        }

        teclea("AcReferencia", QStringLiteral("A-1"));
        pulsa("BInsFac");
        EXPECT_TRUE(filas("lstFact").isEmpty()) << "presence not yet answered";
        respondePresencia();
        m_dialogs->clear();
        for (int vez = 0; vez < 2; ++vez) {
            teclea("AcReferencia", QStringLiteral("A-1"));
            pulsa("BInsFac");
        }
        EXPECT_EQ(filas("lstFact"), QStringList{QStringLiteral("A-1")});
        ASSERT_EQ(mensajes().size(), 1);
        EXPECT_TRUE(mensajes().first().endsWith(QStringLiteral("Factura ya ingresada")));

        // A double click moves an invoice back into its field, only while the field is empty.
        teclea("AcReferencia", QStringLiteral("B-1"));
        QTreeWidget *facturas = lista("lstFact");
        QTest::mouseDClick(facturas->viewport(), Qt::LeftButton, {},
                           facturas->visualItemRect(facturas->topLevelItem(0)).center());
        EXPECT_EQ(filas("lstFact").size(), 1);
        teclea("AcReferencia", QString());
        QTest::mouseDClick(facturas->viewport(), Qt::LeftButton, {},
                           facturas->visualItemRect(facturas->topLevelItem(0)).center());
        EXPECT_TRUE(filas("lstFact").isEmpty());
        EXPECT_EQ(entrel("AcReferencia")->text(), QStringLiteral("A-1"));

        m_dialogs->clear();
        for (int vez = 0; vez < 2; ++vez) {
            teclea("AcTipo", QStringLiteral("CUIT"));
            teclea("AcNumero", QStringLiteral("20111111112"));
            teclea("AcNombre", QStringLiteral("PEREZ"));
            teclea("AcDomicilio", QStringLiteral("Calle 1"));
            pulsa("BInsTrc");
        }
        EXPECT_EQ(filas("lstTrf").size(), 1);
        ASSERT_EQ(mensajes().size(), 1);
        EXPECT_TRUE(mensajes().first().endsWith(QStringLiteral("Tercero ya ingresado")));

        // Removing from an empty list changes nothing.
        f.gDDTModif = false;
        lista("lstInfo")->clear();
        pulsa("BBaja");
        EXPECT_FALSE(f.gDDTModif);
    });
}

// A storage-deposit declaration is asked of the central system, which knows the header it
// received a moment ago.
TEST_P(GrabaCaratulaTest, TheDepositDeclarationIsCheckedWithTheCentralSystem)
{
    QString deposito;
    QString enviada;
    abre(0, [&](FCaratula &) {
        llenaCabecera();
        enviada = identificador();
        pulsa("BOk");
    });
    ASSERT_EQ(cabeceras(), 1);
    // Officialized, the declaration carries its check letter in place of the last character.
    const auto conLetra = [](const QString &id) {
        return id.left(15) + Catalogo::CalculaLetraControl(id.left(15));
    };
    deposito = conLetra(enviada);
    OficStore &store = OficStore::of(m_sim.server());
    QList<QStringList> cabecera = store.filas(enviada, QStringLiteral("DDT"));
    ASSERT_EQ(cabecera.size(), 1);
    store.guarda(deposito, {{QStringLiteral("DDT"), QStringLiteral("0000"), cabecera}});
    // The same number's office and type pass the field's own check; the central system
    // answers another destination type for this one, of no storage deposit.
    const QString otroDestino = conLetra(QStringLiteral("05001IC04000099@"));
    cabecera[0][2] = QStringLiteral("XX01");
    store.guarda(otroDestino, {{QStringLiteral("DDT"), QStringLiteral("0000"), cabecera}});
    db().Execute(QStringLiteral("UPDATE STA SET CSTADEPALM = 'D' WHERE ISTA = 'IC04'"));
    MenuFnc::HabilitaMenuConexion();
    Constantes::gIddtActual.clear();
    db().Execute(QStringLiteral("UPDATE GEN SET IDAL = 'F' WHERE ISTA = 'IC04'"));

    const struct
    {
        const char *caso;
        QString idal;
        const char *mensaje; // nullptr: accepted
    } casos[] = {
        {"unknown to the central system", conLetra(QStringLiteral("05001IC04999999@")),
         "Declaración inexistente"},
        {"not a storage deposit", otroDestino, "El depósito no es de almacenamiento"},
        {"a storage deposit", deposito, nullptr},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        m_dialogs->clear();
        abre(0, [&](FCaratula &) {
            llenaCabecera();
            teclea("AcIdal", c.idal);
            pulsa("BOk");
            if (c.mensaje)
                EXPECT_TRUE(mensajes().join(u'|').contains(QString::fromUtf8(c.mensaje)))
                    << mensajes().join(u'|').toStdString();
            else
                EXPECT_TRUE(m_dialogs->shown().isEmpty()) << mensajes().join(u'|').toStdString();
        });
        MenuFnc::HabilitaMenuConexion();
        Constantes::gIddtActual.clear();
    }
    EXPECT_EQ(filasDe(db(), QStringLiteral("SELECT IDAL FROM DDT WHERE IDAL IS NOT NULL")),
              QStringList{deposito});
}

// A header stored elsewhere with nulls where the form always writes text, and insurance
// without FOB or freight: it opens without a fault and without a percentage.
TEST_P(GrabaCaratulaTest, AHeaderWithNullsOpens)
{
    const QString id = QStringLiteral("05001IC04000077@");
    db().Execute(QStringLiteral("INSERT INTO DDT (IDDT, IDDTEXT, ISTA, CDDTDEVFOB, CDDTDEVFLE, "
                                "CDDTDEVASS, MDDTASS, CDDTSTUSGG) VALUES (?, ?, 'IC04', 'DOL', "
                                "'DOL', 'DOL', 10, 'V')"),
                 {id, id});
    db().Execute(QStringLiteral("INSERT INTO TRC (IDDT, CTRCTIPDOC, CTRCNUMDOC) VALUES (?, '80', "
                                "'20111111112')"),
                 {id});
    Constantes::gIddtActual = id;
    abre(1, [&](FCaratula &f) {
        EXPECT_FALSE(f.gDDTModif) << "no date stored";
        EXPECT_EQ(filas("lstTrf"), QStringList{QStringLiteral("80|20111111112||")});
        EXPECT_TRUE(entrel("AcPorcen")->text().isEmpty());
        EXPECT_TRUE(entrel("AcMddtfob")->text().isEmpty());
    });
    EXPECT_TRUE(m_dialogs->errorWindows().isEmpty());
}

// The gross income of another importer goes only with a header that is stored.
TEST_P(GrabaCaratulaTest, AnotherImporterTakesItsGrossIncomeOnlyWhenStored)
{
    const QString id = conIngresosBrutos();
    ASSERT_FALSE(id.isEmpty());
    const auto ingresos = [&] {
        return filasDe(db(), QStringLiteral("SELECT CDIBJURIS FROM DIB")).size() +
               filasDe(db(), QStringLiteral("SELECT IDDT FROM CIB")).size();
    };

    abre(1, [&](FCaratula &f) {
        f.gDDTModif = true;
        teclea("AcNddtimmioe", QStringLiteral("30712345094"));
        teclea("AcMddtfob", QString()); // refused: a currency without its amount
        pulsa("BOk");
        EXPECT_TRUE(FCaratula::instance()->isVisible());
        EXPECT_EQ(ingresos(), 2) << "the accept stopped";
        teclea("AcMddtfob", QStringLiteral("900"));
        pulsa("BOk");
    });
    EXPECT_EQ(ingresos(), 0);
    EXPECT_EQ(filasDe(db(), QStringLiteral("SELECT NDDTIMMIOE, MDDTFOB FROM DDT")),
              QStringList{QStringLiteral("30712345094|900.00")});
}

// A changed header of the same importer keeps the gross income but no longer as valid.
TEST_P(GrabaCaratulaTest, AChangedHeaderOfTheSameImporterInvalidatesItsGrossIncome)
{
    const QString id = conIngresosBrutos();
    ASSERT_FALSE(id.isEmpty());

    abre(1, [&](FCaratula &) {
        teclea("AcMddtfob", QStringLiteral("900"));
        pulsa("BOk");
        EXPECT_FALSE(FCaratula::instance() && FCaratula::instance()->isVisible());
    });
    EXPECT_EQ(filasDe(db(), QStringLiteral("SELECT IDDT, CCIBSTUIB FROM CIB")),
              QStringList{id + QStringLiteral("|X")});
    EXPECT_EQ(filasDe(db(), QStringLiteral("SELECT CDIBJURIS FROM DIB")),
              QStringList{QStringLiteral("901")});
    EXPECT_EQ(filasDe(db(), QStringLiteral("SELECT NDDTIMMIOE, MDDTFOB FROM DDT")),
              QStringList{QStringLiteral("30701234568|900.00")});
}

} // namespace
