/*
 * Runs the import of declaration files against the test database and checks what a user would find
 * afterwards: the error file beside the input, the windows and boxes shown, the input itself and
 * the restored session state. A test writes a file byte by byte, sets up a helper that answers the
 * modal windows, and runs the import from the menu command or by calling ProcesaArchivo directly.
 * That call blocks until the run is over, so the helper, any queued dialog answer and any timer
 * have to be in place before it. No run here ends in a stored declaration.
 */
#include "DbTest.h"
#include "MantenimientoTestSupport.h"

#include "Cp1252.h"
#include "Entrel.h"
#include "FMain.h"
#include "Globals.h"
#include "Inicio.h"
#include "LeeArchivo.h"
#include "LeeArchivoPasos.h"
#include "MainMenu.h"
#include "MenuFnc.h"
#include "ModalWatch.h"
#include "ProcesaArchivo.h"
#include "Recordset.h"
#include "Registry.h"
#include "StringTable.h"
#include "frmRecupASCII_DDT.h"

#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QLocale>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <functional>

namespace {

// Answers the import's windows as they come up: the load form with a name typed and Enter,
// the error list window read and closed.
class Ventanas
{
public:
    // A run may open no window, one or two, so the watch does not insist on seeing any and keeps
    // answering after the first. The object has to exist before the run starts, because the
    // windows come up inside it.
    explicit Ventanas(QString tecleado = QString())
        : m_tecleado(std::move(tecleado)),
          m_watch(
              [](QWidget *w) {
                  // The load form is recognised by its class and the error list by its object
                  // name. Other modal windows are left alone.
                  return qobject_cast<frmRecupASCII_DDT *>(w) || w->objectName() == u"frmVerErrores";
              },
              [this](QWidget *w) { responde(w); },
              ModalWatch::Options{.expected = false, .everyTime = true})
    {
    }

    // Kept in the order of appearance, so comparing the whole list also proves that no other
    // import window came up.
    QStringList formas;       // the windows seen, by name
    QString tituloErrores;    // the error window's caption
    QStringList filasErrores; // its rows: number and text

private:
    // Called for each window the watch accepts. It notes the name first, then answers, because a
    // window left open would keep the import waiting.
    void responde(QWidget *w)
    {
        formas.append(w->objectName());
        if (auto *form = qobject_cast<frmRecupASCII_DDT *>(w)) {
            QLineEdit *edit = form->ACCaminoArchCompl->lineEdit();
            QTest::keyClicks(edit, m_tecleado);
            // With nothing to type the form is cancelled with Escape. Otherwise Enter accepts the
            // name.
            QTest::keyClick(edit, m_tecleado.isEmpty() ? Qt::Key_Escape : Qt::Key_Return);
            return;
        }
        tituloErrores = w->windowTitle();
        auto *lista = w->findChild<QTreeWidget *>(QStringLiteral("lstErr"));
        // The rows are copied before the button is pressed, while the window and its list are sure
        // to exist.
        for (int i = 0; i < lista->topLevelItemCount(); ++i)
            filasErrores.append(lista->topLevelItem(i)->text(2) + u' ' +
                                lista->topLevelItem(i)->text(3));
        QTest::mouseClick(w->findChild<QPushButton *>(QStringLiteral("cmdAceptar")),
                          Qt::LeftButton);
    }

    // Declared before the watch, so destroyed after it: the watch's callback uses this object's
    // members and must be gone before they are.
    QString m_tecleado;
    ModalWatch m_watch;
};

// Puts the session in the connected state that the menu command needs, with its own folder for the
// input and error files.
class LecturaArchivosTest : public VentanaPrincipalTest
{
protected:
    void SetUp() override
    {
        VentanaPrincipalTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Constantes::gAduana = QStringLiteral("001");
        Constantes::gConTarjeta = true;
        db().setOperDate(QStringLiteral("15/03/2005"));
        MenuFnc::HabilitaMenuConexion();
        // The slash at the end matters, since file names are appended to the folder as they are.
        m_carpeta = tempPath(QStringLiteral("Despachos")) + u'/';
        QDir().mkpath(m_carpeta);
        // The findings live in a global that would otherwise carry over from one test to the next.
        LeeArchivo::gRsErrores.reset();
    }

