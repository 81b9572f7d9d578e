#pragma once

#include "CDataBase.h"
#include "FuzzSupport.h"
#include "Globals.h"
#include "Registry.h"

#include <QTemporaryDir>

namespace Fuzz {

// The program's embedded database in a work folder of the run's own, with its settings file
// there too, opened once and set as the program's database. Kept to the end of the process:
// Qt's own database registry goes before static objects.
inline CDataBase &database()
{
    static QTemporaryDir dir;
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
