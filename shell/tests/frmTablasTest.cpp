/*
 * Drives the table choice window, frmTablas, from the commands of the main menu: restoring tables,
 * forcing their download and copying them to text files. A test goes through comando(), which
 * triggers the menu action and hands the open window to a lambda; marca() then ticks lines by
 * keyboard and the lambda presses the accept button. Results are read from the database, the INI
 * rows, the output folder and the dialogs recorded in m_dialogs. The second fixture repeats the
 * copy after a complete download from a simulated host.
 */
#include "DbTest.h"
#include "FMain.h"
#include "FrmPrgAux.h"
#include "Globals.h"
#include "MainMenu.h"
#include "MantenimientoTestSupport.h"
#include "MenuFnc.h"
#include "PanelTelecarga.h"
#include "Registry.h"
#include "ScopedEnv.h"
#include "ShellTest.h"
#include "SimData.h"
#include "SimFixture.h"
#include "Telecarga.h"
#include "StringTable.h"
#include "frmTablas.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <optional>

namespace {

// Records every text the run window's percentage label is painted with.
class Porcentajes : public QObject
{
public:
    // A filter on the application sees the events of widgets in this thread, including those
    // created later. The run window does not exist yet when the test builds this object.
    Porcentajes() { qApp->installEventFilter(this); }
    ~Porcentajes() override { qApp->removeEventFilter(this); }
    QStringList textos;
    QStringList tablas;

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        // Listening to painting, not to changes of text, records what reached the screen: a text
        // replaced before the window could repaint does not appear in the list.
        if (e->type() == QEvent::Paint) {
            // A label may be painted several times with the same text, so a repeat of the last
            // entry is dropped: 0 %, 0 %, 50 % is kept as 0 %, 50 %.
            const auto anota = [](QStringList &lista, const QString &texto) {
                if (lista.isEmpty() || lista.last() != texto)
                    lista.append(texto);
            };
            if (o->objectName() == u"lblPorc")
                anota(textos, static_cast<QLabel *>(o)->text());
            else if (o->objectName() == u"lblProgreso")
                anota(tablas, static_cast<QLabel *>(o)->text());
        }
        // Lets the event go on to the label; returning true would swallow the painting.
        return false;
    }
};

// The main window in the not-connected state, where the "A&uxiliar" menu is on.
class frmTablasTest : public VentanaPrincipalTest
{
protected:
    void SetUp() override
    {
        VentanaPrincipalTest::SetUp();
        // After a skipped or failed base SetUp the database may not be usable, so nothing below
        // may run.
        if (IsSkipped() || HasFatalFailure())
            return;
        // The counts are the test's own: no row that a new database is seeded with.
        db().Execute(QStringLiteral("DELETE FROM PTR"));
        FMain::instance()->show();
        MenuFnc::HabilitaMenuSinConexion();
        // Gives the tests four known INI rows. A successful restore or forced download removes the
        // rows of the tables it handled, so what is left tells which ones were processed: after
        // BUR and ORG, PTR and SRV remain.
        for (const char *t : {"BUR", "SRV", "ORG", "PTR"})
            db().Execute(QStringLiteral("INSERT INTO INI (tabini) VALUES (?)"),
                         {QString::fromLatin1(t)});
    }

    // Runs the menu command; `act` works the choice window once it is up. The window is
    // cancelled afterwards when `act` left it open.
    void comando(const char *entrada, const std::function<void(frmTablas &)> &act)
    {
        bool visto = false;
        // Installed before the action is triggered, because trigger() does not return until the
        // modal window is closed.
        const WhenModal watch([&](QWidget *modal) {
            auto *form = qobject_cast<frmTablas *>(modal);
            ASSERT_TRUE(form);
            visto = true;
            act(*form);
            // Closes a window that the lambda left open; otherwise trigger() would never return
            // and the test would hang.
            if (form->isVisible())
                QTest::mouseClick(form->cmdCancel, Qt::LeftButton);
        });
        QAction *accion = MainMenu::Accion(*FMain::instance()->menuBar(), QString::fromLatin1(entrada));
        // Triggering a disabled action does nothing, so this tells a command that is switched off
        // apart from a window that failed to open.
        ASSERT_TRUE(accion->isEnabled()) << entrada;
        accion->trigger();
        // Fails if no choice window came up, in which case the checks inside the lambda were never
        // made.
        EXPECT_TRUE(visto);
    }

