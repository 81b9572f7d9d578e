#pragma once

#include <QString>

// Persistence of the item form.
namespace ItemDb {

// True when PTR holds a row with that code type and national code (and description object,
// when lptrnatobj is not empty), whatever its validity dates. A database failure reaches the
// caller.
bool ExistePTR(const QString &ctpt, const QString &cptrnat, const QString &lptrnatobj);

// True when the declaration has items; pEncontrado tells whether one of them has both state
// columns at the invalid code. An empty identifier has no items. Errors reach the caller.
bool HayItemsModificados(const QString &pIddt, bool &pEncontrado);

} // namespace ItemDb
