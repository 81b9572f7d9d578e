/*
 * Builds one import declaration step by step, through the program's own functions and windows,
 * against a simulated central system. SetUp starts the simulator, points the settings and global
 * constants at it and downloads the tables; TearDown releases all this before the base fixture
 * closes. A test then calls the steps it needs in road order: header, items, validation, general
 * budget, each resting on rows the earlier ones left under the shared Id. The last three methods
 * read the result back, from the local database or from what the simulator received.
 */
#include "DeclaracionDelCamino.h"

#include "CAraCall.h"
#include "CaratulaDb.h"
#include "Entrel.h"
#include "FMain.h"
#include "FilasTexto.h"
#include "Globals.h"
#include "ItemRoadDatos.h"
#include "OficStore.h"
#include "PanelTelecarga.h"
#include "Registry.h"
#include "Teclado.h"
#include "Telecarga.h"
#include "WhenModal.h"
#include "ZelInfo.h"
#include "ZelOfic.h"
#include "frmBatch.h"
#include "frmPresupGral.h"
#include "frmPresupLQA.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

void DeclaracionDelCamino::SetUp()
{
    DbTest::SetUp();
    // A fatal assertion or a skip in the base SetUp merely returns from that function, so it has
    // to be tested here before the database is used.
    if (IsSkipped() || HasFatalFailure())
        return;
    m_sim.emplace();
    // The path matters beyond this fixture: a test that runs a child process hands it the same
    // orlek.ini under the same name.
    m_vorn = std::make_unique<Vorn>(tempPath(QStringLiteral("orlek.ini")));
    ZelInfo::setControl(m_vorn.get());
    Constantes::gAduana = QStringLiteral("001");
    Constantes::gMainHost = QStringLiteral("NODO2");
    // The central system's address as a person sets it: the default rows of SRV name it.
    Registry::RegSetValor(Constantes::gAplicacion, QStringLiteral("VELNA"), m_sim->host());
    QWidget principal;
    PanelTelecarga panel(&principal);
    ASSERT_TRUE(Telecarga::DescargaTablas(panel));
    db().setOperDate(QStringLiteral("15/05/2025"));
    Constantes::gSi = QStringLiteral("S");
    Constantes::gNo = QStringLiteral("N");
    Constantes::gValido = QStringLiteral("V");
    Constantes::gInvalido = QStringLiteral("I");
    // validacion selects its rows by this global while items inserts by Id, so the two must be
    // equal.
    Constantes::gIddtActual = Id;
    Constantes::gIstaActual = QStringLiteral("IC04");
    Constantes::gImpExp = QStringLiteral("I");
    Constantes::gPacOri = QStringLiteral("S");
    Constantes::gArchivoBatchLog = tempPath(QStringLiteral("BATCHLOG.LOG"));
    Constantes::gArchivoPresupDoc = tempPath(QStringLiteral("PRESUPDOC.ZEL"));
}

void DeclaracionDelCamino::TearDown()
{
    // Cargado gives null when the test never opened the budget window. Otherwise its AraObj is
    // cleared before the form is unloaded.
    if (frmPresupGral *f = frmPresupGral::Cargado())
        if (f->gAraCall)
            f->gAraCall->AraObj = nullptr;
    frmPresupGral::Descarga();
    frmPresupLQA::Descarga();
    // The windows of the run reach the main window, which the next test makes anew.
    delete FMain::instance();
    // ZelInfo was given a bare pointer to m_vorn, which dies with the fixture after TearDown, so
    // the pointer is withdrawn here.
    ZelInfo::setControl(nullptr);
    m_sim.reset();
    Telecarga::gPathTemp.clear();
    Constantes::gIddtActual.clear();
    Constantes::gIstaActual.clear();
    DbTest::TearDown();
}

void DeclaracionDelCamino::cabecera()
{
    CaratulaDb::Cabecera c;
    c.iddt = Id;
    c.nueva = true;
    c.ista = QStringLiteral("IC04");
    c.nddtimmioe = QStringLiteral("30701234568");
    c.cddtdevfob = c.cddtdevfle = c.cddtdevass = QStringLiteral("DOL");
    // The three FOB values in items add up to this total: 1300 + 500 + 1200 = 3000. Change one
    // side and the shares of freight and insurance change too: item 0001 takes 1300/3000 of 300,
    // which is 130.
    c.mddtfob = Decimal(3000);
    c.mddtfle = Decimal(300);
    c.mddtass = Decimal(30);
    c.presencia = Constantes::gNo;
    CaratulaDb::GrabaCaratula(c);
    QString err = QStringLiteral("0");
    ASSERT_TRUE(ZelOfic::EnviaOficializacion(Id, QStringLiteral("0000"),
                                             ZelOfic::OficDeclaracion,
                                             QStringLiteral("USR0001"), err, false, true))
        << err.toStdString();
}

