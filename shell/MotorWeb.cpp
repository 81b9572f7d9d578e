/*
 * Adds the no-sandbox settings to the process environment when the user id is 0, keeping any flags
 * already set.
 */
#include "MotorWeb.h"

#include <QByteArray>
#include <QtGlobal>

namespace MotorWeb {

void PreparaParaUsuario(uid_t usuario)
{
    if (usuario != 0)
        return;
    const QByteArray sinSandbox("--no-sandbox");
    QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    // Compares whole space-separated flags, so a second call does not add it twice.
    if (!flags.split(' ').contains(sinSandbox)) {
        if (!flags.trimmed().isEmpty())
            flags = flags.trimmed() + ' ';
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags + sinSandbox);
    }
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
}

} // namespace MotorWeb
