#pragma once

#include "Decimal.h"

#include <QString>

// One check per item field, shared by the item form, the total item validation run and the
// file import.
//
// The error text chooses how a refusal is reported. Empty or blank (the form's fields): the
// message of table ERR is shown in an error box and the text is left as it was. Anything else
// (the total run and the import pass "0"): nothing is shown and the text becomes the message
// number ("2090"). Every check answers True on acceptance, False on refusal; the checks that
// call the central system report its failures in the same two modes, and in the silent mode
// want "0" exactly. Database errors are not trapped.
//
// The field state is the number of the field's indicator letter (BCompartido::PesoEstadoItem):
// 0 mandatory, 1 optional, 2 to 6 for "1" to "5", negative for the others.
namespace BatchFnc {

// --- coded fields ---------------------------------------------------------------------------

// Yes/no codes (PTR "TABON"): 2150. Without an error text the refusal is shown.
bool ValidaCartCalDst(const QString &pValor);
bool ValidaCartCalDst(const QString &pValor, QString &pErrText);
bool ValidaCartPagReg(const QString &pValor, QString &pErrText);
// The presence of a document to present: the yes or the no code; 2150.
bool ValidaPresencia(const QString &pValor, QString &pErrText);

// The origin of the goods: a country of PAY, or in states 2 and 4 also a province of PRV; on an
// import declaration a Naladisa position needs a country of the regional nomenclature.
// 2090, 2091, 2092, 2093, 2094.
bool ValidaCartpayori(qint16 pEstado, const QString &pCodigo, const QString &pIespnalgat,
                      QString &pErrText);
// The provenance: a country of PAY (2090); in state 2 on an import declaration not the local
// country (2095).
bool ValidaCartpayprc(qint16 pEstado, const QString &pCodigo, QString &pErrText);
// The item type: a code of PTR "TYPART" (2020), allowed for the subregime in STR (2021) and not
// prohibited there (2022).
bool ValidaCarttyp(const QString &pTipo, const QString &pIsta, QString &pErrText);
// A unit of measure of UMM: 2101.
bool ValidaUnidadMedida(const QString &pUnidad, QString &pErrText);
// The currency of the official price, of DEV: 2140.
bool ValidaCartuntofi(const QString &pMoneda, QString &pErrText);
// The state of the goods, looked up in EST only in states 0 and 2: 2080.
bool ValidaCartuso(qint16 pEstado, const QString &pCodigo, QString &pErrText);
// An advantage of VEN (2141); pLabel receives its label, or text 720 when it has none.
bool ValidaCVen(const QString &pCodigo, QString &pLabel, QString &pErrText);
// The label of an advantage valid at the operation date (empty when it has none), or text
// 720 without a valid row.
QString ObtieneLblVentaja(const QString &pCodigo);
// A complementary-data code of ZCP (2000); hands back how its value is entered: the kind
// letter, the field's input mask kind, its maximum length (a date leaves it as it came) and
// the code's numeric mask.
bool ValidaCzcp(const QString &pCodigo, QString &pTipo, qint32 &pTipoIngreso, qint16 &pLargo,
                QString &pMascara, QString &pErrText);
// A complementary-data code the item level may use; message 2000 is always shown.
bool ValidaCzcpItem(const QString &pCodigo);
// The number of a declaration whose quantities the item cancels. pResultado receives the code
// of BCompartido::ValidaDestinacionCancelada, also on refusal: -1 2055, -2 402, -3 19, -4 410.
bool ValidaIddtApu(const QString &pIddt, QString &pErrText, qint16 &pResultado);
// The tariff position: a 12-character position is regrouped with its points (also when it is
// refused); format (2043) and check letter (2041); then the position's data from the central
// system (sa_ktax: statistical unit, value-suffix flag, specific unit, MyM value) and its
// description (sd_desczur). pFecha comes back as the operation date yyyymmdd. The services'
// failures may leave a non-numeric text in a silent error text, and a title in pTitulo.
bool ValidaIespnce(QString &pPosicion, QString &pFecha, QString &pUnidadEst, QString &pSufijos,
                   QString &pUnidadEsp, QString &pMyM, QString &pDescripcion, QString &pErrText,
                   QString &pTitulo);
// The Naladisa (kind "N") or GATT (kind "G") position: its notation (2047), then the central
// system's nomenclature (sd_nalad: 2045, 2046).
bool ValidaIespnalgat(const QString &pPosicion, QString &pTipo, QString &pErrText);
// The agreement list, looked up in LST only in states 0 and 1, of the nomenclature of the
// position (GATT for 11 characters, Naladisa otherwise): 2048.
bool ValidaLista(qint16 pEstado, const QString &pLista, const QString &pIespnalgat,
                 QString &pErrText);
// EAN codes have no rule: every code is accepted.
bool ValidaCodEAN(const QString &pCodigo, QString &pErrText);

// --- amounts, quantities, item numbers and positions -----------------------------------------

// Adjustments and inputs may be 0; only negative values are refused.
bool ValidaMartajuinc(const Decimal &pValor, QString &pErrText);   // 4050
bool ValidaMartjuded(const Decimal &pValor, QString &pErrText);    // 4050
bool ValidaMartinscon(const Decimal &pValor, QString &pErrText);   // 2135
bool ValidaMartinstmp(const Decimal &pValor, QString &pErrText);   // 2135
// Sub-item FOB and quantities must be positive.
bool ValidaFobSubitem(const Decimal &pValor, QString &pErrText);   // 2134
bool ValidaQaficanc(const Decimal &pValor, QString &pErrText);     // 2135
bool ValidaQartuntApu(const Decimal &pValor, QString &pErrText);   // 2135
bool ValidaQsbtUntEst(const Decimal &pValor, QString &pErrText);   // 2135
bool ValidaSCant(const Decimal &pValor, QString &pErrText);        // 2135
bool ValidaSCantEsp(const Decimal &pValor, QString &pErrText);     // 2135

// The item FOB: positive (2134); unless the item is of type "G", at most 0.01 above the
// declaration FOB (2130) and within it beside the other items (2131).
bool ValidaMartfob(const Decimal &pFob, const Decimal &pFobDdt, const QString &pTipo,
                   const QString &pNartext, QString &pErrText);
// Insurance and freight: a positive amount of an item not of type "G" stays within the
// declaration's (9074 / 9071) and within it beside the other items (9075 / 9072); in state 0
// the amount must be positive (9076 / 9073).
bool ValidaMartass(qint16 pEstado, const Decimal &pMonto, const Decimal &pMontoDdt,
                   const QString &pTipo, const QString &pNartext, QString &pErrText);
bool ValidaMartfle(qint16 pEstado, const Decimal &pMonto, const Decimal &pMontoDdt,
                   const QString &pTipo, const QString &pNartext, QString &pErrText);
// On an import declaration the coefficient is at most 100: 2145.
bool ValidaMartcoefic(const Decimal &pCoeficiente, QString &pErrText);
// Net kilos: positive (2135), and equal to a declared quantity in kilograms (2122).
bool ValidaQartkgrnet(const Decimal &pKilos, const QString &pUnidadDcl, const Decimal &pCantDcl,
                      QString &pErrText);
// The declared quantity: positive (2135). On acceptance it gives the unit price (FOB / quantity
// at 5 decimals) and copies the quantity into the units equal to the declared one (statistical,
// specific; kilograms into the net kilos). A refusal changes no output.
bool ValidaQartuntdcl(const Decimal &pCantidad, const Decimal &pFob, Decimal &pPrecioUnitario,
                      const QString &pUnidadDcl, const QString &pUnidadEst, Decimal &pCantEst,
                      Decimal &pKilos, const QString &pUnidadEsp, Decimal &pCantEsp,
                      QString &pErrText);
// The statistical quantity: positive (2135). On acceptance pCopiaDcl is the quantity when the
// statistical unit is the declared one, else 0; a statistical quantity in kilograms is copied
// into the net kilos.
bool ValidaQartuntest(const Decimal &pCantidad, const QString &pUnidadDcl,
                      const QString &pUnidadEst, Decimal &pKilos, Decimal &pCopiaDcl,
                      QString &pErrText);
// The cross-field rule before a budget or an acceptance: 2134, 2132, 2123, 2122, 2121, 2160,
// 2161, 2162, the first failing step deciding.
bool ValidaMontos(const Decimal &pFob, const Decimal &pAjuDed, const Decimal &pAjuInc,
                  const Decimal &pKilos, const QString &pUnidadDcl, const Decimal &pCantDcl,
                  const QString &pUnidadEst, const Decimal &pCantEst, const QString &pUnidadEsp,
                  const Decimal &pCantEsp, QString &pErrText);
// False exactly when the unit is the kilogram ("01"), the net kilos are not 0 and the quantity
// differs from them.
bool VerifCantidadKilos(const Decimal &pKilos, const QString &pUnidad, const Decimal &pCantidad);
// An item of the open declaration with that external number; silent only: the error text
// becomes "2010" whatever it held.
bool ValidaNartext(const QString &pNartext, QString &pErrText);
// The final-product item an item is associated to, its number padded to four digits: an item
// of the open declaration (2030) of type "G" (2031).
bool ValidaNartprdfin(const QString &pNartprdfin, QString &pErrText);
// An NCM position NNNN.NN.NN followed by digits: 9147, 9145, 9148. The error text decides the
// mode untrimmed: only the empty text shows the message.
bool ValidaPosicionNCM(const QString &pPosicion, QString &pErrText);

} // namespace BatchFnc
