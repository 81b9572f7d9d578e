#pragma once

#include "CDataBase.h"
#include "FuzzSupport.h"
#include "Globals.h"
#include "Registry.h"

#include <QDir>
#include <QTemporaryDir>

namespace Fuzz {

// The run's own work folder.
inline QString carpeta()
{
    static QTemporaryDir dir;
    return dir.path();
}

// The program's embedded database in the run's work folder, with its settings file there too,
// opened once and set as the program's database. Kept to the end of the process: Qt's own
// database registry goes before static objects.
inline CDataBase &database()
{
    static const QDir dir(carpeta());
    static CDataBase &db = *new CDataBase;
    if (db.isOpen())
        return db;
    ensureApplication();
    qputenv("ZEL_CONFIG", dir.filePath(QStringLiteral("settings.ini")).toLocal8Bit());
    Constantes::gAplicacion = QString::fromUtf16(ApplicationName);
    require(Registry::RegSetValor(Constantes::gAplicacion, QStringLiteral("EXE"),
                                  dir.path() + u'/'),
            "settings");
    require(db.OpenDB(QString()), "database");
    Inicio::gDataBase = &db;
    return db;
}

} // namespace Fuzz
