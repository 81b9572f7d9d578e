#pragma once

#include "Value.h"

#include <QList>
#include <QString>

#include <utility>

class Recordset;

// The rows an item leaves in its tables (ART and the detail tables SRG, CPL, SBT). None of
// these opens a transaction that outlives the call: the caller decides what goes together.
// A failed send is undone up to where the call began, so inside a caller's transaction
// nothing half-written stays and the transaction goes on; the failure reaches the caller.
namespace ItemWritersDb {

// One row to append: columns and their values, in the order they are set.
using Fila = QList<std::pair<QString, Value>>;

// Opens the item's ART row for writing: a new empty row (nueva), or the stored row of the
// declaration and item. False when the stored row is missing; rs is then closed.
bool AbreFilaArt(bool nueva, const QString &iddt, const QString &nart, Recordset &rs);

// Sends the pending row of rs. On failure the pending changes are cancelled and the error
// raised again.
void EnviaFila(Recordset &rs);

// Appends the rows to the table (SRG, CPL, SBT, DSN, RTL), sent together in list order.
// Either all rows are written or, on the first failure, none; the failure is raised.
void AgregaFilas(const QString &table, const QList<Fila> &filas);

} // namespace ItemWritersDb
