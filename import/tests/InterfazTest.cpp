/*
 * Exercises two helpers that put a dialog between the import and the user: a message box that also
 * deletes INTERFAZ.LOG from the work folder, and a file chooser that hands back a path and its
 * folder through its arguments. The tests queue a scripted answer, call the helper, then check
 * both the returned values and what the dialog was asked to show. Answers must be queued before
 * the call, and clear() separates the cases of a loop so that the count of dialogs starts again.
 */
#include "ImportTest.h"
#include "LeeArchivoPasos.h"

#include "Globals.h"
#include "Registry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

using InterfazTest = ImportTest;

TEST_F(InterfazTest, TheValidatorsBoxClearsTheWorkFoldersLogAndGivesTheAnswer)
{
    // The inner block closes the file before the call under test, as Windows refuses to delete a
    // file that is still open.
    const QString log = Paths::workFile(QStringLiteral("INTERFAZ.LOG"));
    {
        QFile f(log);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // One in the current folder is none of its business.
    const QString actual = QDir::currentPath();
    ASSERT_TRUE(QDir().mkpath(tempPath(QStringLiteral("actual"))));
    ASSERT_TRUE(QDir::setCurrent(tempPath(QStringLiteral("actual"))));
    const QString otro = QDir::current().filePath(QStringLiteral("INTERFAZ.LOG"));
    // If both paths named the same file, the later checks that one is gone and the other remains
    // would contradict each other, so the test stops here.
    ASSERT_NE(QFileInfo(otro).absoluteFilePath(), QFileInfo(log).absoluteFilePath());
    {
        QFile f(otro);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Append));
    }
    m_dialogs->answerMessage(Dialogs::Answer::Cancel);
    EXPECT_EQ(LeeArchivo::MsgBoxInterfaz(QStringLiteral("Mal"), Dialogs::Icon::Critical,
                                         Dialogs::Buttons::OkCancel, QStringLiteral("Error")),
              Dialogs::Answer::Cancel);
    // The current folder belongs to the whole process, so it is put back before the checks, where
    // a failed ASSERT would leave the test early.
    QDir::setCurrent(actual);
    EXPECT_FALSE(QFile::exists(log));
    EXPECT_TRUE(QFile::exists(otro));
    ASSERT_EQ(m_dialogs->messages().size(), 1);
    const Dialogs::MessageBox m = m_dialogs->messages()[0];
    EXPECT_EQ(m.text, u"Mal");
    EXPECT_EQ(m.title, u"Error");
    EXPECT_EQ(m.icon, Dialogs::Icon::Critical);
    EXPECT_EQ(m.buttons, Dialogs::Buttons::OkCancel);

    // Without the file nothing fails.
    m_dialogs->answerMessage(Dialogs::Answer::Ok);
    // The first call already removed the log, so this one runs with no file to delete.
    EXPECT_EQ(LeeArchivo::MsgBoxInterfaz(QStringLiteral("Otra"), Dialogs::Icon::Critical,
                                         Dialogs::Buttons::Ok, QStringLiteral("Error")),
              Dialogs::Answer::Ok);
}

TEST_F(InterfazTest, TheBackupDialogGivesThePathAndItsFolderOrTwoEmptyTexts)
{
    // The final slash is part of the expected value: the folder handed back ends in one.
    const QString carpeta = tempPath(QStringLiteral("resguardos")) + u'/';
    QDir().mkpath(carpeta);
    const QString zip = carpeta + QStringLiteral("Backup.zip");
    {
        QFile f(zip);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    const QString filtro = QStringLiteral("Backup ZUR (*.zip)");
    // respuesta has three states: null expects no dialog, an empty text cancels it, and other
    // texts are paths below the temporary folder. Nuevo.zip does not exist on disk, so the folder
    // handed back is the full path itself, while for the existing Backup.zip it is the part up to
    // the last slash.
    const struct
    {
        const char *why;
        int modo;
        const char *respuesta; // the file the dialog answers; null: no dialog
        QString carpetaFinal;
        QString archivoFinal;
    } cases[] = {
        {"a file chosen", 0, "resguardos/Backup.zip", carpeta, zip},
        {"the dialog cancelled", 0, "", QString(), QString()},
        {"a name that names no file", 1, "resguardos/Nuevo.zip",
         carpeta + QStringLiteral("Nuevo.zip"), carpeta + QStringLiteral("Nuevo.zip")},
        {"no dialog: the name as it came", 7, nullptr, carpeta, zip},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.why);
        m_dialogs->clear();
        if (c.respuesta)
            m_dialogs->answerFile(*c.respuesta ? tempPath(QString::fromLatin1(c.respuesta))
                                               : QString());
        // A start value that matches none of the expected folders, so a call that left the
        // argument untouched would be noticed, also when the dialog is cancelled.
        QString dir = QStringLiteral("/inicial/");
        // When no dialog is shown the name has to arrive as a full path, since the folder is taken
        // from it.
        QString archivo = c.respuesta ? QStringLiteral("Backup.zip") : zip;
        LeeArchivo::SeleccionaArchivo(dir, archivo, QStringLiteral("Backup ZUR"), c.modo, filtro);
        EXPECT_EQ(archivo, c.archivoFinal);
        EXPECT_EQ(dir, c.carpetaFinal);
        EXPECT_EQ(m_dialogs->shown().size(), c.respuesta ? 1 : 0);
        if (c.respuesta) {
            EXPECT_EQ(m_dialogs->shown()[0].chooser.filter, filtro);
        }
    }
}

TEST_F(InterfazTest, TheBackupDialogStartsInTheBackupFolderSetting)
{
    // An empty setting falls back to the folder passed in, while a filled one replaces it.
    // "/resguardos" has no final slash, so one is added before the name: "/resguardos/Backup.zip".
    const struct
    {
        const char *bak;
        const char *inicio;
    } cases[] = {{"", "/inicial/Backup.zip"}, {"/resguardos", "/resguardos/Backup.zip"}};
    for (const auto &c : cases) {
        m_dialogs->clear();
        // Written on both turns, the empty value included, so the outcome does not depend on a
        // setting left by an earlier test.
        Registry::RegSetValor(Constantes::gAplicacion, QStringLiteral("BAK"),
                              QString::fromLatin1(c.bak));
        // Cancelling is enough here, because what counts is where the dialog started and not what
        // it returned.
        m_dialogs->answerFile(QString());
        QString dir = QStringLiteral("/inicial/");
        QString archivo = QStringLiteral("Backup.zip");
        LeeArchivo::SeleccionaArchivo(dir, archivo, QStringLiteral("Backup ZUR"), 0,
                                      QStringLiteral("*.zip"));
        ASSERT_EQ(m_dialogs->shown().size(), 1);
        EXPECT_EQ(m_dialogs->shown()[0].chooser.folder, QString::fromLatin1(c.inicio)) << c.bak;
        EXPECT_EQ(m_dialogs->shown()[0].chooser.mode, Dialogs::FileChooser::Mode::Open);
    }
}

} // namespace