    // Writes the bytes untouched, so each test decides the encoding and line ends, and replaces a
    // file of the same name. The file is closed by the time the caller has the path.
    QString escribe(const QString &nombre, const QByteArray &contenido)
    {
        QFile f(m_carpeta + nombre);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(contenido);
        return m_carpeta + nombre;
    }
    // Gives the error file as lines decoded from Windows-1252. A missing file gives "(no file)",
    // which differs from an empty one, read as a single empty line.
    static QStringList leeErr(const QString &ruta)
    {
        QFile f(ruta);
        if (!f.open(QIODevice::ReadOnly))
            return {QStringLiteral("(no file)")};
        const QByteArray b = f.readAll();
        QString t = QString::fromStdU16String(
            Cp1252::toUtf16(std::string_view(b.constData(), std::size_t(b.size()))));
        // The last line end is removed before splitting. Without that, "a\r\n" would give two
        // entries, "a" and an empty one, and the line counts in the tests would be off by one.
        t.chop(2);
        return t.split(QStringLiteral("\r\n"));
    }
    // Joins title and text as "title:text", with the text cut at 40 characters. The closing box's
    // text has 30 and so appears whole, while longer notices are compared by their beginning.
    QStringList cajas()
    {
        QStringList out;
        for (const Dialogs::MessageBox &m : m_dialogs->messages())
            out.append(m.title + u':' + m.text.left(40));
        return out;
    }
    // Needs the main window to be loaded already, because it looks the command up in that window's
    // menu bar.
    QAction *accion(const char *nombre)
    {
        return MainMenu::Accion(*FMain::instance()->menuBar(), QString::fromLatin1(nombre));
    }

