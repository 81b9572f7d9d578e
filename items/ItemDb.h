#pragma once

#include "Decimal.h"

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

// The notation of a regional-nomenclature position: 1 for Naladisa (NNNN.NN.NN), 2 for GATT
// (NN.NN.NN.NN), 0 for any other text.
qint16 FormatoPosicion(const QString &pPosicion);

// True when the text is digits only, as an item number is: no other text names an item (and
// the numeric item-number column could not even be compared with it).
bool esNumeroDeItem(const QString &pNumero);

// Whether an item's amount fits the declaration total beside the other items of the open
// declaration: the amount (0 for an item of type "G") plus the column's sum over the other
// items that are not of type "G" does not exceed the total, or equals it once both are cut
// after two decimals. The column is one of the item's amount columns. Errors reach the caller.
bool VerifSumaItems(const Decimal &pValor, const QString &pColumna, const Decimal &pTotal,
                    const QString &pTipo, const QString &pNartext);

// The description of a tariff position (without its check letter) from the central system
// (sd_desczur). A failed service call is reported by the client in the error text's mode; a
// reply without a description gives message 2042: in a box titled with message 59 when
// pMuestra is set, else as "2042" in the error text.
bool ObtieneDescPosicion(const QString &pPosicion, const QString &pFecha, QString &pDescripcion,
                         QString &pErrText, bool pMuestra);

} // namespace ItemDb