    // Marks the lines of these tables with the keyboard: down the list, Space on each.
    static void marca(frmTablas &form, const QStringList &codigos)
    {
        QListWidget *lista = form.lstTablas;
        lista->setFocus();
        // Puts the current line at the top. From there one Down for each item keeps it level with
        // the loop index, so Space acts on the line whose text was just read.
        QTest::keyClick(lista, Qt::Key_Home);
        for (int i = 0; i < lista->count(); ++i) {
            const QString texto = lista->item(i)->text();
            // The code is matched with its brackets at the end of the line, so a description that
            // contains the same letters is not taken for it. Space toggles, so a code listed twice
            // would end up unmarked.
            for (const QString &c : codigos)
                if (texto.endsWith(QStringLiteral("[ ") + c + QStringLiteral(" ]")))
                    QTest::keyClick(lista, Qt::Key_Space);
            QTest::keyClick(lista, Qt::Key_Down);
        }
    }

    QStringList ini() { return tablasEnIni(db()); }
};
ZEL_DB_TEST_SUITE(frmTablasTest);

TEST_P(frmTablasTest, AcceptIsOnWhileALineIsMarked)
{
    comando("mnuTabRef", [&](frmTablas &form) {
        EXPECT_EQ(form.windowTitle(), u"Restaurar Tablas de Referencia");
        EXPECT_EQ(form.lblSel->text(), u"Seleccione las tablas a restaurar.");
        // The reference list has its own length; the forced download and the copy show fewer
        // lines.
        EXPECT_EQ(form.lstTablas->count(), 46);
        EXPECT_EQ(form.lstTablas->item(0)->text(), u"Agencias   -   [ ADG ]");
        EXPECT_FALSE(form.cmdAcep->isEnabled());
        QListWidget *lista = form.lstTablas;
        lista->setFocus();
        QTest::keyClick(lista, Qt::Key_Home);
        QTest::keyClick(lista, Qt::Key_Space);
        EXPECT_EQ(lista->item(0)->checkState(), Qt::Checked);
        EXPECT_TRUE(form.cmdAcep->isEnabled());
        // Marks the second line and then unmarks the first. The button has to follow the number of
        // marked lines, not the last change: two marked, then one, and it stays on. Unmarking the
        // second leaves none and switches it off.
        QTest::keyClick(lista, Qt::Key_Down);
        QTest::keyClick(lista, Qt::Key_Space);
        QTest::keyClick(lista, Qt::Key_Up);
        QTest::keyClick(lista, Qt::Key_Space);
        EXPECT_TRUE(form.cmdAcep->isEnabled()) << "the second line is still marked";
        QTest::keyClick(lista, Qt::Key_Down);
        QTest::keyClick(lista, Qt::Key_Space);
        EXPECT_FALSE(form.cmdAcep->isEnabled());
    });
    // The four INI rows written by SetUp are still there, since closing with Cancel runs nothing.
    EXPECT_EQ(ini().size(), 4) << "cancelled: nothing changed";
    EXPECT_TRUE(m_dialogs->shown().isEmpty());
}

