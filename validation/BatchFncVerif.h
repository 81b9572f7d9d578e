#pragma once

#include "Decimal.h"
#include "Value.h"

#include <QString>

class CAraCall;
class Recordset;

// The checks the total validation run makes of each item before its budget: the item's
// fields under the letters of its field-rule row (NOX), its amounts and quantities together,
// its lists and its sub-items. A refusal is one row of the run's error log and fails the
// item; the checks after it still run.
//
// Every field step wrapper takes the field state (BCompartido::PesoEstadoItem of the field's
// letter) and the field: in state 0, or in state 1 with a value, it runs the field's check in
// its silent mode; in state -100 it clears the field (""; 0 for amounts and quantities); in
// any other state the field passes unchanged. False leaves the refusal's message number in
// the error text.
namespace BatchFnc {

class VentanaValidacion;

// A field of the run's current item row.
class CampoItem
{
public:
    CampoItem(Recordset &pRs, const QString &pNombre) : m_rs(pRs), m_nombre(pNombre) {}
    Value valor() const;
    QString texto() const;   // Null as ""
    Decimal decimal() const; // Null as 0
    void asigna(const Value &pValor);

private:
    Recordset &m_rs;
    QString m_nombre;
};

// --- identification, type, position, flags, countries and FOB -------------------------------

bool VerifNartext(qint16 pEstado, CampoItem pCampo, QString &pErrText);
bool VerifCarttyp(qint16 pEstado, CampoItem pCampo, QString &pErrText);
// The units come back as the central system gives them for the position (unchanged when it
// was not reached); the position's description and whether it takes value suffixes go to the
// item's calculation object, whatever the outcome.
bool VerifIespnce(qint16 pEstado, CampoItem pCampo, QString &pUnidadEst, QString &pUnidadEsp,
                  CAraCall &pAra, QString &pErrText);
bool VerifCartPagReg(qint16 pEstado, CampoItem pCampo, QString &pErrText);
bool VerifCartCalDst(qint16 pEstado, CampoItem pCampo, QString &pErrText);
// By the item type, not by a field state: checked for type "D", cleared for any other.
bool VerifNartprdfin(const QString &pTipo, CampoItem pCampo, QString &pErrText);
bool VerifIespnalgat(qint16 pEstado, CampoItem pCampo, QString &pErrText);
bool VerifLista(qint16 pEstado, CampoItem pCampo, const QString &pIespnalgat, QString &pErrText);
bool VerifCartuso(qint16 pEstado, CampoItem pCampo, QString &pErrText);
bool VerifCartpayori(qint16 pEstado, CampoItem pCampo, const QString &pIespnalgat,
                     QString &pErrText);
bool VerifCartpayprc(qint16 pEstado, CampoItem pCampo, QString &pErrText);
// In state 1 an FOB of 0 counts as no value.
bool VerifMartfob(qint16 pEstado, CampoItem pCampo, const Decimal &pFobDdt, const QString &pTipo,
                  const QString &pNartext, QString &pErrText);

// --- amounts, units and quantities ------------------------------------------------------------

bool VerifMartass(qint16 pEstado, CampoItem pCampo, const Decimal &pSeguroDdt,
                  const QString &pTipo, const QString &pNartext, QString &pErrText);
bool VerifMartfle(qint16 pEstado, CampoItem pCampo, const Decimal &pFleteDdt,
                  const QString &pTipo, const QString &pNartext, QString &pErrText);
bool VerifMartajuinc(qint16 pEstado, CampoItem pCampo, QString &pErrText);
bool VerifMartajuded(qint16 pEstado, CampoItem pCampo, QString &pErrText);
bool VerifMartinstmp(qint16 pEstado, CampoItem pCampo, QString &pErrText);
bool VerifMartinscon(qint16 pEstado, CampoItem pCampo, QString &pErrText);
// Checked in state 0 only (the state is the official price's).
bool VerifCartuntofi(qint16 pEstado, CampoItem pCampo, QString &pErrText);
bool VerifCartuntdcl(qint16 pEstado, CampoItem pCampo, QString &pErrText);
// An accepted quantity gives the unit price (FOB / quantity, 5 decimals).
bool VerifQartuntdcl(qint16 pEstado, CampoItem pCampo, const Decimal &pFob,
                     Decimal &pPrecioUnitario, const QString &pUnidadDcl,
                     const QString &pUnidadEst, const Decimal &pCantEst, const Decimal &pKilos,
                     const Decimal &pCantEsp, const QString &pUnidadEsp, QString &pErrText);
// Always checked. An accepted quantity in kilograms ("01") becomes the net kilos; then, with
// the declared unit equal to the statistical one, a declared quantity that differs is refused
// (1043).
bool VerifQartuntest(CampoItem pCampo, CampoItem pCantDcl, const QString &pUnidadEst,
                     const QString &pUnidadDcl, CampoItem pKilos, QString &pErrText);
bool VerifQartkgrnet(qint16 pEstado, CampoItem pCampo, const QString &pUnidadEst,
                     const Decimal &pCantEst, QString &pErrText);
// Every code is accepted; a checked code marks the item catalogued.
bool VerifCartcodean(qint16 pEstado, CampoItem pCampo, CAraCall &pAra, QString &pErrText);

// --- lists ------------------------------------------------------------------------------------

// The item's complementary data of the row kind: the first faulty row's description in the
// error text ("number - message - code" for a code that is not valid).
bool ValidaInfCplBatch(const QString &pNart, QString &pErrText, const QString &pTipoFila);
// The item's advantages: 2141 at the first one that is not valid.
bool ValidaVentajasBatch(const QString &pNart, QString &pErrText);

// --- sub-items --------------------------------------------------------------------------------

// The item's sub-items (none, or 2 to 300): each one's quantities, FOB and EAN code, their
// unit values and quantities to clear stored row by row, and their FOB within the
// declaration's. Tells the calculation object whether the item has sub-items, the value
// suffixes entered and whether it is catalogued. The totals are handed back only on success.
// Refusals: 2136, 9082, 2139, 2135, 2134, 2131.
bool ValidaSubitemsBatch(const QString &pNart, const QString &pUnidadEsp, const QString &pTipo,
                         const QString &pNartext, Decimal &pFobTotal, qint32 pEstadoEan,
                         Decimal &pCantEstTotal, CAraCall &pAra, QString &pErrText);
// False when another sub-item of the same item has the row's value suffixes and its stored
// unit value.
bool VerifSubitemUnico(const Recordset &pSubitem);
// Not looked at when the item has no specific unit ("N" or "").
bool VerifSCantEsp(const Decimal &pCantidad, const QString &pUnidadEsp, QString &pErrText);
// The value suffixes of the item's own row ("0000"); "" without it.
QString ObtieneSufijosItem(const QString &pNart);

// --- the item's checks in the run ------------------------------------------------------------

// All the checks of the item row's current row, in run order, its field states from the
// field-rule row. True when the item failed any of them.
bool VerificaItem(VentanaValidacion &pVentana, Recordset &pItem, const Recordset &pNox,
                  CAraCall &pAra);

} // namespace BatchFnc
