/*
 * Prints form layouts to PDF through MotorInforme and reads the pages back to check them. The
 * fixture seeds rows for sheets 1 and 4, and most of its tests print a range of sheets, close the
 * output with Termina and compare the words found in a control's box with the text expected there.
 * Termina has to come before any reading, because the readers open the finished file by its path.
 * One test compares rendered pages with stored images instead. The last test needs no database: it
 * measures the fixed texts of the layouts against their boxes and the rules around them.
 */
#include "MotorInforme.h"
#include "Diseno.h"
#include "FuentesImpresion.h"
#include "ImpFixture.h"
#include "InformeImp.h"
#include "PdfPalabras.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPrinter>
#include <QProcess>
#include <QRectF>
#include <QRegularExpression>

namespace {

QString esperado(const QString &texto)
{
    // Gives the text the shape textoEn returns, words joined by single spaces: a field holding "EN
    // CAJAS DE CARTON\r\nMARCA PROPIA" compares as one line, wherever the print broke it.
    return texto.simplified();
}

class MotorInformeDb : public ImpFixture
{
protected:
    void SetUp() override
    {
        ImpFixture::SetUp();
        // A skip or a fatal failure in the base SetUp returns only from that function, so it is
        // asked for here before any row is written.
        if (IsSkipped() || HasFatalFailure())
            return;
        // Sheet 1: every odd position has a text of its own, even ones keep the design text.
        for (int p = 5; p <= 149; p += 2)
            fila(1, 0, QStringLiteral("c%1").arg(p), QStringLiteral("V%1").arg(p));
        // c51 and c5 are odd, so the loop has already given them V51 and V5; these calls have to
        // come after it. They bring in a text of several lines and one with an apostrophe.
        fila(1, 0, QStringLiteral("c51"),
             QStringLiteral("ALFAJORES DE MAIZENA\r\nEN CAJAS DE CARTON\r\nMARCA PROPIA"));
        fila(1, 0, QStringLiteral("c5"), QStringLiteral("D'Angelo Importaciones SA"));
        // Sheet 4, a complementary sheet: its lines and caption.
        for (int p = 5; p <= 65; ++p)
            fila(4, 1, QStringLiteral("c%1").arg(p),
                 QStringLiteral("Linea %1 del detalle complementario").arg(p));
        fila(4, 1, QStringLiteral("c150"), QStringLiteral("IMPRESIÓN PROVISORIA"));
        fila(4, 1, QStringLiteral("c1"), QStringLiteral("EZEIZA"));
    }

    QString pdf(const QString &nombre) const { return tempPath(nombre + QStringLiteral(".pdf")); }

    // The page printed for the layout's first sheet and the layout as it printed it.
    int imprime(const QString &diseno, int desde, int hasta, const QString &path)
    {
        // The value returned is the engine's own page count, not one read from the PDF. Termina
        // runs before the return, so the caller can read the file at once.
        auto informe = CreaInforme(diseno, rango(desde, hasta));
        MotorInforme::Salida salida(MotorInforme::Pdf(path));
        const int paginas = MotorInforme::Imprime(*informe, salida);
        salida.Termina();
        return paginas;
    }