TEST_P(frmTablasTest, SelectAllTurnsIntoDeselectAll)
{
    comando("mnuTabAplic", [&](frmTablas &form) {
        EXPECT_EQ(form.windowTitle(), u"Restaurar Tablas Aplicativas");
        QTest::mouseClick(form.cmdTodo, Qt::LeftButton);
        // The caption names what the next click will do, so it changes along with the marks.
        EXPECT_EQ(form.cmdTodo->text(), u"&Deseleccionar Todo");
        for (int i = 0; i < form.lstTablas->count(); ++i)
            EXPECT_EQ(form.lstTablas->item(i)->checkState(), Qt::Checked) << i;
        EXPECT_TRUE(form.cmdAcep->isEnabled());
        // The same button now works the other way: it clears each mark, and with none left the
        // accept button goes off again.
        QTest::mouseClick(form.cmdTodo, Qt::LeftButton);
        EXPECT_EQ(form.cmdTodo->text(), u"&Seleccionar Todo");
        for (int i = 0; i < form.lstTablas->count(); ++i)
            EXPECT_EQ(form.lstTablas->item(i)->checkState(), Qt::Unchecked) << i;
        EXPECT_FALSE(form.cmdAcep->isEnabled());
    });
}

TEST_P(frmTablasTest, TheForcedDownloadListsTheFlaggedTablesAndOnlyMarksThem)
{
    // Has to exist before the command runs, or the first painting of the run window would be
    // missed.
    Porcentajes porcentajes;
    comando("MnuForTele", [&](frmTablas &form) {
        EXPECT_EQ(form.windowTitle(), u"Forzar Telecarga");
        EXPECT_EQ(form.lstTablas->count(), 39);
        // ADG and VER can be restored but not forced, so neither may be offered here.
        for (int i = 0; i < form.lstTablas->count(); ++i) {
            EXPECT_FALSE(form.lstTablas->item(i)->text().endsWith(u"[ ADG ]"));
            EXPECT_FALSE(form.lstTablas->item(i)->text().endsWith(u"[ VER ]"));
        }
        marca(form, {QStringLiteral("BUR"), QStringLiteral("ORG")});
        QTest::mouseClick(form.cmdAcep, Qt::LeftButton);
        EXPECT_FALSE(form.isVisible());
    });
    // The rows of the two marked tables are gone from INI and the others stay: this is how a table
    // is flagged for the next download.
    EXPECT_EQ(ini(), (QStringList{QStringLiteral("PTR"), QStringLiteral("SRV")}));
    // Forcing only changes the flag; the table's own rows are left in place until the download.
    EXPECT_EQ(filas(db(), QStringLiteral("BUR")), 6);
    EXPECT_TRUE(m_dialogs->shown().isEmpty()) << "no question for a forced download";
    // As the window first shows, then before each table.
    EXPECT_EQ(porcentajes.textos.join(u'|'), u"0 %|50 %|100 %");
    // The leading bar is the empty label of the first painting, when no table has started yet. It
    // pairs with the 0 % above; BUR goes with 50 % and ORG with 100 %.
    EXPECT_EQ(porcentajes.tablas.join(u'|'), u"|BUR - Aduanas|ORG - Organismos");
}