    QString m_carpeta;
};
ZEL_DB_TEST_SUITE(LecturaArchivosTest);

// Has one header and one item, with no fault in syntax, tables, fields or data, so a run with it
// gets as far as the header checks.
const QByteArray Limpio = "[DDT]\r\nCDDTBUR=001\r\nISTA=IC04\r\n[ART]\r\nNARTEXT=0001\r\n";
const QString Finalizada =
    QStringLiteral("Sistema Informático VELNA:Lectura de Archivos Finalizada");
const QString Cargado = QStringLiteral("El archivo se ha cargado con éxito.\r\n"
                                       "El número provisorio de la declaración es: ");

TEST_P(LecturaArchivosTest, TheMenuCommandChecksTheHeaderOfAFileThatReadsWell)
{
    const QString ruta = escribe(QStringLiteral("d0001.txt"), Limpio);
    // Only "d0001" is typed below, so the folder has to come from this setting and the extension
    // from the form.
    Registry::RegSetValor(Constantes::gAplicacion, QStringLiteral("DirInterfaz"), m_carpeta);
    QAction *comando = accion("mnuInterLectArchivos");
    ASSERT_TRUE(comando->isEnabled());
    // Differs from the IC04 in the file, so a run that left the file's type in the global would be
    // noticed at the end.
    Constantes::gIstaActual = QStringLiteral("EC03");
    Ventanas ventanas(QStringLiteral("d0001"));
    comando->trigger();
    EXPECT_EQ(ventanas.formas, (QStringList{"frmRecupASCII_DDT", "frmVerErrores"}));
    // Without the reference rows of a download the header checks refuse the file.
    const QStringList err = leeErr(m_carpeta + QStringLiteral("d0001.ERR"));
    ASSERT_FALSE(err.isEmpty());
    EXPECT_TRUE(err[0].startsWith(QStringLiteral("-9999\tVerificación de datos de la carátula.\t")))
        << err[0].toStdString();
    EXPECT_EQ(cajas(), QStringList{Finalizada}) << "never said stored";
    EXPECT_TRUE(QFile::exists(ruta)) << "nothing stored: the input stays";
    EXPECT_TRUE(comando->isEnabled()) << "the connected menus are back";
    EXPECT_FALSE(FMain::instance()->picCancelar->isVisible());
    EXPECT_EQ(Constantes::gAduana, u"001");
    EXPECT_EQ(Constantes::gIstaActual, u"EC03") << "the session's destination type is back";
}

TEST_P(LecturaArchivosTest, CancellingTheLoadFormEndsTheRun)
{
    Constantes::gIddtActual.clear();
    Constantes::gArchivoBatchLog = tempPath(QStringLiteral("BATCHLOG.LOG"));
    {
        QFile log(Constantes::gArchivoBatchLog);
        // The log is created empty just so that its deletion can be seen. The block closes it
        // before the command runs.
        ASSERT_TRUE(log.open(QIODevice::WriteOnly));
    }
    Ventanas ventanas; // Escape
    accion("mnuInterLectArchivos")->trigger();
    EXPECT_EQ(ventanas.formas, QStringList{"frmRecupASCII_DDT"});
    EXPECT_EQ(cajas(), QStringList{Finalizada}) << "the run ends as any run without a declaration";
    EXPECT_FALSE(FMain::instance()->picCancelar->isVisible());
    EXPECT_FALSE(QFile::exists(Constantes::gArchivoBatchLog)) << "the batch log is deleted anyway";
    EXPECT_TRUE(Constantes::gIddtActual.isEmpty());
}

TEST_P(LecturaArchivosTest, AFailedPassWritesTheErrorFileAndShowsTheList)
{
    // Each file fails in a different pass, and the run stops at the first pass with findings: the
    // first file also lacks the ART table, and the second has the unknown field A, yet neither is
    // reported. Line numbers count the section heading, so the line after "[DDT]" is number 2. The
    // error file keeps the input's name and its case, as in "tabla.ERR".
    const struct
    {
        QString nombre;
        QByteArray contenido;
        QString err;   // the error file's name
        QString linea; // its one line
        bool finaliza; // the closing box follows the list
    } cases[] = {
        {QStringLiteral("SINT.TXT"), "[DDT]\r\nHOLA\r\nA=1\r\n", QStringLiteral("SINT.ERR"),
         QString::fromUtf8("-9999\tVerificación de Sintaxis.\tError de sintaxis. Linea Nº 2\t"),
         true},
        {QStringLiteral("tabla.txt"), "[DDT]\r\nA=1\r\n", QStringLiteral("tabla.ERR"),
         QString::fromUtf8("-9999\tVerificación de Tablas.\tFalta tabla ART.\t"), true},
        {QStringLiteral("CAMPO.TXT"), "[DDT]\r\nA=1\r\n[ART]\r\nNARTEXT=1\r\n",
         QStringLiteral("CAMPO.ERR"),
         QString::fromUtf8("-9999\tVerificación de Campos.\tEl campo A, no existe en la tabla "
                           "DDT. Linea Nº 2, campo = A\t"),
         true},
        {QStringLiteral("DATO.TXT"), "[DDT]\r\nISTA=IC044\r\n[ART]\r\nNARTEXT=1\r\n",
         QStringLiteral("DATO.ERR"),
         QString::fromUtf8("-9999\tVerificación de datos.\tEl campo ISTA, de la tabla DDT, es "
                           "mayor que lo permitido. Linea Nº 2, campo = ISTA\t"),
         true},
        {QStringLiteral("BYTES.TXT"), "[DDT]\r\nA=\x9d\r\nB=1\r\n", QStringLiteral("BYTES.ERR"),
         QString::fromUtf8("-9999\tVerificación de Sintaxis.\tCarácter no válido en el archivo. "
                           "Linea Nº 2\t"),
         true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.nombre.toStdString());
        // Boxes add up over the rounds, so they are cleared for the check to see just this file's.
        m_dialogs->clear();
        QString ruta = escribe(c.nombre, c.contenido);
        // No name is given because the path goes straight to the import and the load form never
        // opens.
        Ventanas ventanas;
        EXPECT_FALSE(LeeArchivo::ProcesaArchivo(*FMain::instance(), ruta));
        EXPECT_EQ(leeErr(m_carpeta + c.err), QStringList(c.linea));
        EXPECT_EQ(ventanas.formas, QStringList{"frmVerErrores"});
        EXPECT_EQ(ventanas.tituloErrores,
                  m_carpeta + c.err + QStringLiteral(" - Errores Producidos en el Proceso"));
        EXPECT_EQ(ventanas.filasErrores.size(), 1);
        EXPECT_EQ(cajas(), c.finaliza ? QStringList{Finalizada} : QStringList());
        EXPECT_TRUE(QFile::exists(ruta)) << "the input is never the error file";
    }
}

// A file saved in UTF-8 is said so before anything is read into a declaration: "No" (the
// default) ends the run with nothing written; "Yes" reads it on. A Windows-1252 file with the
// same letters, and a plain ASCII one, are read without a word.
TEST_P(LecturaArchivosTest, AFileInUtf8IsToldBeforeAnythingIsStored)
{
    // The same two letters take two bytes each here and one each in the Windows-1252 text. The
    // literals are split before "and" because a hexadecimal escape would take the following "a" as
    // one more digit.
    const QByteArray utf8 = Limpio + QByteArray("LDDTNOMIOE=\xc3\x91" "and\xc3\xba SA\r\n");
    const QByteArray cp1252 = Limpio + QByteArray("LDDTNOMIOE=\xd1" "and\xfa SA\r\n");
    const struct
    {
        const char *caso;
        QByteArray contenido;
        std::optional<Dialogs::Answer> respuesta; // none: no notice
        bool leido;
    } cases[] = {
        {"UTF-8, not loaded", utf8, Dialogs::Answer::No, false},
        {"UTF-8, loaded all the same", utf8, Dialogs::Answer::Yes, true},
        {"Windows-1252", cp1252, std::nullopt, true},
        {"ASCII", Limpio, std::nullopt, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.caso);
        m_dialogs->clear();
        // The rounds share one file name, so an error file left by an earlier round would make the
        // existence check below meaningless.
        QFile::remove(m_carpeta + QStringLiteral("U8.ERR"));
        QString ruta = escribe(QStringLiteral("U8.TXT"), c.contenido);
        // The answer is queued before the run, which asks from inside the call. Rounds that expect
        // no notice queue nothing.
        if (c.respuesta)
            m_dialogs->answerMessage(*c.respuesta);
        Ventanas ventanas;
        // The result is false whether the user declines or reads on, so the error file and the
        // windows tell the two apart.
        EXPECT_FALSE(LeeArchivo::ProcesaArchivo(*FMain::instance(), ruta));
        const QList<Dialogs::MessageBox> cajas = m_dialogs->messages();
        ASSERT_FALSE(cajas.isEmpty());
        const bool aviso = cajas.first().text.startsWith(
            QStringLiteral("El archivo U8.TXT está grabado en UTF-8, no en Windows-1252"));
        EXPECT_EQ(aviso, c.respuesta.has_value());
        if (aviso) {
            EXPECT_EQ(cajas.first().buttons, Dialogs::Buttons::YesNo);
            EXPECT_EQ(cajas.first().defaultAnswer, Dialogs::Answer::No);
        }
        // Read on, the header checks run (and refuse it without a download's rows).
        EXPECT_EQ(QFile::exists(m_carpeta + QStringLiteral("U8.ERR")), c.leido);
        EXPECT_EQ(ventanas.formas,
                  c.leido ? QStringList{"frmVerErrores"} : QStringList());
        EXPECT_TRUE(QFile::exists(ruta));
        EXPECT_FALSE(FMain::instance()->picCancelar->isVisible());
    }
}

TEST_P(LecturaArchivosTest, AMissingFileGetsAnErrorFileBesideItsPath)
{
    QString ruta = m_carpeta + QStringLiteral("NOESTA.TXT");
    // The older error file has two lines and the expected result has one, so the new text must
    // replace it and not be added to it.
    escribe(QStringLiteral("NOESTA.ERR"), "vieja 1\r\nvieja 2\r\n");
    Ventanas ventanas;
    EXPECT_FALSE(LeeArchivo::ProcesaArchivo(*FMain::instance(), ruta));
    EXPECT_EQ(leeErr(m_carpeta + QStringLiteral("NOESTA.ERR")),
              QStringList{"-9999\tArchivo\tNo se encuentra el archivo.\t"});
    EXPECT_EQ(cajas(), QStringList{Finalizada});
}

// A file larger than any declaration can be is refused before anything reads it: the error
// file names its size and the limit, nothing is stored, and the file stays as it was. The
// file's tail is a hole, so the test writes next to nothing; read, it would be a syntax fault.
TEST_P(LecturaArchivosTest, AFileLargerThanAnyDeclarationIsRefusedUnread)
{
    // The limit is worked out from the column catalogue of the database, so the test asks for it
    // instead of fixing a number.
    const qint64 limite = LeeArchivo::TamanoMaximoArchivo(db().CatalogoColumnas());
    ASSERT_GT(limite, qint64(100) * 1000 * 1000) << "999 items of 300 sub-items each fit";
    QString ruta = escribe(QStringLiteral("GRANDE.TXT"), Limpio);
    {
        QFile f(ruta);
        // Growing the file by resizing keeps the valid text at its start and ends one byte above
        // the limit, the smallest size to be refused. The block closes the file before its date is
        // taken.
        ASSERT_TRUE(f.resize(limite + 1));
    }
    const QDateTime escrito = QFileInfo(ruta).lastModified();
    // The table name is put into the text of the query because SQL parameters can stand for values
    // only.
    const auto cuenta = [this](const char *tabla) {
        Recordset rs;
        db().GetRs(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(tabla)), {}, rs);
        return rs.value(0).toInt();
    };
    Ventanas ventanas;
    EXPECT_FALSE(LeeArchivo::ProcesaArchivo(*FMain::instance(), ruta));
    // The message writes its numbers the Argentine way, with dots between thousands: 100000001
    // reads 100.000.001.
    const QLocale local(QLocale::Spanish, QLocale::Argentina);
    EXPECT_EQ(leeErr(m_carpeta + QStringLiteral("GRANDE.ERR")),
              QStringList(QStringLiteral("-9999\tArchivo\tEl archivo ocupa %1 bytes y ninguna "
                                         "declaración pasa de %2: no se lee.\t")
                              .arg(local.toString(limite + 1), local.toString(limite))));
    EXPECT_EQ(ventanas.formas, QStringList{"frmVerErrores"});
    EXPECT_EQ(cajas(), QStringList{Finalizada}) << "no UTF-8 notice: nothing was read";
    EXPECT_EQ(cuenta("DDT"), 0);
    EXPECT_EQ(cuenta("ARCHIVO_CARGADO"), 0);
    EXPECT_EQ(QFileInfo(ruta).size(), limite + 1) << "the file stays";
    EXPECT_EQ(QFileInfo(ruta).lastModified(), escrito);
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Size and date alone would not prove that the content is intact, so the original text at the
    // start is compared as well.
    EXPECT_EQ(f.read(Limpio.size()), Limpio);
    EXPECT_FALSE(FMain::instance()->picCancelar->isVisible());
}

