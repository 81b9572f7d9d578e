/*
 * Drives the window over the stored print files as a user would, with real clicks and access keys,
 * against a test database and temporary folders. A test writes files with archivo and rows with
 * registra, opens the window with abre, queues the answers to the coming dialogs, picks a line and
 * presses a button. It then looks at the dialogs shown, the list, the rows and the files. Answers
 * have to be queued before the key press, since the dialogs are answered while the button's action
 * runs. A derived fixture adds the register of two declarations for the deletion tests.
 */
#include "ArchivoAcotado.h"
#include "DbTest.h"
#include "Globals.h"
#include "PdfPalabras.h"
#include "Registry.h"
#include "StringTable.h"
#include "TextoLegible.h"
#include "UtilFnc.h"
#include "frmImpArchivo.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTreeWidget>

namespace {

using Dialogs::Answer;
using Dialogs::Icon;

// The number of pages of a PDF; -1 when poppler cannot read it.
int paginasPdf(const QString &pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {pdf});
    // The same conditions as correr, written out here because the tool's standard output is
    // needed, not just its success.
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return -1;
    // MultilineOption makes ^ match at each line start; the page count is not on the first line of
    // the output.
    static const QRegularExpression paginas(QStringLiteral("^Pages:\\s+(\\d+)"),
                                            QRegularExpression::MultilineOption);
    const auto m = paginas.match(QString::fromUtf8(p.readAllStandardOutput()));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// The stored print files of a ZelOut folder, their register rows, and the window over them.
class frmImpArchivoTest : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // The base SetUp may have skipped or failed, which returns from that function only;
        // without this check the rest would run on a fixture that is not ready.
        if (IsSkipped() || HasFatalFailure())
            return;
        // Has to be set before ponCarpeta, which stores the folder under this application name.
        Constantes::gAplicacion = QString::fromUtf16(ApplicationName);
        // Starts at a value other than the "A" the tests expect once the window is open, so that
        // the change can be seen.
        Constantes::gOrigenImp = QStringLiteral("B");
        // The closing slash is part of the value: the same text goes into the setting and into the
        // path of each row, and registros compares it letter by letter.
        m_carpeta = tempPath(QStringLiteral("ZelOut")) + u'/';
        ASSERT_TRUE(QDir().mkpath(m_carpeta));
        ponCarpeta(m_carpeta);
        // A second folder, which exists but is not the one in the setting.
        m_otra = tempPath(QStringLiteral("Otra")) + u'/';
        ASSERT_TRUE(QDir().mkpath(m_otra));
    }

    void TearDown() override
    {
        // The window goes first, while the database it works on is still open.
        m_form.reset();
        DbTest::TearDown();
    }

    void ponCarpeta(const QString &carpeta)
    {
        // Replaces the folder set before. The tests that want another one call this ahead of abre,
        // since the window lists its files on opening.
        ASSERT_TRUE(Registry::RegSetValor(Constantes::gAplicacion, QStringLiteral("ZelOut"),
                                          carpeta));
    }

    void registra(const QString &iddt, const QString &tipo, const QString &nombre,
                  const QString &path = QString(), const QString &descri = QString())
    {
        // The values follow the table's column order, and without a path the row belongs to the
        // configured folder. No file is made, as archivo makes no row, so a test can have either
        // one without the other.
        db().Execute(QStringLiteral("INSERT INTO IMP_FILE VALUES (?, ?, ?, ?, ?)"),
                     {iddt, tipo, nombre, path.isEmpty() ? m_carpeta : path, descri});
    }

    // A print file of `paginas` Letter pages, each showing its name and page number in large
    // letters, so that pages tell apart when drawn coarsely.
    static void escribePdf(const QString &path, int paginas)
    {
        QPdfWriter pdf(path);
        // At 72 dpi one painter unit is one point, so a Letter page is 612 x 792 units and the bar
        // and the text at height 700 both fit.
        pdf.setResolution(72);
        pdf.setPageSize(QPageSize(QPageSize::Letter));
        pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
        // Painting begins on the first page as soon as the painter exists, so size and margins are
        // set above. The painter is also destroyed before the writer, which completes the file by
        // the time the function returns.
        QPainter p(&pdf);
        for (int n = 1; n <= paginas; ++n) {
            // The writer starts with page one open; a newPage there would leave a blank sheet in
            // front.
            if (n > 1)
                pdf.newPage();
            // The bar moves down with the page number: it starts at 160 on page 1, 280 on page 2
            // and 400 on page 3. Being 100 high, the bars of two pages do not overlap, which is
            // what diferencia picks up.
            p.fillRect(QRect(40, 40 + 120 * n, 500, 100), Qt::black);
            p.setFont(QFont(QStringLiteral("Liberation Sans"), 40));
            p.drawText(QPoint(40, 700), QStringLiteral("HOJA %1").arg(n));
        }
    }

    void archivo(const QString &nombre, int paginas = 1, const QString &carpeta = QString())
    {
        escribePdf(QDir(carpeta.isEmpty() ? m_carpeta : carpeta).filePath(nombre), paginas);
    }

    frmImpArchivo &abre()
    {
        // A second call builds the new window before the assignment destroys the old one, and
        // references to the old one end there.
        m_form = std::make_unique<frmImpArchivo>();
        m_form->show();
        m_form->activateWindow();
        // Access keys reach their buttons only in the active window, so pulsa depends on this
        // wait.
        EXPECT_TRUE(QTest::qWaitForWindowActive(m_form.get()));
        return *m_form;
    }

    // Each line with all its columns, the hidden ones too, in column order: name, declaration,
    // description, kind, path.
    QStringList lineas() const
    {
        QStringList out;
        for (int i = 0; i < m_form->lstArchivos->topLevelItemCount(); ++i) {
            const QTreeWidgetItem *l = m_form->lstArchivos->topLevelItem(i);
            QStringList celdas;
            for (int c = 0; c < l->columnCount(); ++c)
                celdas << l->text(c);
            out << celdas.join(u'|');
        }
        return out;
    }

    // The names in the order of the list; eligeLinea relies on the position here being the line's
    // row.
    QStringList nombres() const
    {
        QStringList out;
        for (int i = 0; i < m_form->lstArchivos->topLevelItemCount(); ++i)
            out << m_form->lstArchivos->topLevelItem(i)->text(frmImpArchivo::ColNombre);
        return out;
    }

    // The names listed, whatever order the database gave the rows in.
    QStringList ordenados() const
    {
        QStringList out = nombres();
        out.sort();
        return out;
    }

    // Clicks the line, as the broker does.
    void eligeLinea(const QString &nombre)
    {
        // The first line of that name is taken; a name not listed gives -1 and stops here.
        const int fila = nombres().indexOf(nombre);
        ASSERT_GE(fila, 0) << nombre.toStdString();
        QTreeWidget *lista = m_form->lstArchivos;
        // visualItemRect answers in viewport coordinates, so the click has to go to the viewport
        // and not to the list itself.
        const QRect caja = lista->visualItemRect(lista->topLevelItem(fila));
        QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, caja.center());
        // Confirms that the click did select the line, so that a later failure is not blamed on
        // the button's action.
        ASSERT_EQ(lista->selectedItems().size(), 1);
        ASSERT_EQ(lista->selectedItems().first()->text(frmImpArchivo::ColNombre), nombre);
    }

    // A button by its access key, which clicks it once the button has shown itself pressed.
    void pulsa(char letra)
    {
        // Counts from the letter a: 'i' is 8 further, which gives Qt::Key_I. Only lower-case
        // letters from a to z work.
        QTest::keyClick(m_form.get(), Qt::Key(Qt::Key_A + (letra - 'a')), Qt::AltModifier);
        // Returning while a button is still down would let the test look before the action has
        // run. Each button gets at most 200 waits of 5 ms, about one second.
        for (QPushButton *b : m_form->findChildren<QPushButton *>())
            for (int i = 0; i < 200 && b->isDown(); ++i)
                QTest::qWait(5);
        QCoreApplication::processEvents();
    }

    // The register as short texts such as "A/CL/aqui". The path becomes a word, because the
    // temporary folder differs from run to run: "aqui" for the configured folder, "otra" for any
    // other.
    QStringList registros()
    {
        Recordset rs;
        db().GetRs(QStringLiteral("SELECT iddt, tipo, nombre, path FROM IMP_FILE "
                                  "ORDER BY iddt, tipo, path"),
                   rs);
        QStringList out;
        for (; !rs.eof(); rs.moveNext())
            out << UtilFnc::LeeCampoTexto(rs.value(QStringLiteral("iddt"))) + u'/' +
                       UtilFnc::LeeCampoTexto(rs.value(QStringLiteral("tipo"))) + u'/' +
                       (UtilFnc::LeeCampoTexto(rs.value(QStringLiteral("path"))) == m_carpeta
                            ? u"aqui"_qs
                            : u"otra"_qs);
        // The query orders by the real path, whose order against the words "aqui" and "otra" is
        // not fixed, so the finished texts are sorted again.
        out.sort();
        return out;
    }

    bool existe(const QString &nombre, const QString &carpeta = QString()) const
    {
        return QFile::exists(QDir(carpeta.isEmpty() ? m_carpeta : carpeta).filePath(nombre));
    }

    QList<Dialogs::FileChooser> elecciones() const
    {
        QList<Dialogs::FileChooser> out;
        // Messages and file choosers are recorded in one list, from which only the choosers are
        // taken.
        for (const auto &s : m_dialogs->shown())
            if (s.kind == ScriptedDialogs::Shown::Kind::FileChooser)
                out << s.chooser;
        return out;
    }

    // A page of a PDF drawn coarsely in grey.
    QImage pagina(const QString &pdf, int n)
    {
        // The page number is part of the image's name, so the pages of one PDF do not overwrite
        // each other.
        const QString base = pdf + QStringLiteral(".p%1").arg(n);
        const QString error = correr(
            QStringLiteral("pdftoppm"),
            {QStringLiteral("-f"), QString::number(n), QStringLiteral("-l"), QString::number(n),
             QStringLiteral("-r"), QStringLiteral("20"), QStringLiteral("-gray"),
             QStringLiteral("-png"), QStringLiteral("-singlefile"), pdf, base});
        EXPECT_TRUE(error.isEmpty()) << error.toStdString();
        return QImage(base + QStringLiteral(".png")).convertToFormat(QImage::Format_Grayscale8);
    }

    // The share of pixels that differ clearly between two drawings of one size.
    static double diferencia(const QImage &a, const QImage &b)
    {
        // Drawings that cannot be compared count as wholly different. Two images that failed to
        // load have equal sizes, so the null check is needed as well; without it the result would
        // be 0 divided by 0.
        if (a.size() != b.size() || a.isNull())
            return 1;
        qint64 distintos = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x)
                distintos += qAbs(a.pixelColor(x, y).value() - b.pixelColor(x, y).value()) > 64;
        return double(distintos) / (a.width() * a.height());
    }

    QString m_carpeta;
    QString m_otra;
    // Holds the latest window only and keeps it alive after it is closed, so a test can still ask
    // it whether it is visible.
    std::unique_ptr<frmImpArchivo> m_form;
};
ZEL_DB_TEST_SUITE(frmImpArchivoTest);

