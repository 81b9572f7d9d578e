/*
 * Works modal windows from inside the calls that open them, then checks what those calls return,
 * show or write. InitForm, input and message come back only once their window is closed, so a
 * WhenModal is built first with the callback that types, clicks and closes. What the callback
 * reads goes into locals and is compared after the call. The first fixture exercises the input and
 * message boxes; the second fills a record set and hands it to the error list. Boxes and file
 * choosers raised by that list go to m_dialogs, which records them and gives back the answers
 * queued beforehand.
 */
#include "frmInputBox.h"
#include "frmVerErrores.h"
#include "QtDialogs.h"

#include "DbTest.h"
#include "Entrel.h"
#include "Globals.h"
#include "Recordset.h"
#include "Registry.h"
#include "Screen.h"
#include "TextosCortados.h"
#include "WhenModal.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextLayout>
#include <QTreeWidget>

namespace {

class InputBoxTest : public ZelTest
{
};

TEST_F(InputBoxTest, AcceptGivesTheTypedTextAndCancelNothing)
{
    const struct
    {
        const char *caso;
        std::function<void(QWidget *)> act;
        const char *seleccion;
    } cases[] = {
        {"Enter on the field accepts", [](QWidget *w) {
             auto *edit = w->findChild<Entrel *>(QStringLiteral("adcInput"))->lineEdit();
             QTest::keyClicks(edit, QStringLiteral("abc1"));
             QTest::keyClick(edit, Qt::Key_Return);
             // An open box would keep InitForm from returning, so after noting the failure the
             // callback closes it with the button and the remaining cases still run.
             if (w->isVisible()) {
                 ADD_FAILURE() << "Enter left the box open";
                 QTest::mouseClick(w->findChild<QPushButton *>(QStringLiteral("cmdAceptar")),
                                   Qt::LeftButton);
             }
         }, "ABC1"},
        {"Escape after typing", [](QWidget *w) {
             auto *edit = w->findChild<Entrel *>(QStringLiteral("adcInput"))->lineEdit();
             QTest::keyClicks(edit, QStringLiteral("abc1"));
             QTest::keyClick(edit, Qt::Key_Escape);
         }, ""},
        {"Cancelar after typing", [](QWidget *w) {
             auto *edit = w->findChild<Entrel *>(QStringLiteral("adcInput"))->lineEdit();
             QTest::keyClicks(edit, QStringLiteral("xyz"));
             QTest::mouseClick(w->findChild<QPushButton *>(QStringLiteral("cmdCancelar")), Qt::LeftButton);
         }, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.caso);
        frmInputBox dialogo;
        // An earlier selection is in place before the box opens, so the empty result expected
        // after Escape or Cancelar shows that cancelling clears it, not merely that nothing was
        // ever set.
        dialogo.setSelection(QStringLiteral("previa"));
        QString titulo, prompt;
        const WhenModal modal([&](QWidget *w) {
            // Title and prompt are copied before the case acts, because the action closes the box;
            // the checks then run on the copies once InitForm is back.
            titulo = w->windowTitle();
            prompt = w->findChild<QLabel *>(QStringLiteral("lblInput"))->text();
            c.act(w);
        });
        dialogo.InitForm(QStringLiteral("Ingrese el sufijo:"));
        EXPECT_EQ(dialogo.Selection(), QString::fromLatin1(c.seleccion));
        EXPECT_EQ(titulo, u"Sufijos de Valor");
        EXPECT_EQ(prompt, u"Ingrese el sufijo:");
        EXPECT_EQ(Screen::mousePointer(), Screen::MousePointer::Busy) << "busy again after";
        // InitForm leaves the pointer busy and the pointer is shared state, so it is put back
        // before the next case or test starts.
        Screen::setMousePointer(Screen::MousePointer::Default);
    }
}

// The box upper-cases what is typed unless its caller keeps the case (a free description).
TEST_F(InputBoxTest, TheTypedCaseIsKeptWhereTheCallerAsks)
{
    const struct
    {
        const char *caso;
        bool mayusculas;
        const char *esperado;
    } cases[] = {
        {"as designed", true, "DESPACHO DE D'ANGELO 7"},
        {"a description", false, "Despacho de D'Angelo 7"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.caso);
        QtDialogs dialogos;
        Dialogs::InputBox box{QStringLiteral("Ingrese una Descripción:"), QStringLiteral("T"), {}};
        // With the flag on, "Despacho de D'Angelo 7" comes back as "DESPACHO DE D'ANGELO 7": the
        // letters change, while the apostrophe, spaces and digit stay as typed.
        box.upperCase = c.mayusculas;
        const WhenModal modal([](QWidget *w) {
            auto *edit = w->findChild<Entrel *>(QStringLiteral("adcInput"))->lineEdit();
            QTest::keyClicks(edit, QStringLiteral("Despacho de D'Angelo 7"));
            QTest::keyClick(edit, Qt::Key_Return);
        });
        // The expected value is an optional that holds text, so a call that returned nothing, as
        // if cancelled, would fail here too.
        EXPECT_EQ(dialogos.input(nullptr, box), std::optional<QString>(QString::fromUtf8(c.esperado)));
    }
}

// The caller's limits reach the box's field: typing past them adds nothing.
TEST_F(InputBoxTest, TheFieldKeepsTheCallersLimits)
{
    // A zero in largo or enteros sets no limit. Of the 26 letters typed against a limit of 20,
    // those up to T stay; of the eight digits typed against 6 whole digits, 123456 stays; with
    // both at zero all 26 letters come back.
    const struct
    {
        const char *caso;
        int mascara;
        int largo;
        int enteros;
        const char *tecleado;
        const char *esperado;
    } cases[] = {
        {"text of at most 20", 0, 20, 0, "ABCDEFGHIJKLMNOPQRSTUVWXYZ", "ABCDEFGHIJKLMNOPQRST"},
        {"whole number of at most 6 digits", 1, 0, 6, "12345678", "123456"},
        {"no limit", 0, 0, 0, "ABCDEFGHIJKLMNOPQRSTUVWXYZ", "ABCDEFGHIJKLMNOPQRSTUVWXYZ"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.caso);
        QtDialogs dialogos;
        Dialogs::InputBox box{QStringLiteral("Ingrese:"), QStringLiteral("Sufijos de Valor"), {}};
        box.typeMask = c.mascara;
        box.maxLength = c.largo;
        box.nIntegers = c.enteros;
        const WhenModal modal([&](QWidget *w) {
            auto *edit = w->findChild<Entrel *>(QStringLiteral("adcInput"))->lineEdit();
            QTest::keyClicks(edit, QString::fromLatin1(c.tecleado));
            QTest::keyClick(edit, Qt::Key_Return);
        });
        EXPECT_EQ(dialogos.input(nullptr, box), std::optional<QString>(QString::fromLatin1(c.esperado)));
    }
}

// The box is as wide as its title needs, however short its prompt: "Impresión de Reversos" asks
// for a number of copies in a few words.
TEST_F(InputBoxTest, TheTitleShowsWhole)
{
    QtDialogs dialogos;
    QStringList cortados;
    const WhenModal modal([&](QWidget *w) {
        // The title is measured while the box is up, since its width counts only then; the list
        // receives the texts found cut, so an empty one is the pass.
        cortados = TextosCortados::titulo(w);
        QTest::keyClick(w, Qt::Key_Escape);
    });
    dialogos.input(nullptr, {QStringLiteral("Ingrese la cantidad de copias que desea."),
                             QStringLiteral("Impresión de Reversos"), QStringLiteral("1")});
    EXPECT_EQ(cortados, QStringList());
}

// A question wrapped over lines keeps its "?" with the word before it, and its "¿" with the word
// after: neither stands alone at a line's end or start.
TEST_F(InputBoxTest, AWrappedQuestionKeepsItsMarksWithTheirWords)
{
    for (const char *pregunta :
         {"¿ Desea guardar el archivo de Backup en el directorio predeterminado ?",
          "¿ Esta seguro que desea perder los datos de la Base de Datos actual ?",
          "El archivo ya existe, ¿ Desea sobre escribir ?"}) {
        SCOPED_TRACE(pregunta);
        QtDialogs dialogos;
        QStringList lineas;
        const WhenModal modal([&](QWidget *w) {
            // Qt gives this object name to the text label inside a QMessageBox, which makes it the
            // way to reach the wrapped question.
            const auto *texto = w->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
            ASSERT_TRUE(texto);
            // QLabel does not tell where it breaks its lines, so the same text is laid out again
            // with the label's font and width, and the breaks are read from that layout.
            QTextLayout disposicion(texto->text(), texto->font());
            disposicion.beginLayout();
            for (QTextLine l = disposicion.createLine(); l.isValid();
                 l = disposicion.createLine()) {
                // The width has to be set before the start and length are read: it decides how
                // many characters the line takes and where the next one begins.
                l.setLineWidth(texto->contentsRect().width());
                // Trimming drops the space left at a break; otherwise "? " would not compare equal
                // to "?" and "¿ " would not end in the mark.
                lineas << texto->text().mid(l.textStart(), l.textLength()).trimmed();
            }
            disposicion.endLayout();
            QTest::keyClick(w, Qt::Key_Escape);
        });
        dialogos.message(nullptr, {QString::fromUtf8(pregunta), QStringLiteral("ZUR"),
                                   Dialogs::Icon::Question, Dialogs::Buttons::YesNo});
        // With no lines collected the loop below would pass without checking anything.
        ASSERT_FALSE(lineas.isEmpty());
        for (const QString &linea : lineas) {
            EXPECT_NE(linea, u"?") << lineas.join(u'|').toStdString();
            EXPECT_FALSE(linea.endsWith(u'¿')) << lineas.join(u'|').toStdString();
        }
    }
}

TEST_F(InputBoxTest, AFieldTheMaskRefusesKeepsTheDialogOpen)
{
    frmInputBox dialogo;
    dialogo.campo()->setTypeMask(5); // a date
    const WhenModal modal([&](QWidget *w) {
        auto *edit = w->findChild<Entrel *>(QStringLiteral("adcInput"))->lineEdit();
        // Two digits do not make a date, so the first Aceptar has to leave the box up. The
        // visibility check comes before the second attempt, which does close it.
        QTest::keyClicks(edit, QStringLiteral("99"));
        QTest::mouseClick(w->findChild<QPushButton *>(QStringLiteral("cmdAceptar")), Qt::LeftButton);
        EXPECT_TRUE(w->isVisible());
        // Selecting the text makes the new digits replace the "99" instead of following it. The
        // field adds the separators itself: 01022024 is returned as 01/02/2024.
        edit->selectAll();
        QTest::keyClicks(edit, QStringLiteral("01022024"));
        QTest::mouseClick(w->findChild<QPushButton *>(QStringLiteral("cmdAceptar")), Qt::LeftButton);
    });
    dialogo.InitForm(QStringLiteral("Fecha:"));
    EXPECT_EQ(dialogo.Selection(), u"01/02/2024");
    Screen::setMousePointer(Screen::MousePointer::Default);
}

// The import's error record set: SOURCE, NARTEXT, ERRNRO, DESC.
class ErrorListTest : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // A skip or fatal failure in the base only ends the base's own function, so it is tested
        // here before the record set and the database are used.
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const char *f : {"ERRNRO", "SOURCE", "DESC", "NART", "NARTEXT"})
            m_rs.appendField(QString::fromLatin1(f), AdType::BSTR, 255);
        // The fields must all be appended before the record set is opened, and it must be open
        // before agrega can add rows.
        m_rs.open();
        // The two rows cover both shapes of source: one with a line break and a bar, whose heading
        // can be cut out, and one with no bar, whose heading is empty.
        agrega(QStringLiteral("10"), QStringLiteral("Archivo X\r\nItem 0001|Posición"),
               QStringLiteral("0001"), QStringLiteral("La posición no existe"));
        agrega(QStringLiteral("11"), QStringLiteral("Carátula sin barra"), QString(),
               QStringLiteral("Falta la aduana"));
        // The saved list ends with this date, which is fixed here so that the expected text can
        // name it.
        db().setOperDate(QStringLiteral("05/03/2024"));
    }
    // Adds one row and commits it with update. The item goes to NARTEXT; NART is left unset.
    void agrega(const QString &nro, const QString &source, const QString &item, const QString &desc)
    {
        m_rs.addNew();
        m_rs.setValue(QStringLiteral("ERRNRO"), nro);
        m_rs.setValue(QStringLiteral("SOURCE"), source);
        m_rs.setValue(QStringLiteral("NARTEXT"), item);
        m_rs.setValue(QStringLiteral("DESC"), desc);
        m_rs.update();
    }
    // Reads without text translation, so the CR LF pairs the tests compare are kept. A file that
    // cannot be opened gives an empty string, and the comparison then fails.
    QString contenido(const QString &ruta)
    {
        QFile f(ruta);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    Recordset m_rs;
};
ZEL_DB_TEST_SUITE(ErrorListTest);

