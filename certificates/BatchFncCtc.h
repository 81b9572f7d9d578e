#pragma once

#include "Decimal.h"

#include <QString>

#include <memory>

class CCtc;
class CInsumo;
class FItem;

// The item form's locally bought inputs and certificate lines, checked before the item is
// budgeted or accepted.
namespace BatchFnc {

// The message number of the first rule a locally bought input breaks (seller's CUIT 2003, the
// position's form 9145/9147/9148, quantity 2135, no input line of the certificate for the
// position 154); 0 when it passes, with the certificate's line it was matched to in pLinea.
int ReglaInsumoPlaza(const QString &pCuit, const QString &pPosicion, const Decimal &pCantidad,
                     const CCtc &pCtc, std::shared_ptr<CInsumo> &pLinea);

// True at once when the subregime asks for no certificate at the date. Otherwise every row of
// lVInsPlz not yet accepted is checked (seller's CUIT 2003, position form, quantity 2135, an
// input line of the certificate for the position 154): a failing row is marked, a passing one
// gets the line's order number and the yes tag. Every accepted row's quantity is added to the
// used quantity of its line. A failure ends with string 1095 in a box; False.
bool ValidaInsumosPlazaCtc(FItem &pForm, const QString &pFecha, const QString &pSubregimen,
                           CCtc &pCtc);

// True when the declaration's motive asks for no certificates. Otherwise an empty lVCtc is
// message 152 (focus on AcICtc); the rows not yet accepted go to sd_verctc in one request and
// the reply is applied to the list; a refused line ends with string 1092 in a box. False on any
// refusal or when the service failed (it has told the user).
bool ValidaCtcItem(FItem &pForm, const QString &pPosicion, const QString &pUnidad);

} // namespace BatchFnc
