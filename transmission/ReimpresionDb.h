#pragma once

#include <QHash>
#include <QString>

class Recordset;

// The statements of the retrieval: the record sets its readers add rows to, the quota
// descriptions of an item and the per-item replacement of some blocks. Values are bound.
namespace ReimpresionDb {

// An updatable record set of one table of the layout table, opened without its stored rows.
void AbreTabla(const QString &pTabla, Recordset &pRs);
// The width of each text column of a table, by lower-case name (0 when not fixed); numeric and
// date columns are absent.
QHash<QString, int> AnchosDeTexto(const QString &pTabla);
// One quota description of a declaration; False when the database refuses it.
bool InsertaCupo(const QString &pIddt, const QString &pCupo, const QString &pDescripcion);
// Deletes the rows a table holds for one declaration and item; False when it fails.
bool BorraItem(const QString &pTabla, const QString &pColIddt, const QString &pIddt,
               const QString &pColNart, const QString &pNart);

} // namespace ReimpresionDb
