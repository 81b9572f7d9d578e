#pragma once

#include <QString>

// The state columns of a declaration's parts: each says whether the last validation of its
// part still holds. The codes are Constantes::gValido and gInvalido (PTR "STADDT"), never
// literals. A writer whose statement fails raises the error (the column stays as it was); a
// row that is not there is no failure. Inside a caller's transaction they take part in it.
namespace BCompartido {

// DDT.CDDTSTUSGG, the header (general segment).
void ActualizaEstadoSegGral(const QString &pIddt, bool pValido);
// DDT.CDDTSTUBUL, the packages.
void ActualizaEstadoBultos(const QString &pIddt, bool pValido);
// DDT.CDDTSTUDEV, the general budget.
void ActualizaEstadoPresupuesto(const QString &pIddt, bool pValido);

// ART.CARTSTUDEV and ART.CARTETA of every item of the declaration, invalid.
void InvalidaItems(const QString &pIddt);
// The same two columns of one item.
void ActualizaEstadoItem(const QString &pIddt, const QString &pNart, bool pValido);

// CIB.CCIBSTUIB of every gross-income row of the declaration, invalid.
void InvalidaIngBrutos(const QString &pIddt);
// True unless some gross-income row of the declaration carries the valid code; a
// declaration without any counts as not valid. Errors reach the caller.
bool IngBrutosNoValido(const QString &pIddt);

// True when the subregime of the identifier (its four characters from position 6) has an STA
// row valid at the operation date whose CSTAINGBT is the "yes" code. Errors reach the caller.
bool SubregimenConIngBrutos(const QString &pIddt);

} // namespace BCompartido