TEST_P(frmImpArchivoTest, ListsTheRegisteredFilesPresentInTheFolder)
{
    // The plain case: two kinds of one declaration, each with its row and its file.
    archivo(QStringLiteral("CL23001IC04000001A.imp"));
    archivo(QStringLiteral("SL23001IC04000001A.imp"));
    registra(QStringLiteral("23001IC04000001A"), QStringLiteral("CL"),
             QStringLiteral("CL23001IC04000001A.imp"), QString(), QStringLiteral("Primera"));
    registra(QStringLiteral("23001IC04000001A"), QStringLiteral("SL"),
             QStringLiteral("SL23001IC04000001A.imp"), QString(),
             QStringLiteral("Subitems, Terceros, Cancelaciones"));
    // Registered, but its file is gone.
    registra(QStringLiteral("23001IC04000002B"), QStringLiteral("CL"),
             QStringLiteral("CL23001IC04000002B.imp"));
    // In the folder, but not registered.
    archivo(QStringLiteral("CL23001IC04000003C.imp"));
    // Registered under another folder, with a file of that name here and there.
    archivo(QStringLiteral("CP23001IC04000004D.imp"));
    archivo(QStringLiteral("CP23001IC04000004D.imp"), 1, m_otra);
    // Left out of the list and of the message: the row's folder decides, even though a file of
    // that name lies in the configured folder too.
    registra(QStringLiteral("23001IC04000004D"), QStringLiteral("CP"),
             QStringLiteral("CP23001IC04000004D.imp"), m_otra);
    // A name that points out of the folder, at a file that is there.
    archivo(QStringLiteral("fuera.imp"), 1, tempPath(QString()));
    // The file can be reached by this path, yet it is expected neither in the list nor among the
    // missing ones.
    registra(QStringLiteral("23001IC04000005E"), QStringLiteral("CL"),
             QStringLiteral("../fuera.imp"));
    // A name that differs only in letter case from the file.
    archivo(QStringLiteral("SP23001IC04000006F.imp"));
    // The name has to match exactly, so this row counts as missing although a file with the same
    // letters is there.
    registra(QStringLiteral("23001IC04000006F"), QStringLiteral("SP"),
             QStringLiteral("sp23001IC04000006F.imp"));

    frmImpArchivo &f = abre();

    EXPECT_EQ(f.windowTitle(), u"Impresiones");
    EXPECT_EQ(Constantes::gOrigenImp, u"A");
    // The order of the rows is the database's own, so the lines are sorted. Capitals sort before
    // small letters, which puts the "sp" line last.
    QStringList vistas = lineas();
    vistas.sort();
    // A registered file that is gone stays listed, marked, and is reported once.
    EXPECT_EQ(vistas,
              (QStringList{"CL23001IC04000001A.imp|23001IC04000001A|Primera|CL|" + m_carpeta,
                           "CL23001IC04000002B.imp|23001IC04000002B|(No se encuentra el "
                           "archivo)|CL|" +
                               m_carpeta,
                           "SL23001IC04000001A.imp|23001IC04000001A|Subitems, Terceros, "
                           "Cancelaciones|SL|" +
                               m_carpeta,
                           "sp23001IC04000006F.imp|23001IC04000006F|(No se encuentra el "
                           "archivo)|SP|" +
                               m_carpeta}));
    // Only the name and the description show.
    for (int c : {frmImpArchivo::ColIddt, frmImpArchivo::ColTipo, frmImpArchivo::ColPath})
        EXPECT_TRUE(f.lstArchivos->isColumnHidden(c)) << c;
    EXPECT_GE(f.lstArchivos->columnWidth(frmImpArchivo::ColDescri),
              f.lstArchivos->columnWidth(frmImpArchivo::ColNombre));
    // The buttons that act on a file wait for a line to be picked; only Salir works from the
    // start.
    for (QPushButton *b : {f.cmdGrabar, f.cmdImprimir, f.cmdBorrar})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    EXPECT_TRUE(f.cmdSalir->isEnabled());
    // Both missing files share one message instead of raising one each.
    ASSERT_EQ(m_dialogs->shown().size(), 1);
    EXPECT_EQ(m_dialogs->messages()[0].text,
              QStringLiteral("No se encuentran estos archivos de impresión registrados:\r\n"
                             "CL23001IC04000002B.imp\r\nsp23001IC04000006F.imp\r\nSe muestran "
                             "marcados en la lista; puede borrarlos."));

    // Picking a line with the keyboard enables the three buttons for good.
    f.lstArchivos->setFocus();
    // Home goes to the first line and Down to the second, so the selection is compared with
    // position 1 of the unsorted list.
    QTest::keyClick(f.lstArchivos, Qt::Key_Home);
    QTest::keyClick(f.lstArchivos, Qt::Key_Down);
    ASSERT_EQ(f.lstArchivos->selectedItems().size(), 1);
    EXPECT_EQ(f.lstArchivos->selectedItems().first()->text(0), nombres().at(1));
    for (QPushButton *b : {f.cmdGrabar, f.cmdImprimir, f.cmdBorrar})
        EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();
}