// A file exactly as large as a declaration can be is read: here its first reading finds it
// written in UTF-8 and asks, and the broker declines. Its tail is a hole, with a line end every
// MiB, so the test writes next to nothing.
TEST_P(LecturaArchivosTest, AFileExactlyAtTheBoundIsRead)
{
    const qint64 limite = LeeArchivo::TamanoMaximoArchivo(db().CatalogoColumnas());
    QString ruta = escribe(QStringLiteral("LIMITE.TXT"),
                           Limpio + "LDDTNOMFOD=Se\xc3\xb1or\r\n");
    {
        QFile f(ruta);
        // Opened for reading as well as writing because QFile empties a file opened for writing
        // alone, and the text with the UTF-8 letter would be lost.
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        const qint64 MiB = qint64(1) << 20;
        // Each line end takes the last two bytes of its MiB, the first at offsets 1048574 and
        // 1048575, so no line grows much beyond one MiB.
        for (qint64 fin = MiB; fin <= limite; fin += MiB)
            ASSERT_TRUE(f.seek(fin - 2) && f.write("\r\n") == 2);
        // The loop stops at the last whole MiB within the limit. This brings the file to the exact
        // size, since the limit need not be a multiple.
        ASSERT_TRUE(f.resize(limite));
    }
    m_dialogs->answerMessage(Dialogs::Answer::No);
    Ventanas ventanas;
    EXPECT_FALSE(LeeArchivo::ProcesaArchivo(*FMain::instance(), ruta));
    // A declined notice ends the run without the closing box, so this is the only one. Its text is
    // cut at 40 characters, in the middle of "UTF-8".
    EXPECT_EQ(cajas(), QStringList{"ZUR:El archivo LIMITE.TXT está grabado en UT"})
        << "its UTF-8 is told, not its size";
    EXPECT_EQ(leeErr(m_carpeta + QStringLiteral("LIMITE.ERR")), QStringList{"(no file)"})
        << "no refusal of its size";
    EXPECT_EQ(QFileInfo(ruta).size(), limite) << "the file stays";
}

