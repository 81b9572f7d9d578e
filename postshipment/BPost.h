#pragma once

#include <QString>

class Recordset;
class QuelobLista;
class Tarvel;
class Decimal;

// The small functions the post-shipment forms share: the sum of a column, whether the items
// differ from the snapshot taken at the load, and whether a budget asks for a manual
// liquidation. No state of their own; errors reach the caller.
namespace BPost {

// SUM(column) of a table over the rows whose key column holds the key value (and, when the
// item number is not empty, NART that item). 0 when nothing matches. The table and column
// names are the program's own and must be plain identifiers.
Decimal SumaCampo(const QString &pTabla, const QString &pCampo, const QString &pCampoClave,
                  const QString &pValorClave, const QString &pNart = QString());

// True when some item of the declaration differs from the snapshot on one of the nine
// compared columns. A declaration with no items, or with another number of items than the
// snapshot, counts as unchanged. Leaves the snapshot on the first row that differs, past its
// end when none does, at its first row when nothing was compared.
bool ArtModificado(const QString &pIddt, Recordset &pSnapshot);

// The current rows of both record sets are equal on MARTFOB, MARTAJUINC, MARTAJUDED,
// MARTINSTMP, MARTINSCON, QARTUNTDCL, QARTUNTEST, QARTDE and QARTKGRNET (Null read as 0).
bool ArtIguales(const Recordset &pRs1, const Recordset &pRs2);

// True when the tariff control's variables ask for a manual liquidation ("LMAN" or "LIQM"
// with value "S", the first in list order); the kind is then that key, else left alone.
bool RequiereLiqManual(const Tarvel &pAra, QString &pTipo);
// The same over the variables themselves.
bool RequiereLiqManual(const QuelobLista &pVariables, QString &pTipo);

// The weighting factor typed on a cancellation line: "." taken for ",", rewritten with two
// decimals and no group separators ("12.5" and "12,5" give "12,50"), then above 0 and at most
// 100. The text is rewritten as far as the check got; the answer is the refusal, "" when the
// factor is accepted.
QString FactorPonderacion(QString &pTexto);

} // namespace BPost
