#pragma once

#include <QString>

// The drawback data of a declaration at header level: the three drawback columns of DDT, the
// header-level DBK rows (item "0000") and the CDB summary.
namespace BCompartido {

// Recomputes the drawback columns of the declaration from its own drawback advantage (SRG),
// the open subregime's drawback option and those of the declarations it cancels (DCN). When
// its drawback comes from those it cancels, rebuilds the two header-level DBK rows (CODTAX
// options 31 and 115) and the CDB row in one transaction. False with message 9151 in pMsg
// when the subregime asks for a cancelled declaration with drawback and none qualifies.
// Errors are raised, with " - BCompartido.GrabaDrawBack" in their source; a failure inside the
// transaction leaves the earlier rows in place.
bool GrabaDrawBack(const QString &pIddt, QString &pMsg);

// The header-level DBK row of one tax code: the sum of the declaration's rows of that code.
void InsertoDBK(const QString &pCodTax, const QString &pIddt);

// The CDB row: the sum of the header-level DBK rows, the operation date, ETADBK option 1.
void InsertoCDB(const QString &pIddt);

} // namespace BCompartido