TEST_P(LecturaArchivosTest, TheHeaderFindingsReplaceAnOlderErrorFile)
{
    QString ruta = escribe(QStringLiteral("D2.TXT"), Limpio);
    escribe(QStringLiteral("D2.ERR"), "vieja\r\n");
    Ventanas ventanas;
    EXPECT_FALSE(LeeArchivo::ProcesaArchivo(*FMain::instance(), ruta));
    // One line is left, without the old text, so the file was written anew.
    EXPECT_EQ(leeErr(m_carpeta + QStringLiteral("D2.ERR")).size(), 1);
    EXPECT_FALSE(leeErr(m_carpeta + QStringLiteral("D2.ERR")).contains(QStringLiteral("vieja")));
    EXPECT_EQ(ventanas.formas, QStringList{"frmVerErrores"});
}

TEST_P(LecturaArchivosTest, TheCancelButtonDuringTheSyntaxPassWritesWhatWasFound)
{
    // A line in error near the start and one at the end: a pass cancelled on its way never
    // reaches the second.
    QByteArray contenido = "[DDT]\r\nHOLA\r\n";
    // The valid lines make the pass long enough for the button to be pressed between the two
    // faults.
    for (int i = 0; i < 500; ++i)
        contenido += "A=1\r\n";
    contenido += "ADIOS\r\n";
    QString ruta = escribe(QStringLiteral("LARGO.TXT"), contenido);
    FMain &main = *FMain::instance();
    // The button is pressed once the panel is up: the pass sees it at its next line.
    bool pulsado = false;
    QTimer boton;
    // A timer with no interval fires whenever events are processed. The import blocks this
    // function, so the press can happen only while the pass itself lets events through.
    boton.setInterval(0);
    QObject::connect(&boton, &QTimer::timeout, [&] {
        // Visibility is asked relative to the window, so it does not matter whether the window
        // itself is on screen. The bar must have moved too, which shows that the pass is under
        // way.
        if (main.picCancelar->isVisibleTo(&main) && main.pgrLee->value() > 2) {
            // Stopped before the click, so that events handled during the click cannot press the
            // button a second time.
            boton.stop();
            QTest::mouseClick(main.cmdCancelar, Qt::LeftButton);
            pulsado = true;
        }
    });
    // The button only emits a signal, and this connection turns it into the flag that the pass
    // looks at. It has no receiver object to end it with the test, so it is disconnected by hand
    // after the run.
    const QMetaObject::Connection c =
        QObject::connect(&main, &FMain::cancelacionPedida, [] { LeeArchivo::gCancelar = true; });
    boton.start();
    Ventanas ventanas;
    EXPECT_FALSE(LeeArchivo::ProcesaArchivo(main, ruta));
    QObject::disconnect(c);
    EXPECT_TRUE(pulsado) << "the pass ended before the button could be pressed";
    // The fault found before the press is still written. A second line would mean that the pass
    // had gone on to the end.
    EXPECT_EQ(leeErr(m_carpeta + QStringLiteral("LARGO.ERR")),
              QStringList{QString::fromUtf8(
                  "-9999\tVerificación de Sintaxis.\tError de sintaxis. Linea Nº 2\t")});
    EXPECT_EQ(cajas(), QStringList{Finalizada});
}

