#pragma once

#include <QString>
#include <QStringList>

class CDataBase;

// The rows of a query as texts, for comparing what a store left in the tables: the cells of a
// row joined by "|", Null as "null", decimals with "." and no trailing zeros, the rows sorted
// (the query's own order does not count).
QStringList FilasTexto(CDataBase &db, const QString &sql);

// The same, each cell as the same text on both databases: also numbers that are not decimals
// with "." and no trailing zeros, and dates as dd/mm/yyyy.
QStringList FilasLeidas(CDataBase &db, const QString &sql);
