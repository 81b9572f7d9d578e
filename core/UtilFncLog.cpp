/*
 * Writes the failure report to disk and runs whatever routine the program installed for closing
 * its windows. Both writers go through the trap, so an error leaves with the procedure in its
 * source, while a failure during unloading is swallowed. The installed routine lives in one shared
 * slot that setWindowUnloader fills and DescargaForms reads.
 */
#include "UtilFncLog.h"

#include "Registry.h"
#include "ZelError.h"

#include <QDateTime>
#include <QFile>

namespace UtilFnc {
namespace {

// "Path/File access error" of the platform: what a log file that cannot be written raises.
constexpr int FileAccessNumber = 75;

// Built on first use, so an unloader can be installed even while other static objects are still
// being initialised.
WindowUnloader &unloaderSlot()
{
    static WindowUnloader unloader;
    return unloader;
}

[[noreturn]] void fail(const QFile &file, const QString &what)
{
    throw ZelError(FileAccessNumber,
                   QStringLiteral("%1 \"%2\": %3").arg(what, file.fileName(), file.errorString()));
}

} // namespace

QString LogFilePath()
{
    return Paths::workFile(QString::fromUtf16(LogFileName));
}

void WriteLogFile(const QString &text)
{
    // The path is worked out inside the trap too, so a failure there also names this procedure.
    trapped(QStringLiteral("UtilFnc.WriteLogFile"), [&] { WriteLogFile(text, LogFilePath()); });
}

void WriteLogFile(const QString &text, const QString &path)
{
    trapped(QStringLiteral("UtilFnc.WriteLogFile"), [&] {
        const QString stamp =
            QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
        const QString report = text + QStringLiteral("\r\n") +
                               QStringLiteral("Fecha y Hora del Equipo: ") + stamp +
                               QStringLiteral("\r\n") + QString(80, u'-') + QStringLiteral("\r\n");
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            fail(file, QStringLiteral("No se puede abrir"));
        // Encoded first because write() counts bytes: an accented letter is one character but two
        // bytes in UTF-8.
        const QByteArray bytes = report.toUtf8();
        if (file.write(bytes) != bytes.size() || !file.flush())
            fail(file, QStringLiteral("No se puede escribir"));
        file.close();
        if (file.error() != QFileDevice::NoError)
            fail(file, QStringLiteral("No se puede escribir"));
    });
}

void DescargaForms()
{
    try {
        // Calls a copy, so an unloader that replaces the slot while running does not destroy
        // itself; an empty slot tests false.
        if (const WindowUnloader unloader = unloaderSlot())
            unloader();
    } catch (...) {
        // Unloading never stops the program from ending.
    }
}

WindowUnloader setWindowUnloader(WindowUnloader unloader)
{
    WindowUnloader previous = std::move(unloaderSlot());
    unloaderSlot() = std::move(unloader);
    return previous;
}

} // namespace UtilFnc
