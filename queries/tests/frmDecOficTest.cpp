#include "frmDecOfic.h"
#include "DbTest.h"
#include "Entrel.h"
#include "FMain.h"
#include "Globals.h"
#include "Convert.h"
#include "DeclaracionesDatos.h"
#include "FilasTexto.h"
#include "Registry.h"
#include "Vorn.h"
#include "ScriptedDialogs.h"
#include "SimData.h"
#include "SimFixture.h"
#include "Telecarga.h"
#include "TecleaCampo.h"
#include "WhenModal.h"
#include "frmConTerOrg.h"

#include <QScreen>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <functional>

namespace {

using Grid = SimServer::Grid;

// velna-sim's two officialized declarations of the test declarant at office 001, in March
// 2024 (sim/data/declaraciones.txt), as the list shows them.
const QString Primera = QStringLiteral(
    "24001IC04000101S|Importadora Ficticia del Sur S.A.|18/03/2024|OFIC|R|");
const QString Segunda =
    QStringLiteral("24001IC04000102T|Comercial Ejemplo S.R.L.|19/03/2024|CANC|R|");

// The picker of officialized declarations as a form opens it: InitForm, the user leaves with
// "&Salir" (or Escape), the opener reads gDeclaracion. The central system is a velna-sim of
// the test's own; the operation date is 20/03/2024.
class FrmDecOficTest : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        db().setOperDate(QStringLiteral("20/03/2024"));
        Constantes::gDescDesp = QStringLiteral("DESPACHANTE DE PRUEBA");
        Constantes::gAduana = QStringLiteral("001");
        Inicio::gCuit = QStringLiteral("20314567898");
        Constantes::gMainHost = QStringLiteral("NODOT");
        Telecarga::gPathTemp = tempPath(QStringLiteral("work/"));
        m_sim.routeServices(db(), Constantes::gMainHost);
        // The texts velna-sim ships for the messages this form shows.
        const SimTable err =
            SimTable::load(QStringLiteral(VELNA_SIM_DATA "/telecarga/ERR.txt"));
        for (const char *n : {"15", "16", "422", "2100", "5204", "5205", "5206", "5207", "8023"})
            for (const SimTable::Row &r : err.where(QStringLiteral("NUMERO"), QLatin1String(n)))
                db().Execute(QStringLiteral("INSERT INTO ERR (NUMERO, MENSAJE) VALUES (?, ?)"),
                             {QString::fromLatin1(n).toInt(), r[QStringLiteral("MENSAJE")]});
        m_dialogs = ScriptedDialogs::install();
        FMain::Carga().show();
    }

    void TearDown() override
    {
        frmDecOfic::Descarga();
        delete FMain::instance();
        DbTest::TearDown();
    }

    // Opens the picker and runs `act` on it; returns what the opener reads.
    static QString abre(const std::function<void(frmDecOfic &)> &act)
    {
        frmDecOfic &p = frmDecOfic::Carga();
        const WhenModal modal([&](QWidget *w) {
            EXPECT_EQ(w, &p);
            act(p);
            if (p.isVisible())
                p.cmdExit->click();
        });
        p.InitForm();
        return p.gDeclaracion;
    }

    static void filas(frmDecOfic &p, std::initializer_list<const char *> numeros)
    {
        for (const char *n : numeros)
            new QTreeWidgetItem(p.lstDec, QStringList{QString::fromLatin1(n)});
    }

    // The list's rows, cells joined by "|".
    static QStringList lista(const frmDecOfic &p)
    {
        QStringList out;
        for (int i = 0; i < p.lstDec->topLevelItemCount(); ++i) {
            QStringList celdas;
            for (int c = 0; c < p.lstDec->columnCount(); ++c)
                celdas << p.lstDec->topLevelItem(i)->text(c);
            out << celdas.join(u'|');
        }
        return out;
    }

    static QString numeros(const frmDecOfic &p)
    {
        QStringList out;
        for (int i = 0; i < p.lstDec->topLevelItemCount(); ++i)
            out << p.lstDec->topLevelItem(i)->text(0);
        return out.join(u' ');
    }

    // "text|title" of every box shown since the last call.
    QStringList cajas()
    {
        QStringList out;
        for (const auto &m : m_dialogs->messages())
            out << m.text + u'|' + m.title;
        m_dialogs->clear();
        return out;
    }

    // "&Consultar" by its access key.
    static void consulta(frmDecOfic &p)
    {
        // An access key reaches only the active window; on a loaded machine the form may not
        // be active yet when it has just been shown.
        p.activateWindow();
        QApplication::setActiveWindow(&p);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&p));
        QTest::keyClick(&p, Qt::Key_C, Qt::AltModifier);
        for (int i = 0; i < 200 && p.cmdCons->isDown(); ++i)
            QTest::qWait(5);
    }

    // The range of March typed, and the query.
    static void consultaMarzo(frmDecOfic &p)
    {
        tecleaCampo(p.adcDde, QStringLiteral("01032024"));
        consulta(p);
    }

    static QPoint centroDeFila(const frmDecOfic &p, int fila)
    {
        return p.lstDec->visualItemRect(p.lstDec->topLevelItem(fila)).center();
    }

    static void dobleClic(frmDecOfic &p, int fila)
    {
        const QPoint punto = centroDeFila(p, fila);
        QTest::mouseClick(p.lstDec->viewport(), Qt::LeftButton, {}, punto);
        QTest::mouseDClick(p.lstDec->viewport(), Qt::LeftButton, {}, punto);
    }

    static void clicEncabezado(frmDecOfic &p, int seccion)
    {
        QHeaderView *h = p.lstDec->header();
        const QPoint punto(h->sectionViewportPosition(seccion) + h->sectionSize(seccion) / 2,
                           h->height() / 2);
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, punto);
    }

    std::shared_ptr<ScriptedDialogs> m_dialogs;
    SimFixture m_sim;
};
ZEL_DB_TEST_SUITE(FrmDecOficTest);

