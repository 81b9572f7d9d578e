#pragma once

#include "Value.h"

#include <QList>
#include <QSet>
#include <QString>

class Recordset;

// Every query of the officialization messages. Identifiers and item numbers are always bound.
namespace ZelOficDb {

// Opens the rows of one block: the records of `tabla` that belong to the declaration (and to
// the item, for the tables that have one), in the order the block sends them. True when there
// is at least one. Raises for a table that has no block.
bool AbreBloque(const QString &tabla, const QString &pIddt, const QString &pNart, Recordset &rs);

// Which of the tables hold any record of the block AbreBloque would open, asked in one statement
// instead of one per table: most of an item's tables are usually empty. Raises for a table that
// has no block.
QSet<QString> TablasConFilas(const QList<QString> &tablas, const QString &pIddt,
                             const QString &pNart);

// True when the certification table (MMC, CCM or DCM) holds any row of the declaration.
bool TieneCertificacion(const QString &tabla, const QString &pIddt);

// Item numbers of the declaration that carry a mark calling for origin certification.
QList<QString> ItemsMarcados(const QString &pIddt);

// Item numbers of the declaration that have destination documents (DCM).
QList<QString> ItemsConDestino(const QString &pIddt);

} // namespace ZelOficDb
