// Sheet 1's first item and settlement block for a declaration made the way the item road makes
// it, against velna-sim with its data as it ships: the header stored, three items stored and
// validated (budgeted by velna-sim's calculation, their documents answered, sent), the general
// budget stored from its window. The fields the first item's loaders append equal a golden list.
#include "CImpCaratula.h"
#include "CAraCall.h"
#include "CaratulaDb.h"
#include "DbTest.h"
#include "Entrel.h"
#include "FMain.h"
#include "FilasTexto.h"
#include "Diseno.h"
#include "ImpDb.h"
#include "MotorInforme.h"
#include "RangoImpresion.h"
#include "Recordset.h"
#include "Globals.h"
#include "ItemRoadDatos.h"
#include "PanelTelecarga.h"
#include "Registry.h"
#include "SimFixture.h"
#include "Telecarga.h"
#include "Vorn.h"
#include "WhenModal.h"
#include "ZelInfo.h"
#include "ZelOfic.h"
#include "frmBatch.h"
#include "frmPresupGral.h"
#include "frmPresupLQA.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTreeWidget>

#include <memory>
#include <optional>

namespace {

// A word of a PDF page as pdftotext places it, in points from the page's top left corner.
struct Palabra
{
    QString texto;
    QRectF caja;
};

QList<Palabra> palabrasDe(const QString &pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    EXPECT_TRUE(p.waitForFinished(30000));
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    static const QRegularExpression palabra(QStringLiteral(
        "<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" "
        "yMax=\"([\\d.]+)\">([^<]*)</word>"));
    QList<Palabra> out;
    for (auto it = palabra.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        out.append({m.captured(5), QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                                          QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()))});
    }
    return out;
}

class FirstItemSheetRoadTest : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        m_sim.emplace();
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
        Constantes::gIddtActual = Id;
        Constantes::gIstaActual = QStringLiteral("IC04");
        Constantes::gImpExp = QStringLiteral("I");
        Constantes::gPacOri = QStringLiteral("S");
        Constantes::gArchivoBatchLog = tempPath(QStringLiteral("BATCHLOG.LOG"));
        Constantes::gArchivoPresupDoc = tempPath(QStringLiteral("PRESUPDOC.ZEL"));
    }
    void TearDown() override
    {
        if (frmPresupGral *f = frmPresupGral::Cargado())
            if (f->gAraCall)
                f->gAraCall->AraObj = nullptr;
        frmPresupGral::Descarga();
        frmPresupLQA::Descarga();
        // The windows of the run reach the main window, which the next test makes anew.
        delete FMain::instance();
        ZelInfo::setControl(nullptr);
        m_sim.reset();
        Telecarga::gPathTemp.clear();
        Constantes::gIddtActual.clear();
        Constantes::gIstaActual.clear();
        DbTest::TearDown();
    }

    // The header as the walk types it (importer, FOB 3000, freight 300, insurance 30 in
    // dollars), sent.
    void cabecera()
    {
        CaratulaDb::Cabecera c;
        c.iddt = Id;
        c.nueva = true;
        c.ista = QStringLiteral("IC04");
        c.nddtimmioe = QStringLiteral("30701234568");
        c.cddtdevfob = c.cddtdevfle = c.cddtdevass = QStringLiteral("DOL");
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

    // Three items as "&Almacenar" leaves them: the walk's position of chapter 45 with its
    // advantage, and two of the position with models.
    void items()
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
        db().Execute(QStringLiteral("INSERT INTO SRG (ISRG, NART, CSRG) VALUES (?, '0001', ?)"),
                     {Id, ItemRoad::Ventaja});
    }

    // F11's run: every item budgeted by velna-sim, stored and sent; the certificate the
    // chapter-45 item must present is answered absent at the documents stage.
    void validacion()
    {
        frmBatch v;
        v.gIdRed = QStringLiteral("USR0001");
        v.show();
        v.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&v));
        QTest::mouseClick(v.cmdValidar, Qt::LeftButton);
        ASSERT_TRUE(v.isVisible() && v.fraDocs->isVisible()) << "the documents stage";
        ASSERT_EQ(v.lstBody->topLevelItemCount(), 1);
        const QPoint p = v.lstBody->visualItemRect(v.lstBody->topLevelItem(0)).center();
        QTest::mouseClick(v.lstBody->viewport(), Qt::LeftButton, {}, p);
        QTest::mouseDClick(v.lstBody->viewport(), Qt::LeftButton, {}, p);
        QTest::keyClick(v.adcPresen->lineEdit(), Qt::Key_Tab);
        QTest::mouseClick(v.cmdInsert, Qt::LeftButton);
        ASSERT_TRUE(v.cmdOK->isEnabled());
        QTest::mouseClick(v.cmdOK, Qt::LeftButton);
        EXPECT_EQ(FilasTexto(db(), QStringLiteral("SELECT NART, CARTETA FROM ART")),
                  (QStringList{"0001|V", "0002|V", "0003|V"}));
    }

    // Ctrl+G's window, stored with "&Almacenar" as it comes.
    void presupuestoGeneral()
    {
        frmPresupGral &f = frmPresupGral::Carga();
        f.gModo = 0;
        bool almacenado = false;
        {
            WhenModal cuando([&](QWidget *w) {
                ASSERT_EQ(w, &f);
                ASSERT_TRUE(f.BAlacenar->isEnabled());
                QTest::mouseClick(f.BAlacenar, Qt::LeftButton);
                almacenado = true;
                if (f.isVisible())
                    QMetaObject::invokeMethod(&f, "reject", Qt::QueuedConnection);
            });
            f.InitPrgn(nullptr);
        }
        ASSERT_TRUE(almacenado);
        EXPECT_FALSE(FilasTexto(db(), QStringLiteral("SELECT CLITTAX FROM LIT")).isEmpty());
    }

    const QString Id = QStringLiteral("25001IC04000102M");
    std::optional<SimFixture> m_sim;
    std::unique_ptr<Vorn> m_vorn;
};
ZEL_DB_TEST_SUITE(FirstItemSheetRoadTest);