TEST_P(FrmDecOficTest, OpensWithTheOperationDateAndNothingChosen)
{
    const QString elegida = abre([](frmDecOfic &p) {
        EXPECT_EQ(p.windowTitle(), QStringLiteral("Consulta de las declaraciones"));
        EXPECT_EQ(p.parentWidget(), FMain::instance());
        EXPECT_EQ(p.adcDde->text(), QStringLiteral("20/03/2024"));
        EXPECT_EQ(p.adcHta->text(), QStringLiteral("20/03/2024"));
        EXPECT_EQ(p.adcDde->typeUse(), Entrel::UseMandatory);
        EXPECT_EQ(p.adcHta->typeUse(), Entrel::UseMandatory);
        EXPECT_EQ(p.adcImp->typeUse(), Entrel::UseOptional);
        EXPECT_TRUE(p.adcImp->text().isEmpty());
        EXPECT_EQ(p.lblNombre->text(), QStringLiteral("DESPACHANTE DE PRUEBA"));
        EXPECT_TRUE(p.lblNumero->text().isEmpty());
        EXPECT_EQ(p.cmdCons->text(), QStringLiteral("&Consultar"));
        EXPECT_EQ(p.cmdExit->text(), QStringLiteral("&Salir"));
        EXPECT_EQ(p.lstDec->headerItem()->text(0), QStringLiteral("Declaración"));
        EXPECT_EQ(p.lstDec->headerItem()->text(4), QStringLiteral(" Canal"));
        EXPECT_FALSE(p.lstDec->isEnabled());
        EXPECT_FALSE(p.CmdVerSip->isEnabled());
        // Centred at the size its layout gives it, not at the size it had before it was shown
        // (its corner stood in the middle and it ran off the screen); a window manager's frame
        // may move it by a title bar.
        const QRect pantalla = p.screen()->geometry();
        const QRect ventana = p.frameGeometry();
        EXPECT_TRUE(pantalla.contains(ventana)) << "the form runs off the screen";
        EXPECT_LE((ventana.center() - pantalla.center()).manhattanLength(), 40)
            << "centre " << ventana.center().x() << "," << ventana.center().y() << " on a screen "
            << pantalla.width() << "x" << pantalla.height();
    });
    EXPECT_TRUE(elegida.isEmpty()) << "an empty list gives no declaration";
    EXPECT_FALSE(QFile::exists(frmDecOfic::RutaTemporal()));
}