TEST_P(frmTablasTest, ARestoreRunsOnlyOnceConfirmed)
{
    // Makes both tables differ from their restored state in opposite ways: SRV is empty and should
    // regain its 3 rows, PTR has a row that should disappear. A run that did nothing would be
    // noticed in either.
    db().Execute(QStringLiteral("DELETE FROM SRV"));
    db().Execute(QStringLiteral("INSERT INTO PTR (CTPT, APTR, CPTRNAT) VALUES ('TABON', 1, 'S')"));
    const QStringList elegidas = {QStringLiteral("PTR"), QStringLiteral("SRV"),
                                  QStringLiteral("VER")};

    // The answer is set beforehand because the question appears while the click on the accept
    // button is still being handled.
    m_dialogs->answerMessage(Dialogs::Answer::No);
    comando("mnuTabRef", [&](frmTablas &form) {
        marca(form, elegidas);
        QTest::mouseClick(form.cmdAcep, Qt::LeftButton);
        EXPECT_FALSE(form.isVisible()) << "No closes the window too";
    });
    ASSERT_EQ(m_dialogs->messages().size(), 1);
    const Dialogs::MessageBox pregunta = m_dialogs->messages()[0];
    EXPECT_EQ(pregunta.text, StringTable::text(1084));
    EXPECT_EQ(pregunta.title, u"ZUR");
    EXPECT_EQ(pregunta.icon, Dialogs::Icon::Information);
    EXPECT_EQ(pregunta.buttons, Dialogs::Buttons::YesNo);
    // Both tables are as the test prepared them, so answering No stopped the run before the first
    // deletion.
    EXPECT_EQ(filas(db(), QStringLiteral("PTR")), 1);
    EXPECT_EQ(filas(db(), QStringLiteral("SRV")), 0);

    // Drops the question of the first round, so that the final count covers the second one alone.
    m_dialogs->clear();
    m_dialogs->answerMessage(Dialogs::Answer::Yes);
    Porcentajes porcentajes;
    comando("mnuTabRef", [&](frmTablas &form) {
        marca(form, elegidas);
        QTest::mouseClick(form.cmdAcep, Qt::LeftButton);
    });
    EXPECT_EQ(filas(db(), QStringLiteral("PTR")), 0);
    EXPECT_EQ(filas(db(), QStringLiteral("SRV")), 3);
    EXPECT_EQ(filas(db(), QStringLiteral("VER")), 1);
    // PTR and SRV lost their INI rows by being restored. VER had none, which does no harm to the
    // run.
    EXPECT_EQ(ini(), (QStringList{QStringLiteral("BUR"), QStringLiteral("ORG")}));
    // With three tables the steps are thirds of 100. The figure is cut after five decimals, not
    // rounded: 66,66666 and not 66,66667.
    EXPECT_EQ(porcentajes.textos.join(u'|'), u"0 %|33,33333 %|66,66666 %|100 %");
    EXPECT_EQ(m_dialogs->messages().size(), 1) << "the question, nothing after the run";
}

TEST_P(frmTablasTest, TheCopyWritesItsFilesAndSaysSo)
{
    const QString salida = tempPath(QStringLiteral("salida")) + u'/';
    QDir().mkpath(salida);
    // The folder is stored with its final separator, since the expected file names and the message
    // are built by appending to this same text.
    Registry::RegSetValor(Constantes::gAplicacion, QStringLiteral("ZELOUT"), salida);
    // A table without rows writes no file.
    db().Execute(QStringLiteral("INSERT INTO PTR (CTPT, APTR, CPTRNAT, LPTRNAT) VALUES "
                                "('TABON', 1, 'S', 'Si')"));
    comando("mnuCopArch", [&](frmTablas &form) {
        EXPECT_EQ(form.windowTitle(), u"Copiar Tablas de Referencia");
        marca(form, {QStringLiteral("BUR"), QStringLiteral("PTR")});
        QTest::mouseClick(form.cmdAcep, Qt::LeftButton);
    });
    EXPECT_TRUE(QFileInfo::exists(salida + QStringLiteral("BUR.txt")));
    EXPECT_TRUE(QFileInfo::exists(salida + QStringLiteral("PTR.txt")));
    ASSERT_EQ(m_dialogs->messages().size(), 1);
    // The message shows the folder in the platform's own notation, so the expected text is
    // converted in the same way.
    EXPECT_EQ(m_dialogs->messages()[0].text,
              QStringLiteral("Las copias se han realizado con éxito en la carpeta:\n") +
                  QDir::toNativeSeparators(salida));
    EXPECT_EQ(m_dialogs->messages()[0].title, u"Copias de Tablas de Referencia a Archivos");
    EXPECT_EQ(m_dialogs->messages()[0].icon, Dialogs::Icon::Exclamation);
}