TEST_P(ErrorListTest, TheListShowsTheHeadingAndADoubleClickTheWholeSource)
{
    frmVerErrores ventana;
    const WhenModal modal([&](QWidget *w) {
        auto *lista = w->findChild<QTreeWidget *>(QStringLiteral("lstErr"));
        ASSERT_EQ(lista->topLevelItemCount(), 2);
        const QStringList primera = {lista->topLevelItem(0)->text(0), lista->topLevelItem(0)->text(1),
                                     lista->topLevelItem(0)->text(2), lista->topLevelItem(0)->text(3)};
        // The heading is the part of the source after the line break and before the bar: "Archivo
        // X\r\nItem 0001|Posición" gives "Item 0001". Item text, error number and description
        // follow it.
        EXPECT_EQ(primera, (QStringList{"Item 0001", "0001", "10", "La posición no existe"}));
        EXPECT_EQ(lista->topLevelItem(1)->text(0), u"") << "a source without a bar";
        const QRect fila = lista->visualItemRect(lista->topLevelItem(1));
        // Item rectangles are in viewport coordinates, so the clicks go to the viewport. The
        // single message counted later also shows that the plain click raised none.
        QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, fila.center());
        QTest::mouseDClick(lista->viewport(), Qt::LeftButton, {}, fila.center());
        QTest::keyClick(w, Qt::Key_Return); // "&Salir" is the default button
    });
    ventana.InitForm(QStringLiteral("24001IC04000042@"), m_rs);
    EXPECT_EQ(ventana.windowTitle(), u"24001IC04000042@ - Errores Producidos en el Proceso");
    ASSERT_EQ(m_dialogs->messages().size(), 1);
    EXPECT_EQ(m_dialogs->messages()[0].title, u"Detalle del Error");
    EXPECT_EQ(m_dialogs->messages()[0].text, u"Carátula sin barra");
    EXPECT_EQ(m_dialogs->messages()[0].icon, Dialogs::Icon::Exclamation);
}