TEST_P(frmImpArchivoTest, WithoutTheFolderSettingTheWindowOpensEmptyAfterMessage813)
{
    archivo(QStringLiteral("CL23001IC04000001A.imp"));
    registra(QStringLiteral("23001IC04000001A"), QStringLiteral("CL"),
             QStringLiteral("CL23001IC04000001A.imp"));
    // File and row are in place by now, so an empty list can only come from the setting.
    ponCarpeta(QString());

    frmImpArchivo &f = abre();

    ASSERT_EQ(m_dialogs->messages().size(), 1);
    const Dialogs::MessageBox caja = m_dialogs->messages().at(0);
    EXPECT_EQ(caja.text, StringTable::text(813));
    EXPECT_EQ(caja.title, u"ZUR");
    EXPECT_EQ(caja.icon, Icon::Critical);
    EXPECT_TRUE(nombres().isEmpty());
    EXPECT_EQ(Constantes::gOrigenImp, u"A");

    // Printing and copying with nothing picked show nothing; Salir closes.
    m_dialogs->clear();
    // The three access keys are pressed with an empty list, and none may raise a question or a
    // file chooser.
    pulsa('i');
    pulsa('g');
    pulsa('b');
    EXPECT_TRUE(m_dialogs->shown().isEmpty());
    // The fixture still owns the window after it closes, so it can be asked below.
    pulsa('s');
    EXPECT_FALSE(f.isVisible());
}