    // The band of the layout as it stands for the sheet: design texts, then the sheet's rows.
    Diseno bandaDe(const QString &diseno, int hoja)
    {
        auto informe = CreaInforme(diseno, rango(hoja, hoja));
        // The sheet's texts enter the band here, so Banda is read only afterwards. Nothing is
        // printed: this is a second report, built to know what the printed one should say.
        informe->Detail_Format();
        return informe->Banda();
    }
};

TEST_P(MotorInformeDb, EveryFieldPrintsItsRowOrItsDesignTextAtItsPlace)
{
    // Each layout goes with a sheet the fixture has rows for: 1 for the Caratula layouts, 4 for
    // the SubItem ones.
    const std::pair<const char *, int> casos[] = {
        {"CaratulaLaser", 1}, {"CaratulaPunto", 1}, {"SubItemLaser", 4}, {"SubItemPunto", 4}};
    for (const auto &[nombre, hoja] : casos) {
        const QString diseno = QLatin1String(nombre);
        ASSERT_EQ(imprime(diseno, hoja, hoja, pdf(diseno)), 1) << nombre;
        const QList<Pagina> paginas = palabras(pdf(diseno));
        ASSERT_EQ(paginas.size(), 1) << nombre;
        int vistos = 0;
        for (const ControlDiseno &c : bandaDe(diseno, hoja).controles) {
            if (c.tipo != ControlDiseno::Tipo::Campo)
                continue;
            // Empty fields are compared too: their box must hold no word, which catches a
            // neighbour's text running into it.
            EXPECT_EQ(textoEn(paginas[0], c).toStdString(), esperado(c.texto).toStdString())
                << nombre << " " << c.nombre.toStdString();
            vistos += !c.texto.trimmed().isEmpty();
        }
        // Keeps the test from passing on a band with hardly any text, where empty would match
        // empty. For sheet 4 the fixture writes 61 lines, c5 to c65, which alone exceed the bound.
        EXPECT_GT(vistos, 60) << nombre;
    }
}

TEST_P(MotorInformeDb, CopiesPrintOneAfterTheOtherWithTheirNumber)
{
    MotorInforme::Salida salida(MotorInforme::Pdf(pdf(QStringLiteral("copias"))));
    // The range reaches past the last sheet: only 4 and 5 print, so two copies make 2 x 2 = 4
    // pages.
    RangoImpresion r = rango(4, 10);
    EXPECT_EQ(MotorInforme::ImprimeCopias(QStringLiteral("SubItemLaser"), r, 2, salida), 4);
    salida.Termina();

    const Diseno d = Diseno::Carga(QStringLiteral("SubItemLaser"));
    ControlDiseno esquina, hoja;
    for (const ControlDiseno &c : d.controles) {
        if (c.nombre == u"lblNumAngulo")
            esquina = c;
        if (c.nombre == u"c4")
            hoja = c;
    }
    QStringList vistas;
    for (const Pagina &p : palabras(pdf(QStringLiteral("copias"))))
        vistas << textoEn(p, esquina) + u'/' + textoEn(p, hoja);
    // The copy number comes first, then the sheet. Printing sheet by sheet would give 1/4, 2/4,
    // 1/5, 2/5 and fail here.
    EXPECT_EQ(vistas, (QStringList{"1/4 de 5", "1/5 de 5", "2/4 de 5", "2/5 de 5"}));
}

TEST_P(MotorInformeDb, ARunThatPrintsNothingLeavesNoFile)
{
    // Sheets 4 to 10 give a Caratula layout nothing to print. The helper still calls Termina, so
    // the file is looked for after the output was closed.
    EXPECT_EQ(imprime(QStringLiteral("CaratulaLaser"), 4, 10, pdf(QStringLiteral("nada"))), 0);
    EXPECT_FALSE(QFile::exists(pdf(QStringLiteral("nada"))));
}

TEST_P(MotorInformeDb, APrinterOfAnotherResolutionGetsTheSamePlaces)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf(QStringLiteral("impresora")));
    auto informe = CreaInforme(QStringLiteral("CaratulaPunto"), rango(1, 1));
    // The engine draws on a QPrinter with a resolution of its own here, while the boxes below stay
    // in twips; the words land in them only if the drawing is scaled to the device.
    MotorInforme::Salida salida(printer);
    EXPECT_EQ(MotorInforme::Imprime(*informe, salida), 1);
    salida.Termina();

    const QList<Pagina> paginas = palabras(pdf(QStringLiteral("impresora")));
    ASSERT_EQ(paginas.size(), 1);
    for (const ControlDiseno &c : bandaDe(QStringLiteral("CaratulaPunto"), 1).controles) {
        // One field of each origin: c5 and c139 are odd and take their text from rows, c6 is even
        // and keeps the design text.
        if (c.nombre == u"c5" || c.nombre == u"c139" || c.nombre == u"c6") {
            EXPECT_EQ(textoEn(paginas[0], c).toStdString(), esperado(c.texto).toStdString())
                << c.nombre.toStdString();
        }
    }
}

