#include "InstanciaUnica.h"
#include "LimiteDeArchivo.h"
#include "MigrationFiles.h"
#include "ScopedEnv.h"
#include "TestEnvironment.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>

namespace {

// Whether the running process ignores the signal, as its /proc status says.
bool ignora(qint64 pid, int senal)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return false;
    for (const QByteArray &linea : status.readAll().split('\n')) {
        if (linea.startsWith("SigIgn:"))
            return (linea.mid(7).trimmed().toULongLong(nullptr, 16) >> (senal - 1)) & 1;
    }
    return false;
}

// The schema version of the embedded database of a work folder; 0 while there is none.
int embeddedSchemaVersion(const QString &file)
{
    if (!QFile::exists(file))
        return 0;
    const QString name = QStringLiteral("zel-program-probe");
    int version = 0;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(file);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (db.open()) {
            QSqlQuery q(db);
            if (q.exec(QStringLiteral("SELECT MAX(version) FROM zel_schema")) && q.next())
                version = q.value(0).toInt();
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(name);
    return version;
}

// zel started as a user starts it, with the settings file and folders of the test.
class ZelProgram : public ZelTest
{
};

TEST_F(ZelProgram, StartsOnAFreshInstallationAndStaysUp)
{
    const ScopedEnv runtime("XDG_RUNTIME_DIR", tempPath(QStringLiteral("run")).toLocal8Bit());
    const ScopedEnv home("HOME", tempPath(QStringLiteral("home")).toLocal8Bit());
    const ScopedEnv components("ZEL_COMPONENTS",
                               tempPath(QStringLiteral("components.ini")).toLocal8Bit());
    ASSERT_TRUE(QDir().mkpath(tempPath(QStringLiteral("run"))));
    ASSERT_TRUE(QFile::setPermissions(tempPath(QStringLiteral("run")),
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    ASSERT_TRUE(QDir().mkpath(tempPath(QStringLiteral("home"))));
    QFile batchLog(tempPath(QStringLiteral("work/BATCHLOG.LOG")));
    ASSERT_TRUE(batchLog.open(QIODevice::WriteOnly));
    batchLog.write("de la corrida anterior");
    batchLog.close();

    QProcess zel;
    zel.setProgram(QStringLiteral(ZEL_PATH));
    zel.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // As from a shell under `ulimit -f`, where SIGXFSZ ends a process that does not ignore it.
    limitaArchivosDe(zel, rlim_t(1) << 30);
    zel.start();
    ASSERT_TRUE(zel.waitForStarted(10000)) << zel.errorString().toStdString();

    // Up once it has made its database, brought it to the newest schema and cleared the work
    // files of the last run.
    const QString database = tempPath(QStringLiteral("work/ZelSQL.sqlite"));
    const int newest = migrationVersion(migrationFiles().last());
    const QDeadlineTimer deadline(60000);
    while ((embeddedSchemaVersion(database) != newest || batchLog.exists()) &&
           !deadline.hasExpired() && !zel.waitForFinished(50)) {
    }
    EXPECT_EQ(zel.state(), QProcess::Running) << "exit code " << zel.exitCode();
    EXPECT_EQ(embeddedSchemaVersion(database), newest);
    EXPECT_FALSE(batchLog.exists());
    EXPECT_TRUE(QFile::exists(tempPath(QStringLiteral("run/ZelVelna.lock"))));
    // A write past a file size limit fails with its box (the settings, a backup, a copy of the
    // reference tables) instead of ending the program without a word.
    EXPECT_TRUE(ignora(zel.processId(), SIGXFSZ));

    zel.terminate();
    EXPECT_TRUE(zel.waitForFinished(10000));
}

// A copy refused as "already running" writes nothing: the settings file of the running copy
// (without an output folder, which a start names) keeps its bytes and its time. The refused
// copy asks the running one to come forward right before it shows its box.
TEST_F(ZelProgram, ARefusedSecondCopyLeavesTheSettingsFileAsItIs)
{
    const ScopedEnv runtime("XDG_RUNTIME_DIR", tempPath(QStringLiteral("run")).toLocal8Bit());
    const ScopedEnv home("HOME", tempPath(QStringLiteral("home")).toLocal8Bit());
    ASSERT_TRUE(QDir().mkpath(tempPath(QStringLiteral("run"))));
    ASSERT_TRUE(QFile::setPermissions(tempPath(QStringLiteral("run")),
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    ASSERT_TRUE(QDir().mkpath(tempPath(QStringLiteral("home"))));
    const QString settingsPath = qEnvironmentVariable("ZEL_CONFIG");
    const QByteArray texto = "[ZelVelna]\n; comentario\nEXE=" +
                             tempPath(QStringLiteral("work/")).toUtf8() + "\n";
    QFile settings(settingsPath);
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly | QIODevice::Truncate));
    settings.write(texto);
    // A minute back, so that a write of the same second would show.
    ASSERT_TRUE(settings.setFileTime(QDateTime::currentDateTime().addSecs(-60),
                                     QFileDevice::FileModificationTime));
    settings.close();
    const QDateTime written = QFileInfo(settingsPath).lastModified();

    InstanciaUnica running;
    ASSERT_TRUE(running.tomar());
    bool asked = false;
    running.alPedirPaso([&asked] { asked = true; });

    QProcess zel;
    zel.setProgram(QStringLiteral(ZEL_PATH));
    zel.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    zel.start();
    ASSERT_TRUE(zel.waitForStarted(10000)) << zel.errorString().toStdString();
    const QDeadlineTimer deadline(60000);
    while (!asked && !deadline.hasExpired() && zel.state() == QProcess::Running)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_TRUE(asked) << "the refused copy did not reach its box";
    EXPECT_EQ(zel.state(), QProcess::Running) << "its box waits for the user";
    zel.kill();
    zel.waitForFinished(10000);

    ASSERT_TRUE(settings.open(QIODevice::ReadOnly));
    EXPECT_EQ(settings.readAll(), texto);
    EXPECT_EQ(QFileInfo(settingsPath).lastModified(), written);
    EXPECT_FALSE(QFileInfo::exists(tempPath(QStringLiteral("home/.local/share/ZelVelna/ZelOut"))));
}

// The same program started by the same user on another station of a roaming home, or with
// another XDG_RUNTIME_DIR: the same settings and work folder, another runtime folder. It is
// refused as a second copy through the work folder, asks the running copy to come forward and
// deletes none of its work files.
TEST_F(ZelProgram, ACopyWithAnotherRuntimeFolderIsRefusedThroughTheWorkFolder)
{
    const ScopedEnv runtime("XDG_RUNTIME_DIR", tempPath(QStringLiteral("run-b")).toLocal8Bit());
    const ScopedEnv home("HOME", tempPath(QStringLiteral("home")).toLocal8Bit());
    for (const char *carpeta : {"run-a", "run-b"}) {
        const QString ruta = tempPath(QString::fromLatin1(carpeta));
        ASSERT_TRUE(QDir().mkpath(ruta));
        ASSERT_TRUE(QFile::setPermissions(ruta, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }
    ASSERT_TRUE(QDir().mkpath(tempPath(QStringLiteral("home"))));
    const QString trabajo = tempPath(QStringLiteral("work/"));
    QFile settings(qEnvironmentVariable("ZEL_CONFIG"));
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly | QIODevice::Truncate));
    settings.write("[ZelVelna]\nEXE=" + trabajo.toUtf8() + "\n");
    settings.close();
    QFile batchLog(trabajo + QStringLiteral("BATCHLOG.LOG"));
    ASSERT_TRUE(batchLog.open(QIODevice::WriteOnly));
    batchLog.write("la corrida de la copia activa");
    batchLog.close();

    // The running copy, on its own runtime folder.
    InstanciaUnica running(tempPath(QStringLiteral("run-a/ZelVelna.lock")));
    ASSERT_TRUE(running.tomar());
    ASSERT_TRUE(running.tomarCarpeta(trabajo));
    bool asked = false;
    running.alPedirPaso([&asked] { asked = true; });

    QProcess zel;
    zel.setProgram(QStringLiteral(ZEL_PATH));
    zel.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    zel.start();
    ASSERT_TRUE(zel.waitForStarted(10000)) << zel.errorString().toStdString();
    const QDeadlineTimer deadline(60000);
    while (!asked && batchLog.exists() && !deadline.hasExpired() &&
           zel.state() == QProcess::Running)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_TRUE(asked) << "the copy was not refused";
    EXPECT_TRUE(batchLog.exists()) << "it deleted the running copy's work file";
    EXPECT_EQ(zel.state(), QProcess::Running) << "its box waits for the user";
    zel.kill();
    zel.waitForFinished(10000);
    EXPECT_TRUE(batchLog.exists());
    EXPECT_FALSE(QFileInfo::exists(trabajo + QStringLiteral("ZelSQL.sqlite")))
        << "it opened the running copy's database";
}

} // namespace
