// Sheet 1's first item and settlement block for a declaration made the way the item road makes
// it: the fields the first item's loaders append equal a golden list.
#include "CImpCaratula.h"
#include "CAraCall.h"
#include "CaratulaDb.h"
#include "DbTest.h"
#include "DeclaracionDelCamino.h"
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

class FirstItemSheetRoadTest : public DeclaracionDelCamino
{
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
    // concept, the one to guarantee (motive 01), as the lines are matched by concept alone.
    // Amounts in the settlement currency, the dollar: the FOB in dollars is the item's FOB.
    // Item 0001: FOB 1.300, freight 300 and insurance 30 of the declaration's FOB 3.000 in its
    // share, 130 and 13: customs value 1.443, in dollars and in the FOB currency alike; its
    // duty 010, 5% of it, 72,15; its guarantee 031, 10% of the freight, 13. The duty to pay
    // of the declaration adds the 6% of items 0002 and 0003 on their customs values, 555 and
    // 1.332: 72,15 + 33,30 + 79,92 = 185,37.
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
        QStringLiteral("57=1.300,00"),
        QStringLiteral("58=0,00"),
        QStringLiteral("60="),
        QStringLiteral("61=CI2 =    "),
        QStringLiteral("145="),
        QStringLiteral("62=0,00"),
        QStringLiteral("63=1.443,00"),
        QStringLiteral("69="),
        QStringLiteral("65=0,00"),
        QStringLiteral("66="),
        QStringLiteral("67=0,00"),
        QStringLiteral("68=1.443,00"),
        QStringLiteral("70="),
        QStringLiteral("74=( 010 ) Derecho de importación (01)"),
        QStringLiteral("75=G"),
        QStringLiteral("76=1.085,58"),
        QStringLiteral("80=( 010 ) Derecho de importación (02)"),
        QStringLiteral("81=G"),
        QStringLiteral("82=75,48"),
        QStringLiteral("86=( 010 ) Derecho de importación"),
        QStringLiteral("87=P"),
        QStringLiteral("88=185,37"),
        QStringLiteral("92=( 011 ) Tasa de estadística (01)"),
        QStringLiteral("93=G"),
        QStringLiteral("94=392,94"),
        QStringLiteral("98=( 011 ) Tasa de estadística"),
        QStringLiteral("99=P"),
        QStringLiteral("100=56,61"),
        QStringLiteral("104=( 031 ) IVA adicional (03)"),
        QStringLiteral("105=G"),
        QStringLiteral("106=13,00"),
        QStringLiteral("131=72,15"),
        QStringLiteral("132=13,00"),
        QStringLiteral("133=0,00"),
        QStringLiteral("71=5,00"),
        QStringLiteral("72=P"),
        QStringLiteral("73=72,15"),
        QStringLiteral("101=10,00"),
        QStringLiteral("102=G"),
        QStringLiteral("103=13,00")};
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
    // The same text may stand in several fields: the one in the field's box.
    const auto dondeEn = [&](const QString &texto, const QRectF &box) {
        for (const Palabra &p : palabras)
            if (p.texto == texto && box.contains(p.caja.center()))
                return p.caja;
        return donde(texto);
    };
    const QRectF numero = donde(QStringLiteral("0001"));
    ASSERT_FALSE(numero.isNull()) << "the item number is on the page";
    const QPointF origen = numero.topLeft() - caja("c38").topLeft();
    for (const auto &[campo, texto] :
         {std::pair{"c45", "BRASIL"}, std::pair{"c53", "65,00000"}, std::pair{"c68", "1.443,00"},
          std::pair{"c76", "1.085,58"}, std::pair{"c94", "392,94"}, std::pair{"c100", "56,61"}}) {
        // A point of slack: text is set inside its box, a little below its top.
        const QRectF box = caja(campo).translated(origen).adjusted(-2, -2, 2, 2);
        const QRectF donde_ = dondeEn(QString::fromLatin1(texto), box);
        ASSERT_FALSE(donde_.isNull()) << texto << " is not on the page";
        EXPECT_TRUE(box.contains(donde_.center())) << texto;
    }
}

} // namespace