// The range and the signed-in declarant and office go to sd_consddt; the reply fills the
// list, the count and the work file; leaving without a pick returns the first row and deletes
// the work file.
TEST_P(FrmDecOficTest, TheQueryListsTheDeclarationsOfTheRange)
{
    const QString elegida = abre([this](frmDecOfic &p) {
        consultaMarzo(p);
        EXPECT_EQ(m_sim.server().lastRequest(QStringLiteral("sd_consddt")),
                  (Grid{{"01/03/2024", "20/03/2024", "", "20314567898", "001"}}));
        EXPECT_EQ(cajas(), QStringList());
        EXPECT_EQ(lista(p), (QStringList{Primera, Segunda}));
        EXPECT_EQ(p.lblNumero->text(), QStringLiteral("2"));
        EXPECT_TRUE(p.lstDec->isEnabled());
        EXPECT_EQ(p.lstDec->currentItem(), p.lstDec->topLevelItem(0));
        EXPECT_TRUE(QFile::exists(frmDecOfic::RutaTemporal()));
    });
    EXPECT_EQ(elegida, QStringLiteral("24001IC04000101S"));
    EXPECT_FALSE(QFile::exists(frmDecOfic::RutaTemporal())) << "leaving deletes the work file";
}

// An importer is looked up in the register as it is typed and narrows the query; one the
// register does not hold is refused; emptying the field takes the query back to any importer.
TEST_P(FrmDecOficTest, TheImporterNarrowsTheQuery)
{
    abre([this](frmDecOfic &p) {
        tecleaCampo(p.adcDde, QStringLiteral("01/03/2024"));
        tecleaCampo(p.adcImp, QStringLiteral("30712345094"));
        EXPECT_EQ(p.lblNomImp->text(), QStringLiteral("Comercial Ejemplo S.R.L."));
        consulta(p);
        EXPECT_EQ(m_sim.server().lastRequest(QStringLiteral("sd_consddt")).value(0).value(2),
                  QStringLiteral("30712345094"));
        EXPECT_EQ(lista(p), QStringList{Segunda});

        tecleaCampo(p.adcImp, QStringLiteral("30799999990"));
        const QStringList vistas = cajas();
        ASSERT_EQ(vistas.size(), 1);
        EXPECT_TRUE(vistas[0].startsWith(QStringLiteral("422 - El CUIT no está en el registro.")))
            << "the register's own box";
        EXPECT_TRUE(p.lblNomImp->text().isEmpty());
        EXPECT_EQ(QApplication::focusWidget(), p.adcImp->lineEdit()) << "refused: it stays";

        tecleaCampo(p.adcImp, QString());
        EXPECT_TRUE(cajas().isEmpty());
        consulta(p);
        EXPECT_EQ(lista(p), (QStringList{Primera, Segunda}));
    });
}

// Each date is checked against the operation date and the other date; a refused date keeps
// the focus, an accepted change drops the earlier result.
TEST_P(FrmDecOficTest, DateChecks)
{
    const struct
    {
        const char *why;
        bool desde;
        const char *fecha;
        int mensaje;
    } casos[] = {
        {"start after the operation date", true, "21/03/2024", 5206},
        {"end after the operation date", false, "21/03/2024", 5207},
        {"start after the end", true, "20/03/2024", 5204},
        {"end before the start", false, "17/03/2024", 5205},
        {"an earlier start", true, "17/03/2024", 0},
        {"a later end", false, "20/03/2024", 0},
    };
    for (const auto &c : casos) {
        abre([&](frmDecOfic &p) {
            tecleaCampo(p.adcDde, QStringLiteral("18/03/2024"));
            tecleaCampo(p.adcHta, QStringLiteral("19/03/2024"));
            consulta(p);
            ASSERT_EQ(lista(p), (QStringList{Primera, Segunda})) << c.why;
            Entrel *campo = c.desde ? p.adcDde : p.adcHta;
            tecleaCampo(campo, QString::fromLatin1(c.fecha));
            const QStringList vistas = cajas();
            if (c.mensaje == 0) {
                EXPECT_TRUE(vistas.isEmpty()) << c.why;
                EXPECT_TRUE(lista(p).isEmpty()) << c.why << ": the result is dropped";
                EXPECT_TRUE(p.lblNumero->text().isEmpty()) << c.why;
            } else {
                ASSERT_EQ(vistas.size(), 1) << c.why;
                EXPECT_TRUE(vistas[0].startsWith(QString::number(c.mensaje) + QStringLiteral(" - "))) << c.why;
                EXPECT_EQ(QApplication::focusWidget(), campo->lineEdit()) << c.why;
                EXPECT_EQ(lista(p).size(), 2) << c.why << ": the result stays";
            }
        });
        cajas();
        frmDecOfic::Descarga();
    }
}

