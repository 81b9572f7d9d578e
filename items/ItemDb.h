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

// Item numbering and the checks the item form's indicator rules ask of the database.
namespace ItemDb {

// The next internal (NART) and external (NARTEXT) item numbers of the declaration: each the
// highest of its own column among the declaration's items plus one, as four digits; "0001"
// for a declaration without items. Errors reach the caller.
void ProximoItem(const QString &pIddt, QString &pNart, QString &pNartext);

// 2090 when the country is no PAY row valid at the operation date; 2091 when the position has
// the form NNNN.NN.NN, the open declaration is an import (IMPEXP option 0) and the country's
// CPAYALA is not the yes code; otherwise 0. Shows nothing.
int ValidaPaisDestino(const QString &pPais, const QString &pPosicion);

// Whether the declaration named in the open declaration's IDAL may be cancelled by it (PTR
// lists CANBI, TRCANBI and ECANBI by subregime); pIdal receives IDAL, "" when the open
// subregime is in neither list or the row is missing.
bool ObtieneIdalCancelable(QString &pIdal);

} // namespace ItemDb
