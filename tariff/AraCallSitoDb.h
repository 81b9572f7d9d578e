#pragma once

#include <QString>
#include <QStringList>

// The SQL of the check of the requests to other agencies.
namespace AraCallSitoDb {

// The identifiers of the declarations the item cancels (DCN), in the order the database
// gives them. False when the item has none.
bool LeeCancelacionesItem(const QString &pIddt, const QString &pNart, QStringList &pIdentificadores);

} // namespace AraCallSitoDb