// A reply with the status row alone, and replies the client refuses: a box each, the list
// stays empty and disabled, nothing is left to pick.
TEST_P(FrmDecOficTest, EmptyAndRefusedQueries)
{
    const struct
    {
        const char *why;
        std::optional<Grid> respuesta;
        QString caja;
    } casos[] = {
        {"nothing in the range", std::nullopt,
         "8023 - No hay declaraciones oficializadas para los datos de la consulta."},
        {"the server's refusal", Grid{{"ERR", "Servicio fuera de horario"}},
         "Servicio fuera de horario"},
        {"no status", Grid{{"!OK"}}, "15 - El servicio no devolvió datos."},
    };
    for (const auto &c : casos) {
        if (c.respuesta)
            m_sim.server().setHandler(
                QStringLiteral("sd_consddt"),
                [r = *c.respuesta](const QString &, const Grid &) { return r; });
        const QString elegida = abre([&](frmDecOfic &p) {
            consulta(p);
            const QStringList vistas = cajas();
            ASSERT_EQ(vistas.size(), 1) << c.why;
            EXPECT_TRUE(vistas[0].startsWith(c.caja)) << c.why << ": " << vistas[0].toStdString();
            EXPECT_TRUE(lista(p).isEmpty()) << c.why;
            EXPECT_FALSE(p.lstDec->isEnabled()) << c.why;
            EXPECT_TRUE(p.lblNumero->text().isEmpty()) << c.why;
            EXPECT_TRUE(p.isVisible()) << c.why;
        });
        EXPECT_TRUE(elegida.isEmpty()) << c.why;
        frmDecOfic::Descarga();
    }
}

// The details of a row, from the work file: amounts in the program's format, the load
// notice only when the declaration has one.
TEST_P(FrmDecOficTest, TheDetailsOfADeclaration)
{
    abre([this](frmDecOfic &p) {
        consultaMarzo(p);
        dobleClic(p, 0);
        const auto detalles = m_dialogs->messages();
        ASSERT_EQ(detalles.size(), 1);
        EXPECT_EQ(detalles[0].title, QStringLiteral("Datos de la declaración elegida"));
        EXPECT_EQ(detalles[0].icon, Dialogs::Icon::None);
        EXPECT_EQ(detalles[0].text,
                  QStringLiteral("               Despacho :  24001IC04000101S\r\n"
                                 "                   Nombre :  Importadora Ficticia del Sur S.A.\r\n"
                                 "Fecha Oficialización :  18/03/2024\r\n"
                                 "                    Estado :  OFIC\r\n"
                                 "                      Canal :  R\r\n"
                                 "          Total a pagar :  1.234,50\r\n"
                                 "    Total a garantizar :  0,00\r\n"
                                 "             Fecha AVC :  20/03/2024\r\n"
                                 "    Identificador AVC :  AVC24001000123X"));
        m_dialogs->clear();

        // Enter on the list: the second declaration has no load notice.
        p.lstDec->setFocus();
        p.lstDec->setCurrentItem(p.lstDec->topLevelItem(1));
        QTest::keyClick(p.lstDec, Qt::Key_Return);
        ASSERT_EQ(m_dialogs->messages().size(), 1);
        const QString texto = m_dialogs->messages()[0].text;
        EXPECT_EQ(texto.count(QStringLiteral("\r\n")), 7);
        EXPECT_TRUE(texto.endsWith(QStringLiteral("    Total a garantizar :  150,25\r\n")));
        EXPECT_TRUE(texto.contains(QStringLiteral("          Total a pagar :  4.800,00\r\n")));
        EXPECT_FALSE(texto.contains(QStringLiteral("AVC")));
        EXPECT_TRUE(p.isVisible()) << "the form stays open";
    });
}

