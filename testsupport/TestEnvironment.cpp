#include "TestEnvironment.h"

#include "Globals.h"
#include "Registry.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>

void ZelTest::SetUp()
{
    ASSERT_TRUE(m_dir.isValid());
    m_config.set(m_dir.filePath(QStringLiteral("settings.ini")).toLocal8Bit());
    resetGlobals();
    Constantes::gAplicacion = QString::fromUtf16(ApplicationName);
    m_dialogs = ScriptedDialogs::install();
    QDir().mkpath(m_dir.filePath(QStringLiteral("work")));
    ASSERT_TRUE(Registry::RegSetValor(Constantes::gAplicacion, QStringLiteral("EXE"),
                                      m_dir.filePath(QStringLiteral("work")) + u'/'));
}

void ZelTest::TearDown()
{
    // The scripted wait stands for a window over the program: one still shown is a window
    // left open.
    if (m_dialogs && m_dialogs->waiting())
        ADD_FAILURE() << "a wait is still shown at the end of the test: "
                      << m_dialogs->waits().last().text.toStdString();
    Dialogs::install(nullptr);
    resetGlobals();
    // The pointer is the application's, as the globals are: a window that leaves the hourglass
    // when it closes (the input box does, for its caller to put back) must not reach the next
    // test, which checks the pointer its own start leaves.
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        while (QGuiApplication::overrideCursor())
            QGuiApplication::restoreOverrideCursor();
    }
}

QString ZelTest::ajustesSinEscritura()
{
    // The longest name a folder takes is 255 bytes; the copy adds 7 to it.
    const QString path = tempPath(QString(251, u'a') + QStringLiteral(".ini"));
    QFile::remove(path);
    if (!QFile::copy(Registry::settingsFilePath(), path))
        ADD_FAILURE() << "the settings are not copied to " << path.toStdString();
    m_config.set(QFile::encodeName(path));
    return path;
}