// One page of each layout against its checked-in image.
TEST_P(MotorInformeDb, EachLayoutLooksAsItsGoldenPage)
{
    const std::pair<const char *, int> casos[] = {
        {"CaratulaLaser", 1}, {"CaratulaPunto", 1}, {"SubItemLaser", 4}, {"SubItemPunto", 4}};
    for (const auto &[nombre, hoja] : casos) {
        const QString diseno = QLatin1String(nombre);
        ASSERT_EQ(imprime(diseno, hoja, hoja, pdf(diseno)), 1);
        comparaConPaginaGolden(pdf(diseno), tempPath(diseno), diseno);
    }
}

// A fixed text of the forms prints whole inside its box and no rule runs through it: fixed
// texts are not clipped, so one that does not fit would run into its neighbours.
// The road's importer with its IVA condition is wider than sheet 1's box at the field's size:
// it prints whole, smaller, inside the box.
TEST_P(MotorInformeDb, AFieldWiderThanItsBoxPrintsWholeInsideIt)
{
    const QString nombre =
        QStringLiteral("Importadora Ficticia del Sur S.A.    (IVA INS: Responsable Inscripto)");
    // Takes the place of the text SetUp gave c5.
    fila(1, 0, QStringLiteral("c5"), nombre);
    ASSERT_EQ(imprime(QStringLiteral("CaratulaLaser"), 1, 1, pdf(QStringLiteral("ancho"))), 1);
    const QList<Pagina> paginas = palabras(pdf(QStringLiteral("ancho")));
    ASSERT_EQ(paginas.size(), 1);
    // A word whose middle fell outside this box would be missing from textoEn, so equality shows
    // that the text is whole and also in its place.
    const ControlDiseno c5 = controlDe(QStringLiteral("CaratulaLaser"), QStringLiteral("c5"));
    EXPECT_EQ(textoEn(paginas[0], c5).toStdString(), esperado(nombre).toStdString());
}

TEST(MotorInforme, NoFixedTextLeavesItsBoxOrLiesUnderARule)
{
    // There is no fixture here to prepare anything, and the fonts have to be loaded before
    // AreaTexto measures with them.
    FuentesImpresion::Carga();
    for (const char *nombre :
         {"CaratulaLaser", "CaratulaPunto", "SubItemLaser", "SubItemPunto", "ReversoLaser"}) {
        const Diseno d = Diseno::Carga(QLatin1String(nombre));
        // Collected before the texts are checked, since a rule may stand later in the control list
        // than the text it crosses.
        QList<ControlDiseno> reglas;
        for (const ControlDiseno &c : d.controles)
            if (c.tipo == ControlDiseno::Tipo::Regla)
                reglas << c;
        for (const ControlDiseno &c : d.controles) {
            if (c.tipo != ControlDiseno::Tipo::Etiqueta || c.texto.trimmed().isEmpty())
                continue;
            const QRectF area = MotorInforme::AreaTexto(c);
            const QRectF caja(c.left, c.top, c.width, c.height);
            const auto donde = [&] {
                return std::string(nombre) + " \"" + c.texto.toStdString() + "\" at " +
                       std::to_string(c.left) + "," + std::to_string(c.top);
            };
            // Half a twip of rounding either way.
            EXPECT_TRUE(caja.adjusted(-0.5, -0.5, 0.5, 0.5).contains(area))
                << donde() << ": printed over " << area.left() << "," << area.top() << " "
                << area.width() << "x" << area.height();
            // The copy number behind the form is meant to lie under its rules.
            for (const ControlDiseno &r : c.marcaDeAgua ? QList<ControlDiseno>() : reglas) {
                // A rule keeps its end point in width and height, so both ends are read as points,
                // and normalized() orders them when the line runs left or up. The margin gives the
                // line an area: a horizontal rule at 300 covers 292.5 to 307.5. Without it the
                // rectangle would have no height and intersects() would be false.
                const QRectF linea = QRectF(QPointF(r.left, r.top), QPointF(r.width, r.height))
                                         .normalized()
                                         .adjusted(-7.5, -7.5, 7.5, 7.5);
                EXPECT_FALSE(linea.intersects(area))
                    << donde() << ": the rule " << r.left << "," << r.top << " - " << r.width
                    << "," << r.height << " runs through it";
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Sqlite, MotorInformeDb, ::testing::Values(Backend::Sqlite),
                         [](const auto &info) { return backendName(info).toStdString(); });

} // namespace