// What the opener reads: the last row picked (double click or Enter) whatever happened
// after, else the selected row, else nothing.
TEST_P(FrmDecOficTest, TheOpenerGetsThePickedOrElseTheSelectedRow)
{
    const struct
    {
        const char *why;
        std::function<void(frmDecOfic &)> act;
        const char *esperada;
    } casos[] = {
        {"the selected row when none was picked",
         [](frmDecOfic &p) {
             consultaMarzo(p);
             p.lstDec->setCurrentItem(p.lstDec->topLevelItem(1));
         },
         "24001IC04000102T"},
        {"a double-clicked row, though another was selected after",
         [](frmDecOfic &p) {
             consultaMarzo(p);
             dobleClic(p, 1);
             QTest::mouseClick(p.lstDec->viewport(), Qt::LeftButton, {}, centroDeFila(p, 0));
         },
         "24001IC04000102T"},
        {"the pick stands when a date change empties the list",
         [](frmDecOfic &p) {
             consultaMarzo(p);
             dobleClic(p, 1);
             tecleaCampo(p.adcHta, QStringLiteral("19/03/2024"));
             EXPECT_TRUE(lista(p).isEmpty());
         },
         "24001IC04000102T"},
        {"nothing when the list was emptied before a pick",
         [](frmDecOfic &p) {
             consultaMarzo(p);
             tecleaCampo(p.adcHta, QStringLiteral("19/03/2024"));
         },
         ""},
        {"Enter picks a row; a later selection does not change the pick",
         [](frmDecOfic &p) {
             consultaMarzo(p);
             QTreeWidget *lista = p.lstDec;
             lista->setFocus();
             lista->setCurrentItem(lista->topLevelItem(0));
             QTest::keyClick(lista, Qt::Key_Return);
             EXPECT_TRUE(p.isVisible()) << "picking does not leave the form";
             lista->setCurrentItem(lista->topLevelItem(1));
         },
         "24001IC04000101S"},
        {"Enter on rows without their work file picks nothing",
         [](frmDecOfic &p) {
             filas(p, {"05001IC04000001K", "05001IC04000002L"});
             QTreeWidget *lista = p.lstDec;
             lista->setEnabled(true);
             lista->setFocus();
             lista->setCurrentItem(lista->topLevelItem(0));
             QTest::keyClick(lista, Qt::Key_Return);
             lista->setCurrentItem(lista->topLevelItem(1));
         },
         "05001IC04000002L"},
        {"Escape, the key of the disabled Ver Intervenciones, neither leaves nor picks",
         [](frmDecOfic &p) {
             filas(p, {"05001IC04000003M", "05001IC04000004N"});
             p.lstDec->setFocus();
             p.lstDec->setCurrentItem(p.lstDec->topLevelItem(0));
             QTest::keyClick(p.lstDec, Qt::Key_Escape);
             EXPECT_TRUE(p.isVisible());
             EXPECT_TRUE(p.gDeclaracion.isEmpty());
             p.lstDec->setCurrentItem(p.lstDec->topLevelItem(1));
         },
         "05001IC04000004N"},
    };
    for (const auto &c : casos) {
        EXPECT_EQ(abre(c.act), QString::fromLatin1(c.esperada)) << c.why;
        cajas();
        frmDecOfic::Descarga();
    }
}

