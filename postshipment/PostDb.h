#pragma once

#include "Decimal.h"

#include <QString>

class Recordset;

// Every SQL text of the post-shipment: the permit's header, its snapshots, the re-validation
// marks, the spread of freight and insurance and the header totals.
namespace PostDb {

// The header row of the permit with that external number (read only); False when none.
bool LeeCabecera(const QString &pIddtext, Recordset &pRs);
// The same row, updatable, as the button rules read it.
bool LeeCabeceraActualizable(const QString &pIddtext, Recordset &pRs);

// The snapshots of a loaded permit, each in its own order; an empty result is accepted.
bool SnapshotArt(const QString &pIddt, Recordset &pRs);
bool SnapshotSbt(const QString &pIddt, Recordset &pRs);
bool SnapshotApt(const QString &pIddt, Recordset &pRs);
bool SnapshotDcn(const QString &pIddt, Recordset &pRs);
bool SnapshotAfi(const QString &pIddt, Recordset &pRs);

// DDT.CDDTSTUSGG and CDDTSTUDEV of the declaration, invalid. Raises when the statement fails.
void InvalidaCabecera(const QString &pIddt);

// True when some item of the declaration carries the invalid state.
bool HayItemsInvalidos(const QString &pIddt);

// Freight and insurance of every item, in proportion to its FOB (no rounding: each share is
// the product as computed). False, nothing written, when the declaration has no items.
bool ProrrateaItems(const QString &pIddt, const Decimal &pMddtfob, const Decimal &pMddtfle,
                    const Decimal &pMddtass);

// MDDTFOB, MDDTFLE and MDDTASS of the header; False when the row is missing. Raises on a
// database error.
bool GrabaTotalesDdt(const QString &pIddt, const Decimal &pFob, const Decimal &pFle,
                     const Decimal &pAss);

} // namespace PostDb
