/*
 * Checks the printing of form backs, from the answer giving the number of copies to the pages of
 * the finished PDF. CopiasPedidas is tested alone with a table of answers. The other tests use
 * ReversosTest, where scripted dialogs supply the answers and record what was shown; those of
 * ImprimirReversos queue their answers before calling it. Printed output goes to one temporary PDF
 * per test, which is then read back as words and, for the tick boxes, as an image.
 */
#include "Globals.h"
#include "Impresiones.h"
#include "MotorInforme.h"
#include "PdfPalabras.h"
#include "StringTable.h"
#include "TestEnvironment.h"
#include "TextoLegible.h"

#include <QFile>
#include <QImage>

namespace {

// An answer must pass both readings. "3abc" starts with 3 but is not a number as a whole, so it is
// refused; "0,9" would round to 1, yet its leading number is 0, so it is refused too.
TEST(CopiasDeReversos, TheAnswerIsReadUnderTheRegionalSettingsFromItsLeadingNumber)
{
    const struct
    {
        const char *respuesta;
        std::optional<int> copias;
    } casos[] = {
        {"3", 3},
        {" 4 ", 4},
        {"0", std::nullopt},
        {"abc", std::nullopt},
        {"-2", std::nullopt},
        {"3abc", std::nullopt},
        // "," is the decimal separator; the leading number stops at it.
        {"2,5", 2},   // leading 2, rounded half to even
        {"1,5", 2},   // leading 1, rounded half to even
        {"3,5", 4},
        {"0,9", std::nullopt}, // leading 0
        // "." groups thousands: the regional number is 25, the leading one 2.5.
        {"2.5", 25},
        {"999", Impresiones::MaximoCopias},
        {"999,4", 999},
        // Beyond what a request prints, and beyond what 16 bits hold.
        {"1000", std::nullopt},
        {"1.000", std::nullopt},
        {"32768", std::nullopt},
        {"99999999999999999999", std::nullopt},
    };
    for (const auto &c : casos)
        EXPECT_EQ(Impresiones::CopiasPedidas(QString::fromUtf8(c.respuesta)), c.copias)
            << c.respuesta;
}

class ReversosTest : public ZelTest
{
protected:
    // Gives the same path throughout a test, so the file chosen for printing is the one read back.
    QString pdf() const { return tempPath(QStringLiteral("reversos.pdf")); }

    // The texts shown by message boxes.
    QStringList mensajes() const
    {
        QStringList out;
        for (const Dialogs::MessageBox &m : m_dialogs->messages())
            out << m.text;
        return out;
    }