TEST_P(frmImpArchivoTest, AMissingFolderIsCreatedAndItsRegisteredFilesReportedMissing)
{
    // Only a name so far; opening the window is what makes the folder. The row points to it, so
    // its file is listed as missing and reported once.
    const QString nueva = tempPath(QStringLiteral("Nueva")) + u'/';
    ponCarpeta(nueva);
    registra(QStringLiteral("23001IC04000001A"), QStringLiteral("CL"),
             QStringLiteral("CL23001IC04000001A.imp"), nueva);

    abre();

    EXPECT_TRUE(QFileInfo(nueva).isDir());
    EXPECT_EQ(nombres(), QStringList{QStringLiteral("CL23001IC04000001A.imp")});
    ASSERT_EQ(m_dialogs->messages().size(), 1);
    EXPECT_TRUE(m_dialogs->messages()[0].text.contains(QStringLiteral("CL23001IC04000001A.imp")));
}

TEST_P(frmImpArchivoTest, AFolderThatCannotBeCreatedIsReportedAndListsNothing)
{
    // Only one level is created: a missing parent is an error, shown, not a crash.
    ponCarpeta(tempPath(QStringLiteral("no/existe")) + u'/');

    abre();

    ASSERT_EQ(m_dialogs->messages().size(), 1);
    // The number is the error that a missing parent folder gives; only the start of the text is
    // compared, since the rest is its description.
    EXPECT_TRUE(m_dialogs->messages().at(0).text.startsWith(u"Error: 76 ("));
    EXPECT_EQ(m_dialogs->messages().at(0).title, u"ZUR - Error");
    EXPECT_TRUE(nombres().isEmpty());
}

TEST_P(frmImpArchivoTest, PrintingSendsTheStoredPagesAsTheyAreToThePrinter)
{
    // Three pages, so that a lost page or a changed order would show.
    archivo(QStringLiteral("SL23001IC04000001A.imp"), 3);
    registra(QStringLiteral("23001IC04000001A"), QStringLiteral("SL"),
             QStringLiteral("SL23001IC04000001A.imp"));
    abre();
    eligeLinea(QStringLiteral("SL23001IC04000001A.imp"));
    const QString salida = tempPath(QStringLiteral("impreso.pdf"));
    // The answers are used in the order of the dialogs: Yes to the question, then the path where
    // the printed output goes.
    m_dialogs->answerMessage(Answer::Yes);
    m_dialogs->answerFile(salida);

    pulsa('i');

    ASSERT_FALSE(m_dialogs->messages().isEmpty());
    const Dialogs::MessageBox pregunta = m_dialogs->messages().at(0);
    EXPECT_EQ(pregunta.text,
              u"Esta Ud. seguro que desea imprimir el archivo 'SL23001IC04000001A.imp'?");
    EXPECT_EQ(pregunta.title, u"Impresion desde Archivo");
    EXPECT_EQ(pregunta.icon, Icon::Question);
    EXPECT_EQ(pregunta.buttons, Dialogs::Buttons::YesNo);
    // This kind needs no special form, so there is no second question, and an error would also
    // count here.
    EXPECT_EQ(m_dialogs->messages().size(), 1);

    const QString original = QDir(m_carpeta).filePath(QStringLiteral("SL23001IC04000001A.imp"));
    ASSERT_EQ(paginasPdf(salida), 3);
    // The vector pages of the first print, not a drawing of them.
    QFile impreso(salida), guardado(original);
    ASSERT_TRUE(impreso.open(QIODevice::ReadOnly) && guardado.open(QIODevice::ReadOnly));
    // Byte for byte the stored file. The comparison sits inside EXPECT_TRUE, so a failure does not
    // write two whole documents into the log.
    EXPECT_TRUE(impreso.readAll() == guardado.readAll());
    // Each page must match its own original and differ from another: page 1 is held against page
    // 2, pages 2 and 3 against page 1. At 20 dpi a page is 170 x 220 pixels and the bar about 139
    // x 28, a tenth of it, so a wrong page lies far above the 0.01 limit.
    for (int n = 1; n <= 3; ++n) {
        const QImage impresa = pagina(salida, n);
        EXPECT_LT(diferencia(impresa, pagina(original, n)), 0.01) << "page " << n;
        // Each page is its own, in order.
        EXPECT_GT(diferencia(impresa, pagina(original, n == 1 ? 2 : 1)), 0.01) << "page " << n;
    }
    EXPECT_EQ(nombres().size(), 1);
}