void DeclaracionDelCamino::items()
{
    struct Item
    {
        const char *nart, *posicion, *cantidad, *kilos, *fob;
    };
    for (const Item &i : {Item{"0001", "4501.10.00.000A", "20", "25.5", "1300"},
                          Item{"0002", "8504.40.10.000T", "3", "9", "500"},
                          Item{"0003", "8504.40.10.000T", "12", "40", "1200"}})
        db().Execute(QStringLiteral("INSERT INTO ART (IDDT, NART, NARTEXT, CARTTYP, IESPNCE, "
                                    "CARTPAYORI, CARTUNTDCL, QARTUNTDCL, QARTUNTEST, "
                                    "CARTUNTEST, QARTKGRNET, MARTFOB, CARTETA, CARTSTUDEV) "
                                    "VALUES (?, ?, ?, 'N', ?, '203', ?, ?, ?, ?, ?, ?, 'I', "
                                    "'I')"),
                     {Id, QString::fromLatin1(i.nart), QString::fromLatin1(i.nart),
                      QString::fromLatin1(i.posicion), ItemRoad::Unidad,
                      Decimal::parseDot(QString::fromLatin1(i.cantidad)).value(),
                      Decimal::parseDot(QString::fromLatin1(i.cantidad)).value(),
                      ItemRoad::Unidad,
                      Decimal::parseDot(QString::fromLatin1(i.kilos)).value(),
                      Decimal::parseDot(QString::fromLatin1(i.fob)).value()});
    // Item 0001 alone gets an advantage row; 0002 and 0003 have none.
    db().Execute(QStringLiteral("INSERT INTO SRG (ISRG, NART, CSRG) VALUES (?, '0001', ?)"),
                 {Id, ItemRoad::Ventaja});
}

void DeclaracionDelCamino::validacion()
{
    frmBatch v;
    v.gIdRed = QStringLiteral("USR0001");
    v.show();
    v.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&v, 30000));
    pulsa(v.cmdValidar);
    ASSERT_TRUE(v.isVisible() && v.fraDocs->isVisible()) << "the documents stage";
    // Three items but a single document row is expected; a second row would need an answer of its
    // own, which this run does not give.
    ASSERT_EQ(v.lstBody->topLevelItemCount(), 1);
    tomaFila(v.lstBody, v.lstBody->topLevelItem(0));
    QTest::keyClick(v.adcPresen->lineEdit(), Qt::Key_Tab);
    pulsa(v.cmdInsert);
    ASSERT_TRUE(v.cmdOK->isEnabled());
    pulsa(v.cmdOK);
    // items stored CARTETA as 'I', so the three 'V' values come from this run.
    EXPECT_EQ(FilasTexto(db(), QStringLiteral("SELECT NART, CARTETA FROM ART WHERE IDDT = '%1' "
                                              "ORDER BY NART")
                                   .arg(Constantes::gIddtActual)),
              (QStringList{"0001|V", "0002|V", "0003|V"}));
}

void DeclaracionDelCamino::presupuestoGeneral()
{
    frmPresupGral &f = frmPresupGral::Carga();
    f.gModo = 0;
    bool almacenado = false;
    {
        // InitPrgn shows the window modally, so the callback has to be in place before the call.
        // An ASSERT inside it leaves just the lambda; almacenado, checked afterwards, catches that
        // as well as a window that never opened.
        WhenModal cuando([&](QWidget *w) {
            ASSERT_EQ(w, &f);
            ASSERT_TRUE(f.BAlacenar->isEnabled());
            pulsa(f.BAlacenar);
            almacenado = true;
            // The reject is queued so that the callback returns before the dialog closes.
            if (f.isVisible())
                QMetaObject::invokeMethod(&f, "reject", Qt::QueuedConnection);
        });
        f.InitPrgn(nullptr);
    }
    ASSERT_TRUE(almacenado);
    EXPECT_FALSE(FilasTexto(db(), QStringLiteral("SELECT CLITTAX FROM LIT")).isEmpty());
}

QStringList DeclaracionDelCamino::filas(const char *sql)
{
    return FilasTexto(db(), QString::fromLatin1(sql));
}

QList<QStringList> DeclaracionDelCamino::recibido(const char *tabla)
{
    return OficStore::of(m_sim->server()).filas(Id, QString::fromLatin1(tabla),
                                                QStringLiteral("0000"));
}

int DeclaracionDelCamino::envios()
{
    // This is a running total, so a test reads it before a step and compares the difference.
    return m_sim->server().requestCount(QStringLiteral("so_ddt_c"));
}
