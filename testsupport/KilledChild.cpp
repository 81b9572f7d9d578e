/*
 * Runs one test of this same program in a child process and tells whether SIGKILL ended it. The
 * parent's application name, operation date and extra arguments travel as prefixed environment
 * variables, which the child reads back to open the parent's database.
 */
#include "KilledChild.h"

#include "CDataBase.h"
#include "Globals.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QProcess>
#include <QTimer>

#include <csignal>

namespace KilledChild {

namespace {

const char *const ChildMark = "ZEL_KILLED_CHILD";

QString argName(const QString &name)
{
    return QStringLiteral("ZEL_CHILD_ARG_") + name;
}

} // namespace

Run run(const QString &test, const QString &killAt, const QMap<QString, QString> &env)
{
    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    // The child runs its one test whole: no shard, shuffle, repeat or report file of the
    // parent's run applies to it.
    for (const QString &clave : entorno.keys())
        if (clave.startsWith(QStringLiteral("GTEST_")))
            entorno.remove(clave);
    entorno.insert(QString::fromLatin1(ChildMark), QStringLiteral("1"));
    entorno.insert(QStringLiteral("ZEL_TEST_KILL_AT"), killAt);
    entorno.insert(argName(QStringLiteral("APP")), Constantes::gAplicacion);
    if (Inicio::gDataBase)
        entorno.insert(argName(QStringLiteral("OPERDATE")), Inicio::gDataBase->OperDate());
    // Inserted last, so an entry named APP or OPERDATE replaces the parent's value.
    for (auto it = env.cbegin(); it != env.cend(); ++it)
        entorno.insert(argName(it.key()), it.value());

    QProcess hijo;
    hijo.setProcessEnvironment(entorno);
    hijo.setProcessChannelMode(QProcess::MergedChannels);
    QEventLoop espera;
    QObject::connect(&hijo, &QProcess::finished, &espera, &QEventLoop::quit);
    // A child that hangs is ended: the test then sees neither a kill nor a clean end.
    QTimer plazo;
    plazo.setSingleShot(true);
    QObject::connect(&plazo, &QTimer::timeout, &hijo, [&] { hijo.terminate(); });
    plazo.start(120000);
    hijo.start(QCoreApplication::applicationFilePath(),
               {QStringLiteral("--gtest_filter=") + test,
                QStringLiteral("--gtest_also_run_disabled_tests")});
    // A child that finished during the wait has already sent its signal; entering the loop then
    // would never return.
    if (hijo.waitForStarted(30000) && hijo.state() != QProcess::NotRunning)
        espera.exec();
    Run r;
    r.output = QString::fromLocal8Bit(hijo.readAll());
    // On Unix, Qt gives the signal number as the exit code of a crash: 9 counts as killed, while
    // the 15 of the deadline's terminate leaves `killed` unset.
    if (hijo.exitStatus() == QProcess::CrashExit)
        r.killed = hijo.exitCode() == SIGKILL;
    else
        r.exitCode = hijo.exitCode();
    return r;
}

bool inChild()
{
    return qEnvironmentVariableIsSet(ChildMark);
}

QString arg(const QString &name)
{
    return qEnvironmentVariable(argName(name).toLatin1().constData());
}

// The global only borrows the database: the caller keeps the returned pointer alive while it is
// used. When opening fails, the global stays as it was.
std::unique_ptr<CDataBase> openParentDatabase()
{
    Constantes::gAplicacion = arg(QStringLiteral("APP"));
    auto db = std::make_unique<CDataBase>();
    db->setOperDate(arg(QStringLiteral("OPERDATE")));
    if (!db->OpenDB(QString()))
        return nullptr;
    Inicio::gDataBase = db.get();
    return db;
}

} // namespace KilledChild