TEST_P(frmImpArchivoTest, EachKindAsksWhatItsFormNeedsBeforePrinting)
{
    // One case: the kind, the answers given in order, the questions expected after the common
    // first one, and whether a print results.
    struct Caso
    {
        const char *tipo;
        QList<Answer> respuestas;
        QStringList preguntas; // after the first
        bool imprime;
    };
    const QString ponerFormulario =
        QStringLiteral("Coloque el formulario único y presione Enter ( para continuar )");
    const QString cargarFormulario = QStringLiteral(
        "Cargue el formulario correspondiente a Subitems/Cta. y Orden de Terceros y presione "
        "Enter ( para continuar )");
    // CL prints after the first question; CP and SP first ask for their own form, and a No there
    // stops the print as a No to the first question does.
    const Caso casos[] = {
        {"CL", {Answer::Yes}, {}, true},
        {"CL", {Answer::No}, {}, false},
        {"CP", {Answer::Yes, Answer::Yes}, {ponerFormulario}, true},
        {"CP", {Answer::Yes, Answer::No}, {ponerFormulario}, false},
        {"SP", {Answer::Yes, Answer::Yes}, {cargarFormulario}, true},
        {"SP", {Answer::Yes, Answer::No}, {cargarFormulario}, false},
        // A kind the layouts do not know prints nothing and says nothing more.
        {"XX", {Answer::Yes}, {}, false},
    };
    int n = 0;
    for (const Caso &c : casos) {
        // The counter keeps the cases apart in one folder: CL1.imp, CL2.imp, CP3.imp and so on.
        // Earlier files stay registered, so the list grows with each turn.
        const QString nombre = QStringLiteral("%1%2.imp").arg(QLatin1String(c.tipo)).arg(++n);
        archivo(nombre);
        registra(QStringLiteral("IDDT%1").arg(n), QLatin1String(c.tipo), nombre);
        abre();
        // Forgets the dialogs of the earlier turns, so that the counts below belong to this case
        // alone.
        m_dialogs->clear();
        eligeLinea(nombre);
        for (Answer a : c.respuestas)
            m_dialogs->answerMessage(a);
        const QString salida = tempPath(QStringLiteral("salida%1.pdf").arg(n));
        // A destination is queued only where the print should get as far as asking for one.
        if (c.imprime)
            m_dialogs->answerFile(salida);

        pulsa('i');

        QStringList vistas;
        // The first message is the confirmation common to all kinds, so it is passed over.
        for (const Dialogs::MessageBox &m : m_dialogs->messages().mid(1)) {
            vistas << m.text;
            EXPECT_EQ(m.title, u"ZUR") << c.tipo;
            EXPECT_EQ(m.buttons, Dialogs::Buttons::YesNo) << c.tipo;
        }
        EXPECT_EQ(vistas, c.preguntas) << c.tipo << " case " << n;
        EXPECT_EQ(QFile::exists(salida), c.imprime) << c.tipo << " case " << n;
        // The file chooser stands for reaching the printer: a case that stops earlier must not
        // show it.
        EXPECT_EQ(elecciones().size(), c.imprime ? 1 : 0) << c.tipo << " case " << n;
    }
}

TEST_P(frmImpArchivoTest, AFileThatCannotBePrintedIsReportedAndTheListStays)
{
    // One deleted after the list was loaded, one that is no document at all.
    archivo(QStringLiteral("CL1.imp"));
    registra(QStringLiteral("IDDT1"), QStringLiteral("CL"), QStringLiteral("CL1.imp"));
    QFile roto(QDir(m_carpeta).filePath(QStringLiteral("CL2.imp")));
    ASSERT_TRUE(roto.open(QIODevice::WriteOnly));
    roto.write("no es un documento");
    roto.close();
    registra(QStringLiteral("IDDT2"), QStringLiteral("CL"), QStringLiteral("CL2.imp"));
    abre();
    // Removed after abre, so the list still holds it as a present file and the error has to come
    // from the print itself.
    ASSERT_TRUE(QFile::remove(QDir(m_carpeta).filePath(QStringLiteral("CL1.imp"))));

    // Two failures with numbers of their own: a file that is gone, and one that exists but cannot
    // be read as a document.
    const std::pair<const char *, const char *> casos[] = {{"CL1.imp", "Error: 53 ("},
                                                           {"CL2.imp", "Error: -9999 ("}};
    for (const auto &[nombre, error] : casos) {
        m_dialogs->clear();
        eligeLinea(QLatin1String(nombre));
        m_dialogs->answerMessage(Answer::Yes);
        m_dialogs->answerFile(tempPath(QStringLiteral("nada.pdf")));
        pulsa('i');
        // The confirmation and then the error; a third message would mean that the failure was
        // reported twice.
        ASSERT_EQ(m_dialogs->messages().size(), 2) << nombre;
        const Dialogs::MessageBox caja = m_dialogs->messages().at(1);
        EXPECT_TRUE(caja.text.startsWith(QLatin1String(error))) << caja.text.toStdString();
        EXPECT_EQ(caja.title, u"ZUR - Error");
        EXPECT_EQ(caja.icon, Icon::Critical);
        EXPECT_FALSE(QFile::exists(tempPath(QStringLiteral("nada.pdf")))) << nombre;
        // A failed print takes no line away, not even that of the file that is gone.
        EXPECT_EQ(ordenados(), (QStringList{"CL1.imp", "CL2.imp"}));
    }
}