TEST_P(FrmDecOficTest, EachOpeningStartsAfreshButKeepsAFixedEndDate)
{
    frmDecOfic &p = frmDecOfic::Carga();
    p.adcHta->setTypeUse(Entrel::UseShown);
    abre([this](frmDecOfic &f) {
        EXPECT_EQ(f.adcHta->typeUse(), Entrel::UseShown) << "the opener fixed the end date";
        tecleaCampo(f.adcHta, QStringLiteral("19/03/2024"));
        EXPECT_EQ(f.adcHta->text(), QStringLiteral("20/03/2024")) << "it cannot be typed";
        consultaMarzo(f);
        EXPECT_EQ(m_sim.server().lastRequest(QStringLiteral("sd_consddt")).value(0).value(1),
                  QStringLiteral("20/03/2024"));
    });
    ASSERT_EQ(p.gDeclaracion, QStringLiteral("24001IC04000101S"));
    abre([](frmDecOfic &f) {
        EXPECT_TRUE(f.gDeclaracion.isEmpty());
        EXPECT_EQ(f.adcDde->text(), QStringLiteral("20/03/2024"));
        EXPECT_TRUE(lista(f).isEmpty());
        EXPECT_FALSE(f.lstDec->isEnabled());
    });
}

// One order for the list, turned at every sorting click whichever column; the date column
// does not sort; the details still find their row.
TEST_P(FrmDecOficTest, HeaderClicksSortTheList)
{
    abre([this](frmDecOfic &p) {
        consultaMarzo(p);
        const QString asc = QStringLiteral("24001IC04000101S 24001IC04000102T");
        const QString desc = QStringLiteral("24001IC04000102T 24001IC04000101S");
        clicEncabezado(p, 0);
        const QString primera = numeros(p);
        clicEncabezado(p, 0);
        EXPECT_NE(numeros(p), primera) << "two clicks give opposite orders";
        const QString segunda = numeros(p);
        clicEncabezado(p, 2);
        EXPECT_EQ(numeros(p), segunda) << "the date column does not sort";
        clicEncabezado(p, 1);
        // By importer: "Comercial..." before "Importadora..." ascending; the order turned again.
        EXPECT_EQ(numeros(p), segunda == desc ? desc : asc);
        p.lstDec->setCurrentItem(p.lstDec->topLevelItem(0));
        const QString arriba = p.lstDec->topLevelItem(0)->text(0);
        dobleClic(p, 0);
        ASSERT_EQ(m_dialogs->messages().size(), 1);
        EXPECT_TRUE(m_dialogs->messages()[0].text.contains(QStringLiteral("Despacho :  ") + arriba));
    });
}

// "&Ver Intervenciones" starts disabled and no rule enables it: neither a query that lists
// declarations nor a row chosen opens the prior-interventions query, by key or by click.
TEST_P(FrmDecOficTest, TheInterventionsButtonIsNeverEnabled)
{
    abre([this](frmDecOfic &p) {
        EXPECT_FALSE(p.CmdVerSip->isEnabled()) << "on opening";
        WhenModalOf<frmConTerOrg> consulta([](frmConTerOrg &c) { c.BCancel->click(); }, 2000);
        consulta.notExpected();
        consultaMarzo(p);
        ASSERT_EQ(p.lstDec->topLevelItemCount(), 2);
        EXPECT_FALSE(p.CmdVerSip->isEnabled()) << "after a query with rows";
        p.lstDec->setCurrentItem(p.lstDec->topLevelItem(1));
        EXPECT_FALSE(p.CmdVerSip->isEnabled()) << "with a row chosen";
        QTest::keyClick(&p, Qt::Key_V, Qt::AltModifier);
        QTest::mouseClick(p.CmdVerSip, Qt::LeftButton);
        QTest::qWait(200);
        EXPECT_FALSE(consulta.fired());
        EXPECT_TRUE(p.isVisible());
    });
}

