#pragma once

#include <QString>

struct EntrelListRequest;
class Entrel;
class Recordset;

// The reads of the manual liquidation windows.
namespace LManDb {

// The document types valid at the operation date, by description: LDOCDESC, CDOC, CDOCINT.
void LeeDocumentosVigentes(Recordset &pRs);
// The header documents of a declaration (DVD rows).
bool LeeDocumentosCaratula(const QString &pIddt, Recordset &pRs);
// The item's norm (CARTNORMA) and declared quantity (QARTUNTDCL); false without an ART row.
bool LeeItem(const QString &pIddt, const QString &pNartext, Recordset &pRs);
// The declaration's import/export indicator; false without a DDT row.
bool LeeImpExp(const QString &pIddtext, QString &pImpExp);

} // namespace LManDb