TEST_P(frmImpArchivoTest, CopyingOffersTheFileInItsFolderAndWritesAnEqualCopy)
{
    archivo(QStringLiteral("CL1.imp"), 2);
    registra(QStringLiteral("IDDT1"), QStringLiteral("CL"), QStringLiteral("CL1.imp"));
    const QString origen = QDir(m_carpeta).filePath(QStringLiteral("CL1.imp"));
    QFile f(origen);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Read before the window opens, as the measure for each copy and for the source itself at the
    // end.
    const QByteArray contenido = f.readAll();
    f.close();
    abre();
    eligeLinea(QStringLiteral("CL1.imp"));

    // Cancelled: no copy, no message.
    pulsa('g');
    // No answer was queued for the chooser, which counts as cancelling it.
    ASSERT_EQ(elecciones().size(), 1);
    const Dialogs::FileChooser chooser = elecciones().at(0);
    EXPECT_EQ(chooser.mode, Dialogs::FileChooser::Mode::Save);
    // The chooser is given the full path with the file name, so that the name is offered along
    // with the folder.
    EXPECT_EQ(chooser.folder, origen);
    EXPECT_EQ(chooser.filter, u"Archivos de Impresión Velna (*.imp)");
    EXPECT_TRUE(chooser.title.isEmpty());
    EXPECT_TRUE(m_dialogs->messages().isEmpty());

    // A new name, and a name already there, which the copy replaces whole.
    const QString nuevo = tempPath(QStringLiteral("copia.imp"));
    const QString viejo = QDir(m_otra).filePath(QStringLiteral("vieja.imp"));
    QFile v(viejo);
    ASSERT_TRUE(v.open(QIODevice::WriteOnly));
    // A long old content, so that bytes of it left behind the new ones would make the comparison
    // fail.
    v.write(QByteArray(200000, 'x'));
    v.close();
    for (const QString &destino : {nuevo, viejo}) {
        m_dialogs->answerFile(destino);
        pulsa('g');
        QFile copia(destino);
        ASSERT_TRUE(copia.open(QIODevice::ReadOnly)) << destino.toStdString();
        EXPECT_EQ(copia.readAll(), contenido) << destino.toStdString();
        // No file under the temporary name may remain beside the copy.
        EXPECT_FALSE(QFile::exists(destino + QStringLiteral(".tmp")));
    }
    // Onto itself: the file stays as it was.
    m_dialogs->answerFile(origen);
    pulsa('g');
    // The same QFile opened again after its close, so it reads the file's present content from the
    // start.
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), contenido);
    f.close();
    // Covers every copy since the cancelled one: success is silent.
    EXPECT_TRUE(m_dialogs->messages().isEmpty());

    // Its file gone meanwhile: the copy's own message.
    ASSERT_TRUE(QFile::remove(origen));
    m_dialogs->answerFile(tempPath(QStringLiteral("otra.imp")));
    pulsa('g');
    ASSERT_EQ(m_dialogs->messages().size(), 1);
    // The copy reports under its own wording and title, not with the numbered error box that a
    // failed print shows.
    EXPECT_TRUE(m_dialogs->messages().at(0).text.startsWith(u"Error al Copiar: "));
    EXPECT_EQ(m_dialogs->messages().at(0).title, u"ZUR");
    EXPECT_EQ(m_dialogs->messages().at(0).icon, Icon::Critical);
    EXPECT_FALSE(QFile::exists(tempPath(QStringLiteral("otra.imp"))));
}

// A copy takes no more than a print file can be: past that, the copy's own message names the
// file and the limit, and no copy is left. The limit is lowered for the test.
TEST_P(frmImpArchivoTest, APrintFilePastItsLimitIsNotCopied)
{
    archivo(QStringLiteral("CL1.imp"), 2);
    registra(QStringLiteral("IDDT1"), QStringLiteral("CL"), QStringLiteral("CL1.imp"));
    const QString origen = QDir(m_carpeta).filePath(QStringLiteral("CL1.imp"));
    // A named object, because the lowered limit lasts as long as it lives: here to the end of the
    // test.
    const ArchivoAcotado::Rebaja rebaja(ArchivoAcotado::MaxImpresion, 1000);
    // Makes sure the file really is past the lowered limit; a smaller one would be copied and the
    // test would check nothing.
    ASSERT_GT(QFileInfo(origen).size(), 1000);
    abre();
    eligeLinea(QStringLiteral("CL1.imp"));
    const QString destino = tempPath(QStringLiteral("copia.imp"));
    m_dialogs->answerFile(destino);
    pulsa('g');
    ASSERT_EQ(m_dialogs->messages().size(), 1);
    const QString dicho = m_dialogs->messages().at(0).text;
    EXPECT_TRUE(dicho.startsWith(u"Error al Copiar: ") && dicho.contains(origen) &&
                dicho.contains(u"más de los 1000"))
        << dicho.toStdString();
    // Neither the copy nor its temporary file may be left.
    EXPECT_FALSE(QFile::exists(destino));
    EXPECT_FALSE(QFile::exists(destino + QStringLiteral(".tmp")));
}