// A chosen table without rows writes no file, and an earlier file of it stays: the end of the
// copy says so, instead of a plain success that would pass the earlier rows for today's.
TEST_P(frmTablasTest, TheCopyTellsTheTablesItDidNotCopy)
{
    const QString salida = tempPath(QStringLiteral("salida")) + u'/';
    QDir().mkpath(salida);
    Registry::RegSetValor(Constantes::gAplicacion, QStringLiteral("ZELOUT"), salida);
    db().Execute(QStringLiteral("DELETE FROM PTR"));
    db().Execute(QStringLiteral("DELETE FROM MOT"));
    // Plays the part of a file left by an earlier copy. PTR is now empty, so the file must stay
    // untouched and the message must warn that its rows are old.
    QFile anterior(salida + QStringLiteral("PTR.txt"));
    ASSERT_TRUE(anterior.open(QIODevice::WriteOnly));
    anterior.write("@TABON@1@S@Si@@@@\r\n");
    anterior.close();
    const QString exito =
        QStringLiteral("Las copias se han realizado con éxito en la carpeta:\n") + salida;
    const QString ptr = QStringLiteral("La tabla PTR no tiene filas: no se copió, y el archivo \"") +
                        salida + QStringLiteral("PTR.txt\" conserva las filas de una copia anterior.");
    const QString mot = QStringLiteral("La tabla MOT no tiene filas: no se copió.");
    // Three outcomes: a copied table plus an empty one with an old file, a copied table plus an
    // empty one without a file, and an empty table alone. In the last case nothing was copied, so
    // the success line must be missing altogether.
    const struct
    {
        QStringList tablas;
        QString texto;
    } casos[] = {
        {{QStringLiteral("BUR"), QStringLiteral("PTR")}, exito + QStringLiteral("\n\n") + ptr},
        {{QStringLiteral("BUR"), QStringLiteral("MOT")}, exito + QStringLiteral("\n\n") + mot},
        {{QStringLiteral("MOT")}, mot},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.tablas.join(u' ').toStdString());
        m_dialogs->clear();
        comando("mnuCopArch", [&](frmTablas &form) {
            marca(form, c.tablas);
            QTest::mouseClick(form.cmdAcep, Qt::LeftButton);
        });
        ASSERT_EQ(m_dialogs->messages().size(), 1);
        EXPECT_EQ(m_dialogs->messages()[0].text, c.texto);
        EXPECT_EQ(m_dialogs->messages()[0].title, u"Copias de Tablas de Referencia a Archivos");
        EXPECT_EQ(m_dialogs->messages()[0].icon, Dialogs::Icon::Exclamation);
    }
    // The same QFile is reopened, now for reading, to compare the contents byte for byte after the
    // three copies.
    ASSERT_TRUE(anterior.open(QIODevice::ReadOnly));
    EXPECT_EQ(anterior.readAll(), QByteArray("@TABON@1@S@Si@@@@\r\n")) << "left as it was";
    EXPECT_FALSE(QFileInfo::exists(salida + QStringLiteral("MOT.txt")));
}