TEST_P(FirstItemSheetRoadTest, TheFirstItemAndTheSettlementPrintAsGolden)
{
    cabecera();
    items();
    validacion();
    presupuestoGeneral();
    ASSERT_TRUE(m_dialogs->messages().isEmpty());

    CImpCaratula hoja;
    hoja.BaseDeDatos(db());
    bool presupGral = true;
    hoja.CargarDatosItem(Id, QStringLiteral("I"), 0, Constantes::gValido, presupGral);
    QStringList campos;
    for (const auto &c : hoja.Campos())
        campos << c->Posicion() + u'=' + c->Valor();
    EXPECT_TRUE(presupGral);
    // With the general budget, the item's duty to pay takes the first general line of its
    // concept, the one to guarantee (motive 02), as the lines are matched by concept alone.
    const QStringList golden = {
        QStringLiteral("38=0001"),
        QStringLiteral("39=N"),
        QStringLiteral("40=4501.10.00.000A"),
        QStringLiteral("41="),
        QStringLiteral("42="),
        QStringLiteral("43="),
        QStringLiteral("44=25,5000"),
        QStringLiteral("45=BRASIL"),
        QStringLiteral("46="),
        QStringLiteral("47=Unidad"),
        QStringLiteral("48=20,00"),
        QStringLiteral("49="),
        QStringLiteral("51=Corcho natural en bruto o simplemente preparado   \r\n\r\n\r\n"),
        QStringLiteral("52=c) Opciones a nivel general\r\nb) V001\r\n"),
        QStringLiteral("53=65,00000"),
        QStringLiteral("54=Unidad"),
        QStringLiteral("55=20,00"),
        QStringLiteral("56=1.300,00"),
        QStringLiteral("57=1.235.000,00"),
        QStringLiteral("58=0,00"),
        QStringLiteral("60="),
        QStringLiteral("61=CI2 =    "),
        QStringLiteral("145="),
        QStringLiteral("62=0,00"),
        QStringLiteral("63=1.300,00"),
        QStringLiteral("69="),
        QStringLiteral("65=0,00"),
        QStringLiteral("66="),
        QStringLiteral("67=0,00"),
        QStringLiteral("68=1.370.850,00"),
        QStringLiteral("70="),
        QStringLiteral("74=( 010 ) Derecho de importación (02)"),
        QStringLiteral("75=G"),
        QStringLiteral("76=71.706,00"),
        QStringLiteral("80=( 010 ) Derecho de importación"),
        QStringLiteral("81=P"),
        QStringLiteral("82=169.309,00"),
        QStringLiteral("86=( 011 ) Tasa de estadística"),
        QStringLiteral("87=P"),
        QStringLiteral("88=53.779,50"),
        QStringLiteral("92=( 031 ) IVA adicional (03)"),
        QStringLiteral("93=G"),
        QStringLiteral("94=12.350,00"),
        QStringLiteral("131=61.750,00"),
        QStringLiteral("132=12.350,00"),
        QStringLiteral("133=0,00"),
        QStringLiteral("71=5,00"),
        QStringLiteral("72=P"),
        QStringLiteral("73=61.750,00"),
        QStringLiteral("89=10,00"),
        QStringLiteral("90=G"),
        QStringLiteral("91=12.350,00")};
    EXPECT_EQ(campos, golden) << campos.join(u'\n').toStdString();

    // The print run loads the item a second time after the footer and stores the sheet: one
    // row per position that has a text, the same texts.
    hoja.CargarDatosItem(Id, QStringLiteral("I"), 0, Constantes::gValido, presupGral);
    hoja.Corrida(ImpCorrida::Nueva(QStringLiteral("INST-1")));
    hoja.GuardarDatos();
    QStringList esperadas;
    for (const QString &g : golden)
        if (!g.section(u'=', 1).trimmed().isEmpty())
            esperadas << u'c' + g;
    Recordset rs;
    ImpDb::LeerHojas(db(), hoja.Corrida(), 0, 1, 1, rs);
    QStringList filas;
    for (; !rs.eof(); rs.moveNext())
        filas << rs.value(QStringLiteral("nro_campo")).toText() + u'=' +
                     rs.value(QStringLiteral("valor")).toText();
    esperadas.sort();
    filas.sort();
    EXPECT_EQ(filas, esperadas);

    // Printed on the laser sheet, each text stands in its field's box: the boxes of the
    // layout placed by where the item number fell.
    RangoImpresion rango;
    rango.adcDesde = rango.adcHasta = QStringLiteral("1");
    rango.caratulaHasta = 1;
    rango.corrida = hoja.Corrida();
    Constantes::gOrigenImp = QStringLiteral("B");
    const QString pdf = tempPath(QStringLiteral("caratula.pdf"));
    {
        MotorInforme::Salida salida(MotorInforme::Pdf(pdf));
        ASSERT_EQ(MotorInforme::ImprimeCopias(QStringLiteral("CaratulaLaser"), rango, 1, salida),
                  1);
        salida.Termina();
    }
    const QList<Palabra> palabras = palabrasDe(pdf);
    const Diseno diseno = Diseno::Carga(QStringLiteral("CaratulaLaser"));
    const auto caja = [&](const char *campo) {
        for (const ControlDiseno &c : diseno.controles)
            if (c.nombre.compare(QLatin1String(campo), Qt::CaseInsensitive) == 0)
                return QRectF(c.left / 20.0, c.top / 20.0, c.width / 20.0, c.height / 20.0);
        ADD_FAILURE() << "no field " << campo;
        return QRectF();
    };
    const auto donde = [&](const QString &texto) {
        for (const Palabra &p : palabras)
            if (p.texto == texto)
                return p.caja;
        return QRectF();
    };
    const QRectF numero = donde(QStringLiteral("0001"));
    ASSERT_FALSE(numero.isNull()) << "the item number is on the page";
    const QPointF origen = numero.topLeft() - caja("c38").topLeft();
    for (const auto &[campo, texto] :
         {std::pair{"c45", "BRASIL"}, std::pair{"c53", "65,00000"}, std::pair{"c76", "71.706,00"},
          std::pair{"c131", "61.750,00"}, std::pair{"c91", "12.350,00"}}) {
        const QRectF donde_ = donde(QString::fromLatin1(texto));
        ASSERT_FALSE(donde_.isNull()) << texto << " is not on the page";
        // A point of slack: text is set inside its box, a little below its top.
        const QRectF box = caja(campo).translated(origen).adjusted(-2, -2, 2, 2);
        EXPECT_TRUE(box.contains(donde_.center())) << texto;
    }
}

} // namespace
