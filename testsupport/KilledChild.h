#pragma once

#include <QMap>
#include <QString>

#include <memory>

class CDataBase;

// Crash tests: one disabled test of the running test executable is run in a child process on
// the parent's database (its settings file ZEL_CONFIG, the application name and the operation
// date go along), and the child dies by SIGKILL at the named kill point of the program
// (KillPoint.h). The parent keeps running its event loop meanwhile, so that an in-process
// velna-sim answers the child.
namespace KilledChild {

struct Run
{
    bool killed = false; // ended by SIGKILL
    int exitCode = -1;   // when it ended by itself
    QString output;      // its standard output and error
};

// Runs `test` ("Suite.DISABLED_Name") in a child; an empty killAt lets it run to its end.
Run run(const QString &test, const QString &killAt, const QMap<QString, QString> &env = {});

// In the child: True when this process was started by run().
bool inChild();
// A value the parent passed in `env`.
QString arg(const QString &name);
// The parent's database, with its operation date; Inicio::gDataBase points at it.
std::unique_ptr<CDataBase> openParentDatabase();

} // namespace KilledChild