// Without "ZelOut" the copies go to the program's own folder for them, never to the folder it
// was started from; a "ZelOut" that is no full path is refused before anything is written.
TEST_P(frmTablasTest, TheCopyNeverWritesIntoTheCurrentFolder)
{
    // An empty folder made current for the test. Anything written through a relative path would
    // land here and be found by the check at the end of each case.
    const QString actual = tempPath(QStringLiteral("actual"));
    QDir().mkpath(actual);
    const QString antes = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(actual));
    const QString datos = tempPath(QStringLiteral("datos"));
    // Moves the user's data folder into the test's temporary area, so the default destination can
    // be predicted and the real one is not touched.
    const ScopedEnv carpetaDatos("XDG_DATA_HOME", QFile::encodeName(datos));
    const struct
    {
        const char *caso;
        const char *zelOut;
        bool copia;
    } cases[] = {{"empty", "", true}, {"relative", "salida/", false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.caso);
        m_dialogs->clear();
        const QString esperada = datos + QStringLiteral("/ZelVelna/ZelOut/");
        // Removes the file of a previous case; otherwise the existence check could be satisfied by
        // an old copy.
        QFile::remove(esperada + QStringLiteral("BUR.txt"));
        Registry::RegSetValor(Constantes::gAplicacion, QStringLiteral("ZELOUT"),
                              QString::fromLatin1(c.zelOut));
        comando("mnuCopArch", [&](frmTablas &form) {
            marca(form, {QStringLiteral("BUR")});
            QTest::mouseClick(form.cmdAcep, Qt::LeftButton);
            if (form.isVisible())
                form.reject();
        });
        ASSERT_EQ(m_dialogs->messages().size(), 1);
        // Covers both directions: the empty setting must produce the file in the default folder,
        // and the relative one must not fall back to that folder.
        EXPECT_EQ(QFileInfo::exists(esperada + QStringLiteral("BUR.txt")), c.copia)
            << m_dialogs->messages()[0].text.toStdString();
        if (c.copia) {
            EXPECT_TRUE(m_dialogs->messages()[0].text.endsWith(QDir::toNativeSeparators(esperada)))
                << m_dialogs->messages()[0].text.toStdString();
        } else {
            EXPECT_TRUE(m_dialogs->messages()[0].text.contains(QStringLiteral("ruta completa")))
                << m_dialogs->messages()[0].text.toStdString();
        }
        // Checked for the refused case too: "salida/" taken as a relative path would have created
        // a folder here.
        EXPECT_TRUE(QDir(actual).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)
                        .isEmpty());
    }
    QDir::setCurrent(antes);
}

TEST_P(frmTablasTest, AFailedRunIsShownAndTheChoiceWindowStaysOpen)
{
    Registry::RegSetValor(Constantes::gAplicacion, QStringLiteral("ZELOUT"),
                          tempPath(QStringLiteral("x")));
    // Prepares one failure for each command: rows of SRV can no longer be deleted, which stops the
    // restore, and ADG does not exist, which stops the copy.
    protegeDelBorrado(db(), QStringLiteral("SRV"));
    db().Execute(QStringLiteral("DROP TABLE ADG"));
    const struct
    {
        const char *entrada;
        const char *tabla;
        bool pregunta;
    } cases[] = {
        {"mnuCopArch", "ADG", false}, // the local database has no such table
        {"mnuTabRef", "SRV", true},   // it cannot be emptied
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.entrada);
        m_dialogs->clear();
        if (c.pregunta)
            m_dialogs->answerMessage(Dialogs::Answer::Yes);
        // Has to be read inside the lambda, right after the click: comando() cancels a window that
        // is still open, so afterwards it would look closed in either case.
        bool abierta = false;
        comando(c.entrada, [&](frmTablas &form) {
            marca(form, {QString::fromLatin1(c.tabla)});
            QTest::mouseClick(form.cmdAcep, Qt::LeftButton);
            abierta = form.isVisible();
        });
        EXPECT_TRUE(abierta);
        const QList<Dialogs::MessageBox> boxes = m_dialogs->messages();
        // The restore asks before it runs, which gives the question and then the error. The copy
        // asks nothing, so the error stands alone.
        ASSERT_EQ(boxes.size(), c.pregunta ? 2 : 1);
        EXPECT_TRUE(boxes.last().text.startsWith(u"Error: ")) << boxes.last().text.toStdString();
        EXPECT_EQ(boxes.last().title, u"ZUR - Error");
        EXPECT_EQ(boxes.last().icon, Dialogs::Icon::Critical);
    }
    // The failed restore kept the rows of SRV and its INI flag, so the table is still marked as
    // pending.
    EXPECT_EQ(filas(db(), QStringLiteral("SRV")), 3);
    EXPECT_EQ(ini().size(), 4);
}