TEST_P(frmImpArchivoTest, CopyingAFileWhoseFolderIsGoneOffersTheHomeFolder)
{
    archivo(QStringLiteral("CL1.imp"));
    registra(QStringLiteral("IDDT1"), QStringLiteral("CL"), QStringLiteral("CL1.imp"));
    abre();
    eligeLinea(QStringLiteral("CL1.imp"));
    // The folder is not deleted; the clicked line's path is changed to one that does not exist.
    // That hidden column is where the copy gets the folder from, and the offer falls back to the
    // home folder with the same file name.
    m_form->lstArchivos->currentItem()->setText(frmImpArchivo::ColPath,
                                                tempPath(QStringLiteral("borrada/")));
    pulsa('g');
    ASSERT_EQ(elecciones().size(), 1);
    EXPECT_EQ(elecciones().at(0).folder, QDir::home().filePath(QStringLiteral("CL1.imp")));
}

// The register of a declaration printed on both printers, partly under another folder.
class frmImpArchivoBorrado : public frmImpArchivoTest
{
protected:
    void SetUp() override
    {
        frmImpArchivoTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // Together with the rows below this makes six rows, four of A and two of B. The window
        // lists five of them, since the CL row of A under the other folder is left out.
        for (const char *tipo : {"CL", "SL", "CP"}) {
            const QString nombre = QLatin1String(tipo) + QStringLiteral("A.imp");
            archivo(nombre);
            registra(QStringLiteral("A"), QLatin1String(tipo), nombre);
        }
        // The unregistered second copy of the laser sheet 1.
        archivo(QStringLiteral("CLA.imp2"));
        // The same declaration's sheet 1 printed to another folder earlier.
        archivo(QStringLiteral("CLA.imp"), 1, m_otra);
        registra(QStringLiteral("A"), QStringLiteral("CL"), QStringLiteral("CLA.imp"), m_otra);
        // Another declaration, which no deletion of A touches.
        archivo(QStringLiteral("CLB.imp"));
        registra(QStringLiteral("B"), QStringLiteral("CL"), QStringLiteral("CLB.imp"));
        archivo(QStringLiteral("SLB.imp"));
        registra(QStringLiteral("B"), QStringLiteral("SL"), QStringLiteral("SLB.imp"));
    }
};
ZEL_DB_TEST_SUITE(frmImpArchivoBorrado);

TEST_P(frmImpArchivoBorrado, SheetOneWithContinuationSheetsGoesWithAllTheDeclarationsFiles)
{
    abre();
    // Kind CL with the SL file of the same declaration still present, which is what brings the
    // question about all the files.
    eligeLinea(QStringLiteral("CLA.imp"));
    m_dialogs->answerMessage(Answer::Yes);

    pulsa('b');

    ASSERT_EQ(m_dialogs->messages().size(), 1);
    const Dialogs::MessageBox pregunta = m_dialogs->messages().at(0);
    EXPECT_EQ(pregunta.text, u"Se borrarán todos los archivos del despacho.\r\n¿Desea confirmar "
                             u"la operación?");
    EXPECT_EQ(pregunta.title, u"ZUR");
    EXPECT_EQ(pregunta.buttons, Dialogs::Buttons::YesNo);
    EXPECT_EQ(pregunta.defaultAnswer, Answer::No);

    // All CL and SL rows of A are gone, including the CL row under the other folder. The CP row
    // stays, as it belongs to the other printer's print.
    EXPECT_EQ(registros(), (QStringList{"A/CP/aqui", "B/CL/aqui", "B/SL/aqui"}));
    // CLA.imp2 has no row of its own, yet it goes with the laser files.
    for (const char *nombre : {"CLA.imp", "SLA.imp", "CLA.imp2"})
        EXPECT_FALSE(existe(QLatin1String(nombre))) << nombre;
    for (const char *nombre : {"CPA.imp", "CLB.imp", "SLB.imp"})
        EXPECT_TRUE(existe(QLatin1String(nombre))) << nombre;
    // Another folder's file is not this window's to delete.
    EXPECT_TRUE(existe(QStringLiteral("CLA.imp"), m_otra));
    // The lines of the deleted files left the open list without a new load; the second opening
    // below checks that list against the stored state.
    EXPECT_EQ(ordenados(), (QStringList{"CLB.imp", "CPA.imp", "SLB.imp"}));
    EXPECT_TRUE(m_form->cmdBorrar->isEnabled());

    // Opened again, the list is what the register and the folder hold.
    abre();
    EXPECT_EQ(ordenados(), (QStringList{"CLB.imp", "CPA.imp", "SLB.imp"}));
}

