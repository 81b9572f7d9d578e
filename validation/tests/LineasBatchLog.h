/*
 * Turns the run's log file into a list of texts, one for each record, so that a test can compare
 * the whole log in one step. A missing file and a log without records give the same empty list.
 */
#pragma once

#include "Globals.h"
#include "Recordset.h"

#include <QFile>
#include <QStringList>

// The run's log as "ID|OPERAC|ERRNRO|ERRDESC" lines; none when there is no log.
inline QStringList lineasBatchLog()
{
    QStringList lineas;
    if (!QFile::exists(Constantes::gArchivoBatchLog))
        return lineas;
    Recordset rs = Recordset::openFile(Constantes::gArchivoBatchLog);
    // The four values are filled in a single arg() call, so a "%1" inside an error description
    // stays as it is.
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        lineas << QStringLiteral("%1|%2|%3|%4")
                      .arg(rs.value(QStringLiteral("ID")).toText(),
                           rs.value(QStringLiteral("OPERAC")).toText(),
                           rs.value(QStringLiteral("ERRNRO")).toText(),
                           rs.value(QStringLiteral("ERRDESC")).toText());
    return lineas;
}
