#pragma once

#include "Registry.h"

#include <QDateTime>
#include <QFileInfo>
#include <QThread>

#include <algorithm>

// A settings file changed less than two seconds before is read and parsed anew for every
// setting (Registry: the file times move in ticks). The set-up of a benchmark writes settings;
// the runs that follow it at once would pay for that in their first two seconds only, and a
// figure would tell which side happened to run first. Waits until the file has settled, as it
// has a moment after a broker's sign-in.
inline void esperaAjustesAsentados()
{
    const QFileInfo archivo(Registry::settingsFilePath());
    if (!archivo.exists())
        return;
    const QDateTime cambio =
        std::max(archivo.lastModified(), archivo.metadataChangeTime());
    const qint64 falta = QDateTime::currentDateTime().msecsTo(cambio.addMSecs(3100));
    if (falta > 0)
        QThread::msleep(static_cast<unsigned long>(falta));
}
