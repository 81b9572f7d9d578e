#pragma once

#include "EntrelList.h"

#include <QString>

class Entrel;
class Recordset;

// The drop-down lists of the code fields whose codes come from a reference table: the
// codes valid at a date, sorted by code, with the standard headers "Código" (158) and
// "Descripción" (159), run on the program's open connection. Table and column names must
// be plain identifiers; the comparison value of a filter is bound, never pasted: a quoted
// text ('S'), a number, or the name of another column.
namespace CatAyuda {

// Answers a field's list request: the query (description, code), the code and description
// indexes, their column records (raises "subscript out of range", 9, when the field's
// column array lacks an index), and the field's list connection. `date` is rewritten as
// CDataBase::DBDate rewrites it.
void ArmaListaCatalogo(Entrel &control, const QString &table, const QString &codeColumn,
                       const QString &descColumn, QString &date, const QString &validFrom,
                       const QString &validTo, EntrelListRequest &request, qint32 codeWidth,
                       qint32 descWidth, qint16 codeIndex, qint16 descIndex);

// The same list narrowed by one condition: condition column, operator and value.
void ArmaListaCatalogoFiltro(Entrel &control, const QString &table, const QString &codeColumn,
                             const QString &descColumn, QString &date, const QString &validFrom,
                             const QString &validTo, const QString &conditionColumn,
                             const QString &comparison, const QString &value,
                             EntrelListRequest &request, qint32 codeWidth, qint32 descWidth,
                             qint16 codeIndex, qint16 descIndex);

// True when the code is valid at the date and meets the condition; rs receives the row.
bool ValidaRefCatalogo(const QString &table, const QString &codeColumn, const QString &codeValue,
                       QString &date, const QString &validFrom, const QString &validTo,
                       const QString &conditionColumn, const QString &comparison,
                       const QString &value, Recordset &rs);

} // namespace CatAyuda
