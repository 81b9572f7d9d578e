#pragma once

#include <QString>
#include <QtGlobal>

// A count that grows whenever the rows of a table may have changed in this process: a
// statement that writes to it, a change of the schema, a commit or rollback (rows written
// around the data layer become visible or go), a database opened, closed or let go. A reader
// that keeps rows of a table between calls reads them again once the count has moved.
quint64 escriturasDeTabla(const QString &tabla);