// "&Generar archivos" follows the setting GenInter each time the form is shown; it asks for a
// selected row; it downloads the declaration, writes its interface file into the output
// folder and deletes the download, but never a declaration that was kept here before.
TEST_P(FrmDecOficTest, InterfaceFilesOfAListedDeclaration)
{
    const QString salida = tempPath(QStringLiteral("salida/"));
    QDir().mkpath(salida);
    Registry::RegSetValor(Constantes::gAplicacion, QStringLiteral("ZELOUT"), salida);
    Inicio::gIdUsuario = QStringLiteral("USUARIO-DE-PRUEBA");
    Vorn &vorn = *FMain::Carga().ZelSp;
    vorn.setConexion(db());
    vorn.setClaveHost(Constantes::gMainHost);
    QString cuit = Inicio::gCuit, usuario = Inicio::gIdUsuario,
            version = QStringLiteral("40.0"), aduana = QStringLiteral("001");
    vorn.Ingresa(cuit, usuario, version, QStringLiteral("DESP"), aduana);

    Registry::RegSetValor(Constantes::gAplicacion, QStringLiteral("GenInter"), QStringLiteral("N"));
    abre([](frmDecOfic &p) { EXPECT_FALSE(p.cmdGenerar->isEnabled()); });
    frmDecOfic::Descarga();

    Registry::RegSetValor(Constantes::gAplicacion, QStringLiteral("GenInter"), QStringLiteral("S"));
    abre([this, &salida](frmDecOfic &p) {
        EXPECT_TRUE(p.cmdGenerar->isEnabled());
        EXPECT_EQ(p.cmdGenerar->text(), QStringLiteral("&Generar archivos"));
        p.cmdGenerar->click();
        EXPECT_EQ(cajas(), QStringList{QStringLiteral("Debe seleccionar una declaración|Error")});

        consultaMarzo(p);
        QTest::keyClick(&p, Qt::Key_G, Qt::AltModifier);
        for (int i = 0; i < 200 && p.cmdGenerar->isDown(); ++i)
            QTest::qWait(5);
        EXPECT_EQ(cajas(), QStringList());
        QFile archivo(Convert::archivo(salida, QStringLiteral("24001IC04000101S")));
        ASSERT_TRUE(archivo.open(QIODevice::ReadOnly));
        // The declaration velna-sim ships whole: its importer, both items, the first one's two
        // sub-items, its packages and its settlement.
        const QStringList lineas = QString::fromLatin1(archivo.readAll()).split(u'\n');
        const auto veces = [&lineas](const char *texto) {
            return lineas.filter(QRegularExpression(QStringLiteral("^") +
                                                    QRegularExpression::escape(
                                                        QString::fromLatin1(texto)) +
                                                    QStringLiteral("\r?$")))
                .size();
        };
        EXPECT_EQ(veces("LDDTNOMIOE=Importadora Ficticia del Sur S.A."), 1);
        EXPECT_EQ(veces("IESPNCE=8471.30.12.000B"), 1);
        EXPECT_EQ(veces("IESPNCE=3901.10.00.000C"), 1);
        EXPECT_EQ(veces("[SBT]"), 2);
        EXPECT_EQ(veces("[BUL]"), 2);
        EXPECT_EQ(veces("MLIQ=2664.75"), 1);
        for (const char *tabla : {"DDT", "ART", "SBT", "BUL", "LIT", "LQA"})
            EXPECT_EQ(FilasTexto(db(), QStringLiteral("SELECT COUNT(*) FROM ") +
                                           QString::fromLatin1(tabla)),
                      QStringList{QStringLiteral("0")})
                << tabla << ": the download is deleted";
        EXPECT_EQ(FilasTexto(db(), QStringLiteral("SELECT ILIQ FROM LIQ")), QStringList())
            << "its settlement row too";
        // A second download of a declaration with no settlement of its own finds nothing left
        // behind by the first to clash with.
        QTest::keyClick(&p, Qt::Key_G, Qt::AltModifier);
        for (int i = 0; i < 200 && p.cmdGenerar->isDown(); ++i)
            QTest::qWait(5);
        EXPECT_EQ(cajas(), QStringList());
        EXPECT_TRUE(p.cmdCons->isEnabled());
        EXPECT_TRUE(p.cmdGenerar->isEnabled());
        EXPECT_TRUE(p.cmdExit->isEnabled());

        // The second declaration is kept here: whatever the download does, it stays.
        DeclaracionesDatos::insertaDdt(db(), QStringLiteral("24001IC04000102T"));
        p.lstDec->setCurrentItem(p.lstDec->topLevelItem(1));
        QTest::keyClick(&p, Qt::Key_G, Qt::AltModifier);
        cajas();
        EXPECT_EQ(FilasTexto(db(), QStringLiteral("SELECT IDDT FROM DDT")),
                  QStringList{"24001IC04000102T"});
    });
}

} // namespace
