#pragma once

#include "Decimal.h"
#include "Recordset.h"

#include <QString>

#include <optional>

// The SQL of the item field checks: every code arrives bound, whether typed, read from a file
// or taken from a stored row. Database errors reach the caller.
namespace BatchFncDb {

// True when PTR lists the subregime among the courier subregimes ("COURIER").
bool EsCourier(const QString &pIsta);

// The ZCP row of a complementary-data code valid at the operation date; with pSoloItem only a
// row that the item level may use (IZCPIG "I").
bool LeeZcp(const QString &pCodigo, bool pSoloItem, Recordset &pRs);

// A state of the goods of table EST (no validity dates).
bool ExisteEstado(const QString &pCodigo);

// An agreement list of table LST of that nomenclature ("N" or "G"; no validity dates).
bool ExisteLista(const QString &pCodigo, const QString &pIndNalGat);

// An item of the declaration with that external number, looked up as given.
bool ExisteNartext(const QString &pIddt, const QString &pNartext);

// The item type of the declaration's item with that external number; False when none.
bool TipoDeItem(const QString &pIddt, const QString &pNartext, QString &pTipo);

// LPTRNAT of the first "PAYMRC" row of the country; "" when it has none.
QString NombrePaisMercosur(const QString &pPais);

// A country's row of "FORMRC": the mask of its export-document numbers and how it applies.
struct FormatoDocExport
{
    QString mascara; // LPTRNAT
    QString objeto;  // LPTRNATOBJ: "S" when the mask binds
    QString origen;  // LPTRORI: "O", "P" or "V"
};
// The country's row; with pSoloObligatorio only a binding one (LPTRNATOBJ "S").
std::optional<FormatoDocExport> LeeFormatoDocExport(const QString &pPais, bool pSoloObligatorio);

// The sum of an item amount column over the open declaration's items that are not of type "G"
// and whose external number is not pNartext (a text that names no item excludes none). Null
// sums read as 0. The column must be a plain column name.
Decimal SumaColumnaItems(const QString &pColumna, const QString &pNartext);

} // namespace BatchFncDb