// A file that another program is still writing while the syntax pass reads it: refused whole,
// the error file saying what it measured, nothing stored, and the file left to its writer.
TEST_P(LecturaArchivosTest, AFileStillBeingWrittenIsRefusedAndLeftToItsWriter)
{
    QByteArray contenido = Limpio;
    // The 2000 extra items give the writer time to act while the pass is still reading.
    for (int i = 0; i < 2000; ++i)
        contenido += "[ART]\r\nNARTEXT=0001\r\n";
    QString ruta = escribe(QStringLiteral("CRECE.TXT"), contenido);
    const QByteArray linea = "[ART]\r\nNARTEXT=0002\r\n";
    FMain &main = *FMain::instance();
    // A line more each time the syntax pass moves its bar, a few thousand at most.
    int agregadas = 0;
    QTimer escritor;
    escritor.setInterval(0);
    QObject::connect(&escritor, &QTimer::timeout, [&] {
        // Text 947 on the label marks the syntax pass, and a bar above 1 shows that it is reading.
        // Writing sooner could change the file before it is first measured. The cap bounds the
        // growth to 3000 additions of 21 bytes, 63000 in all.
        if (main.lblMensajes->text() != StringTable::text(947) || main.pgrLee->value() <= 1 ||
            agregadas >= 3000)
            return;
        QFile f(ruta);
        // Only complete additions are counted, because the final size is worked out from this
        // number. The file is closed at the end of each call, so the bytes are there for the
        // import to see.
        if (f.open(QIODevice::Append) && f.write(linea) == linea.size())
            ++agregadas;
    });
    escritor.start();
    Ventanas ventanas;
    EXPECT_FALSE(LeeArchivo::ProcesaArchivo(main, ruta));
    escritor.stop();
    // If nothing was added the file never changed and the checks below would prove nothing.
    ASSERT_GT(agregadas, 0) << "the other program wrote while the pass read";
    const QLocale local(QLocale::Spanish, QLocale::Argentina);
    const QStringList err = leeErr(m_carpeta + QStringLiteral("CRECE.ERR"));
    ASSERT_EQ(err.size(), 1) << err.join(u'\n').toStdString();
    // Just the first size can be known in advance: 52 bytes plus 2000 times 21 give 42052, written
    // 42.052. The later size depends on when the import measured again, so the comparison stops
    // before it.
    EXPECT_TRUE(err[0].startsWith(QStringLiteral("-9999\tArchivo\tEl archivo cambió mientras se "
                                                 "leía (medía %1 bytes, luego ")
                                      .arg(local.toString(contenido.size()))))
        << err[0].toStdString();
    EXPECT_EQ(ventanas.formas, QStringList{"frmVerErrores"});
    EXPECT_EQ(cajas(), QStringList{Finalizada});
    // The file is valid up to the moment it grows, so the tables are checked to show that no part
    // of it was kept.
    for (const char *tabla : {"DDT", "ART", "ARCHIVO_CARGADO"}) {
        Recordset rs;
        db().GetRs(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(tabla)), {}, rs);
        EXPECT_EQ(rs.value(0).toInt(), 0) << tabla;
    }
    // The original bytes plus each addition account for the whole size, so the import neither cut
    // the file nor added to it.
    EXPECT_EQ(QFileInfo(ruta).size(), contenido.size() + agregadas * linea.size());
}

} // namespace