TEST_P(frmImpArchivoBorrado, EachKindAsksItsQuestionAndDeletesItsRowsAndFile)
{
    // One deletion: the line to pick, the look of its question, and the rows that remain in the
    // register after it.
    struct Caso
    {
        const char *nombre;
        QString titulo;
        Icon icono;
        QStringList quedan;
    };
    // The cases build on one another and their order counts. SLA.imp has to go before CLA.imp, or
    // picking CLA.imp would ask about all the declaration's files instead. Each list of remaining
    // rows starts from the one before.
    const Caso casos[] = {
        // Sheet 1 on dot matrix, without continuation files: every CP row of A goes.
        {"CPA.imp", u"ZUR"_qs, Icon::None,
         {"A/CL/aqui", "A/CL/otra", "A/SL/aqui", "B/CL/aqui", "B/SL/aqui"}},
        // A continuation file: only A's SL rows.
        {"SLA.imp", u"ZUR"_qs, Icon::None, {"A/CL/aqui", "A/CL/otra", "B/CL/aqui", "B/SL/aqui"}},
        // Sheet 1 on laser, its continuation file gone now: every CL row of A, in any folder.
        {"CLA.imp", u"Impresión desde Archivo"_qs, Icon::Question, {"B/CL/aqui", "B/SL/aqui"}},
    };
    // One window serves all three deletions, so each case also works on the list the one before it
    // left.
    abre();
    for (const Caso &c : casos) {
        const QString nombre = QLatin1String(c.nombre);
        m_dialogs->clear();
        eligeLinea(nombre);
        m_dialogs->answerMessage(Answer::Yes);
        pulsa('b');
        ASSERT_EQ(m_dialogs->messages().size(), 1) << c.nombre;
        const Dialogs::MessageBox pregunta = m_dialogs->messages().at(0);
        EXPECT_EQ(pregunta.text, u"¿Está seguro que desea borrar el archivo?") << c.nombre;
        EXPECT_EQ(pregunta.title, c.titulo) << c.nombre;
        EXPECT_EQ(pregunta.icon, c.icono) << c.nombre;
        // No is the preset answer, so Enter alone does not delete.
        EXPECT_EQ(pregunta.defaultAnswer, Answer::No) << c.nombre;
        // For CLA.imp the row under the other folder goes too, although its file there stays, as
        // checked after the loop.
        EXPECT_EQ(registros(), c.quedan) << c.nombre;
        EXPECT_FALSE(existe(nombre)) << c.nombre;
        EXPECT_FALSE(nombres().contains(nombre)) << c.nombre;
    }
    // The single-file deletions leave the unregistered copy and the other folder's file.
    EXPECT_TRUE(existe(QStringLiteral("CLA.imp2")));
    EXPECT_TRUE(existe(QStringLiteral("CLA.imp"), m_otra));
    EXPECT_EQ(ordenados(), (QStringList{"CLB.imp", "SLB.imp"}));
}

TEST_P(frmImpArchivoBorrado, NoKeepsEverythingAndNothingPickedDoesNothing)
{
    abre();
    // No line is picked yet, so the key must not even bring up the question.
    pulsa('b');
    EXPECT_TRUE(m_dialogs->shown().isEmpty());

    eligeLinea(QStringLiteral("CLA.imp"));
    m_dialogs->answerMessage(Answer::No);
    pulsa('b');
    EXPECT_EQ(m_dialogs->messages().size(), 1);
    // All six rows remain; the five lines counted below lack the one registered under the other
    // folder.
    EXPECT_EQ(registros().size(), 6);
    EXPECT_TRUE(existe(QStringLiteral("CLA.imp")));
    EXPECT_TRUE(existe(QStringLiteral("SLA.imp")));
    EXPECT_EQ(nombres().size(), 5);
}

TEST_P(frmImpArchivoBorrado, ANameLeavingTheFolderIsNeverDeleted)
{
    // A continuation row whose name climbs out of the folder, at a file that is there.
    archivo(QStringLiteral("SLX.imp"), 1, tempPath(QString()));
    // This row belongs to the same declaration and kind as SLA.imp, so deleting all of A's laser
    // files comes across it.
    registra(QStringLiteral("A"), QStringLiteral("SL"), QStringLiteral("../SLX.imp"));
    abre();
    eligeLinea(QStringLiteral("CLA.imp"));
    m_dialogs->answerMessage(Answer::Yes);
    pulsa('b');
    // The file outside survives, while the proper continuation file is deleted and both SL rows
    // leave the register.
    EXPECT_TRUE(existe(QStringLiteral("SLX.imp"), tempPath(QString())));
    EXPECT_FALSE(existe(QStringLiteral("SLA.imp")));
    EXPECT_EQ(registros(), (QStringList{"A/CP/aqui", "B/CL/aqui", "B/SL/aqui"}));
}

TEST_P(frmImpArchivoBorrado, AFileThatCannotBeDeletedKeepsItsRows)
{
    abre();
    eligeLinea(QStringLiteral("CPA.imp"));
    // The file's place taken by a folder with something in it: the deletion fails.
    const QString archivo = QDir(m_carpeta).filePath(QStringLiteral("CPA.imp"));
    // The line was picked while the file was still there, so the deletion starts as usual and
    // fails only at the disk. From here on, the local name archivo hides the fixture's method.
    ASSERT_TRUE(QFile::remove(archivo));
    ASSERT_TRUE(QDir().mkpath(archivo + QStringLiteral("/dentro")));
    m_dialogs->answerMessage(Answer::Yes);
    pulsa('b');
    // The confirmation, then the error.
    ASSERT_EQ(m_dialogs->messages().size(), 2);
    EXPECT_TRUE(m_dialogs->messages().at(1).text.startsWith(u"Error: 75 ("));
    EXPECT_EQ(m_dialogs->messages().at(1).title, u"ZUR - Error");
    // The rows and the line outlive the failed deletion, so the register does not lose track of
    // something still on disk and the user can try again.
    EXPECT_EQ(registros().size(), 6);
    EXPECT_TRUE(nombres().contains(QStringLiteral("CPA.imp")));
}

} // namespace