    // Counts the file choosers shown. Zero means that the request ended before a destination was
    // asked for.
    int elecciones() const
    {
        int n = 0;
        for (const auto &s : m_dialogs->shown())
            n += s.kind == ScriptedDialogs::Shown::Kind::FileChooser;
        return n;
    }
};

TEST_F(ReversosTest, EveryCaptionPrintsAtItsPlaceOnOnePage)
{
    ReversoLaser reverso;
    MotorInforme::Salida salida(MotorInforme::Pdf(pdf()));
    EXPECT_EQ(MotorInforme::Imprime(reverso, salida), 1);
    // The same layout object prints again.
    EXPECT_EQ(MotorInforme::Imprime(reverso, salida), 1);
    // The document has to be finished before it is opened for reading. Both runs are in it, which
    // makes two pages.
    salida.Termina();

    const QList<Pagina> paginas = palabras(pdf());
    ASSERT_EQ(paginas.size(), 2);
    int rotulos = 0;
    for (const Pagina &pagina : paginas) {
        for (const ControlDiseno &c : reverso.Banda().controles) {
            if (c.tipo != ControlDiseno::Tipo::Etiqueta || c.texto.isEmpty())
                continue;
            // Runs of blanks in the caption are reduced to one, so its spacing does not affect the
            // comparison.
            EXPECT_EQ(textoEn(pagina, c), c.texto.simplified()) << c.texto.toStdString();
            ++rotulos;
        }
    }
    // Each page has 86 captions with text. The total also catches a layout whose captions were all
    // skipped, which would otherwise pass unnoticed.
    EXPECT_EQ(rotulos, 2 * 86);

    // The tick boxes, 200 twips a side, drawn where the form has them (20 twips a pixel).
    ASSERT_TRUE(correr(QStringLiteral("pdftoppm"),
                       {QStringLiteral("-r"), QStringLiteral("72"), QStringLiteral("-gray"),
                        QStringLiteral("-png"), QStringLiteral("-singlefile"), pdf(),
                        tempPath(QStringLiteral("reverso"))})
                    .isEmpty());
    // With -singlefile only the first page is drawn and its name gets no page number. At 72 dots
    // an inch a pixel is one point, 20 twips.
    const QImage imagen(tempPath(QStringLiteral("reverso.png")));
    ASSERT_FALSE(imagen.isNull());
    // Dark means less than half of full brightness.
    const auto oscuro = [&](int x, int y) { return imagen.pixelColor(x, y).value() < 128; };
    for (const auto &[left, top] : {std::pair{2200, 2070}, {3450, 2070}, {1800, 9380}, {2550, 9380}}) {
        // Each box is 10 pixels wide. The first, at 2200 and 2070, starts at pixel 110, 103; on
        // the row 5 pixels down, both sides must be dark and the middle, at 115, light. Either of
        // two neighbouring pixels will do for a side, to allow for rounding.
        const int x = left / 20, y = top / 20;
        EXPECT_TRUE(oscuro(x, y + 5) || oscuro(x + 1, y + 5)) << left << "," << top;
        EXPECT_TRUE(oscuro(x + 10, y + 5) || oscuro(x + 9, y + 5)) << left << "," << top;
        EXPECT_FALSE(oscuro(x + 5, y + 5)) << left << "," << top;
    }
}

TEST_F(ReversosTest, TheCopiesAskedForPrintOnThePrinter)
{
    // Both answers are queued beforehand: the number of copies, then the file to print to.
    m_dialogs->answerInput(QStringLiteral("3"));
    m_dialogs->answerFile(pdf());

    Impresiones::ImprimirReversos();

    ASSERT_FALSE(m_dialogs->shown().isEmpty());
    const Dialogs::InputBox pregunta = m_dialogs->shown().at(0).input;
    EXPECT_EQ(pregunta.prompt, u"Ingrese la cantidad de copias que desea.");
    EXPECT_EQ(pregunta.title, u"Impresión de Reversos");
    EXPECT_EQ(pregunta.defaultText, u"1");
    EXPECT_TRUE(mensajes().isEmpty());
    const QList<Pagina> paginas = palabras(pdf());
    // One page for each copy asked for.
    ASSERT_EQ(paginas.size(), 3);
    for (const Pagina &p : paginas) {
        QStringList textos;
        for (const Palabra &w : p)
            textos << w.texto;
        EXPECT_TRUE(textos.contains(u"VERIFICACION")) << textos.join(u' ').toStdString();
    }
}

TEST_F(ReversosTest, ARefusedAnswerShowsMessage831AndPrintsNothing)
{
    for (const char *respuesta : {"0", "abc", "-2", "0,9", "1000", "40000"}) {
        // Forgets the dialogs of the previous answer, as the counts below are for one answer
        // alone.
        m_dialogs->clear();
        m_dialogs->answerInput(QString::fromUtf8(respuesta));
        Impresiones::ImprimirReversos();
        ASSERT_EQ(m_dialogs->messages().size(), 1) << respuesta;
        const Dialogs::MessageBox caja = m_dialogs->messages().at(0);
        EXPECT_EQ(caja.text, u"Debe ingresar un número válido.") << respuesta;
        EXPECT_EQ(caja.title, u"ZUR");
        EXPECT_EQ(caja.icon, Dialogs::Icon::Critical);
        // No destination was asked for, so the refusal came before any printing.
        EXPECT_EQ(elecciones(), 0) << respuesta;
    }
}

TEST_F(ReversosTest, CancellingOrClearingTheAnswerDoesNothing)
{
    // The missing value is a cancelled box and the empty string a cleared one. Unlike "0", neither
    // brings up an error message: the question is the only dialog shown.
    for (std::optional<QString> respuesta : {std::optional<QString>(), std::optional(QString())}) {
        m_dialogs->clear();
        m_dialogs->answerInput(respuesta);
        Impresiones::ImprimirReversos();
        EXPECT_EQ(m_dialogs->shown().size(), 1);
        EXPECT_FALSE(QFile::exists(pdf()));
    }
}

} // namespace
