#pragma once

#include "Decimal.h"
#include "Value.h"

#include <QString>

struct ProductoCatalogado;

// An item's amounts and its catalogued product: the sums over the open declaration's other
// items, the available amount of a suspensive subregime, the agreement of quantities in equal
// units, the label of an advantage and the match with the catalogued product.
namespace BatchFnc {

// The sum of an amount column ("MARTFOB", "MARTFLE", "MARTASS", ...) over the open
// declaration's items other than the external number given, leaving out items of type "G".
// Errors gain " - BatchFnc.SumaItems".
Decimal SumaItems(const QString &pColumna, const QString &pNartext);

// The available amount of an item: pValor when a suspension code of the open subregime
// (CSTASUSTRS, CSTASUSPEN) is option 2 of PTR "ESN", else 0. False, with message 491 shown and
// pResultado untouched, when the subregime has no row valid at the operation date.
bool MontoSiSuspensiva(const Decimal &pValor, Value &pResultado);

// Quantities in equal units agree: in kilograms ("01") the declared quantity equals the net
// kilos (else message 2121), otherwise equal declared and statistical units carry equal
// quantities (else 9017). The message is shown; False when it was.
bool ValidaUnidadesCantidades(const QString &pUnidadDcl, const QString &pUnidadEst,
                              const Decimal &pCantDcl, const Decimal &pCantEst,
                              const Decimal &pKilos);

// The label of an advantage valid at the operation date; "Sin Descripción" (text 720) for a
// code that is not.
QString ObtieneLblVentaja(const QString &pCodigo);

// True when the item or sub-item agrees with its catalogued product in code, Naladisa
// position, tariff position, country of origin and value suffixes (exact text). Otherwise
// error 73 with the text of message 73 and source " - BatchFnc.MatchInfoEANItem".
bool MatchInfoEANItem(const ProductoCatalogado &pProducto, const QString &pCodigo,
                      const QString &pNaladisa, const QString &pPosicion, const QString &pPais,
                      const QString &pSufijos);

// The catalogued-product data of an item stored by the total validation: its sub-items with
// an EAN code are read, and the check value is empty, as the run keeps no catalogue to compute
// it from. True; errors gain " - BatchFnc.ActualizaInfCatalogada".
bool ActualizaInfCatalogada(const QString &pIddt, const QString &pNart, QString &pCrc);

} // namespace BatchFnc