// The reference tables as velna-sim's download leaves them, signed out again.
class frmTablasDescargadasTest : public frmTablasTest
{
protected:
    void SetUp() override
    {
        frmTablasTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // Built here and not with the fixture, so a skipped test starts no simulated host.
        m_sim.emplace();
        Constantes::gAduana = QStringLiteral("001");
        Constantes::gMainHost = QStringLiteral("NODO2");
        // The download looks for its host in this setting, so it has to be written before
        // DescargaTablas is called.
        Registry::RegSetValor(Constantes::gAplicacion, QStringLiteral("VELNA"), m_sim->host());
        {
            // The inner block destroys the panel once the download ends, before the menu is set up
            // for the test.
            PanelTelecarga panel(FMain::instance());
            ASSERT_TRUE(Telecarga::DescargaTablas(panel));
        }
        // Puts the menu back in the not-connected state, which the copy command needs in order to
        // be enabled.
        MenuFnc::HabilitaMenuSinConexion();
    }

    std::optional<SimFixture> m_sim;
};
ZEL_DB_TEST_SUITE(frmTablasDescargadasTest);

// "&Seleccionar Todo" copies every table of the list: each one with rows to its file, one line
// a row, the agencies of the download among them.
TEST_P(frmTablasDescargadasTest, CopyingEveryTableWritesEachOneWithRows)
{
    const QString carpeta = tempPath(QStringLiteral("copias/"));
    QDir().mkpath(carpeta);
    Registry::RegSetValor(Constantes::gAplicacion, QStringLiteral("ZELOUT"), carpeta);
    // The expected number is taken from the simulator's own data file, so changing that data does
    // not break the test.
    const int agencias =
        int(SimTable::load(QStringLiteral(VELNA_SIM_DATA "/telecarga/ADG.txt")).size());
    // Rules out a comparison of zero with zero, which would pass without any agency having been
    // downloaded.
    ASSERT_GT(agencias, 0);
    ASSERT_EQ(filas(db(), QStringLiteral("ADG")), agencias) << "the download brings them";
    m_dialogs->clear();

    QStringList codigos;
    comando("mnuCopArch", [&](frmTablas &form) {
        for (int i = 0; i < form.lstTablas->count(); ++i) {
            const QString texto = form.lstTablas->item(i)->text();
            // Takes the code out of the line: for "Agencias   -   [ ADG ]" the text two places
            // after the last bracket is "ADG ]", and dropping the final two characters leaves
            // "ADG".
            codigos.append(texto.mid(texto.lastIndexOf(u'[') + 2).chopped(2));
        }
        QTest::mouseClick(form.cmdTodo, Qt::LeftButton);
        QTest::mouseClick(form.cmdAcep, Qt::LeftButton);
        EXPECT_FALSE(form.isVisible());
    });

    // Fixes the length of the copy list; a list that came up empty would otherwise make the loop
    // below pass without checking anything.
    ASSERT_EQ(codigos.size(), 29);
    const QList<Dialogs::MessageBox> boxes = m_dialogs->messages();
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes[0].title, u"Copias de Tablas de Referencia a Archivos");
    EXPECT_TRUE(boxes[0].text.startsWith(u"Las copias se han realizado con éxito"))
        << boxes[0].text.toStdString();
    for (const QString &codigo : std::as_const(codigos)) {
        SCOPED_TRACE(codigo.toStdString());
        const int n = filas(db(), codigo);
        QFile archivo(carpeta + codigo + QStringLiteral(".txt"));
        // A table without rows must leave no file and be named in the closing message. Which
        // tables are empty is read from the database, not assumed.
        if (n == 0) {
            EXPECT_FALSE(archivo.exists());
            EXPECT_TRUE(boxes[0].text.contains(
                QStringLiteral("La tabla %1 no tiene filas").arg(codigo)));
            continue;
        }
        ASSERT_TRUE(archivo.open(QIODevice::ReadOnly));
        // Each row ends in CR LF, so counting that pair gives the number of rows written, the last
        // one included.
        EXPECT_EQ(archivo.readAll().count("\r\n"), n);
    }
}

} // namespace