TEST_P(ErrorListTest, SavingAppendsTheListAndCancellingWritesNothing)
{
    // The save chooser is expected to propose ErrZEL.txt in the folder registered as EXE, so that
    // entry points to the test's own directory.
    Registry::RegSetValor(Constantes::gAplicacion, QStringLiteral("EXE"), m_dir.path());
    const QString ruta = tempPath(QStringLiteral("errores.txt"));
    {
        // The inner block closes the file, which flushes the earlier content to disk before the
        // window appends to it.
        QFile f(ruta);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("contenido anterior\r\n");
    }
    frmVerErrores ventana;
    // Answers are taken in order, one for each of the four clicks on the save button below.
    m_dialogs->answerFile(QString());                          // cancelled
    m_dialogs->answerFile(tempPath(QStringLiteral("errores"))); // no extension: ".txt"
    m_dialogs->answerFile(ruta);
    m_dialogs->answerFile(tempPath(QStringLiteral("no/existe/x.txt")));
    const WhenModal modal([&](QWidget *w) {
        auto *guardar = w->findChild<QPushButton *>(QStringLiteral("cmdSave"));
        for (int i = 0; i < 4; ++i)
            QTest::mouseClick(guardar, Qt::LeftButton);
        QTest::mouseClick(w->findChild<QPushButton *>(QStringLiteral("cmdAceptar")), Qt::LeftButton);
    });
    ventana.InitForm(QStringLiteral("X"), m_rs);

    const auto &chooser = m_dialogs->shown()[0].chooser;
    EXPECT_EQ(chooser.folder, tempPath(QStringLiteral("ErrZEL.txt")));
    EXPECT_EQ(chooser.mode, Dialogs::FileChooser::Mode::Save);
    const QString raya = QString(80, u'-');
    // The time that follows this text changes from run to run, so the file is checked by its start
    // and its end, never as a whole.
    const QString entradas =
        QStringLiteral("Err. Nro.: 10\r\nDescripción: La posición no existe\r\nCausas: Archivo "
                       "X\r\nItem 0001|Posición\r\n") + raya +
        QStringLiteral("\r\nErr. Nro.: 11\r\nDescripción: Falta la aduana\r\nCausas: Carátula sin "
                       "barra\r\n") + raya + QStringLiteral("\r\nFecha: 05/03/2024 - Hora del Equipo: ");
    // The second and third answers lead to this same file: "errores" gains its extension, then the
    // full name is given. Both saves append after the old line, hence two copies of error 10.
    const QString segunda = contenido(tempPath(QStringLiteral("errores.txt")));
    EXPECT_TRUE(segunda.startsWith(QStringLiteral("contenido anterior\r\n") + entradas)) << segunda.toStdString();
    EXPECT_TRUE(segunda.endsWith(QStringLiteral("\r\n") + raya + QStringLiteral("\r\n\r\n")));
    EXPECT_EQ(segunda.count(u"Err. Nro.: 10"), 2) << "the extensionless name and the same file";

    const auto messages = m_dialogs->messages();
    ASSERT_EQ(messages.size(), 1) << "only the folder that does not exist fails";
    EXPECT_TRUE(messages[0].text.startsWith(u"Error: 75 ("));
    EXPECT_EQ(messages[0].title, u"ZUR - Error");
    EXPECT_EQ(Screen::mousePointer(), Screen::MousePointer::Default);
}

} // namespace
