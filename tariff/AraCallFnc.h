#pragma once

#include "Decimal.h"
#include "Quelob.h"
#include "Value.h"

#include <QString>
#include <QStringList>

#include <functional>

class CAraCall;
class Mandro;
class Recordset;
class Tarvel;

// The inputs of a tariff calculation read from the local tables: the answers of the
// calculation object's input events, for the item form and for the total item validation run.
// Every value handed over is text: numbers with a fixed number of decimals and "." as decimal
// point, dates as ddmmyyyy (the header's sworn-declaration date as dd/mm/yyyy). Each
// procedure's errors gain " - AraCallFnc.<procedure>".
namespace AraCallFnc {

// The declaration's header list (22 keys in a fixed order), put as the control's header input.
// False, the control left as it was, when the declaration has no DDT row.
bool AraLoadInfoDDT(const QString &pIddt, Tarvel &pAra);

// The gross-income keys added to the control's item-data list: "CCIBEXENTO" = "*" without a
// CIB row; else CCIBEXENTO, CCIBINSCON and one "CJRD<code>" per jurisdiction valid at the
// operation date with the declaration's coefficient (4 decimals, "0.0000" without one). No
// valid jurisdiction raises -9999 "No hay registros en la tabla de jurisdicciones.".
bool AraLoadIngBr(const QString &pIddt, Tarvel &pAra);

// The item's list (39 keys in a fixed order) from the calculation object's fields, put as
// the control's item-data input. False, nothing created and the control left as it was, when
// the destination has no STA row valid at the operation date. Dates are dd/mm/yyyy texts; the
// future date, when not empty, wins over the taxable-moment date.
bool AraLoadInfoART(const QString &pIsta, const QString &pFechaFutura,
                    const QString &pDartimponi, Tarvel &pAra, const CAraCall &pObj);

// The general budget's header list (51 keys in a fixed order, "NIVEL" = "C"), put as the
// control of the object's header input: the subregime's tariff flags when it is valid at the
// operation date, the declaration's row, the object's amounts, the items' liquidation totals
// and the general budget's checks (late fine with invoice, certificate, title and verified FOB
// only when the late-fine check could be made). The date of the calculation is the future date
// when given (dd/mm/yyyy), else the operation date. False, nothing handed over, when the
// object's declaration has no DDT row.
bool AraLoadInfoPrgn(CAraCall &pObj, const QString &pIsta, const QString &pFechaFutura);

// The declaration-level complementary data (CPL rows "0000" of origin "D") appended to a list.
bool AraLoadInfoCplGral(const QString &pIddt, QuelobLista &pLista);

// Complementary data and value suffixes from the tables: for an item the header's data first,
// then the item's own rows split by origin ("S" suffixes, any other complementary data); for
// the header ("0000") all its rows. The suffix input is put only when there are rows.
bool AraLoadInfoCpl_DB(const QString &pIddt, const QString &pNart, Tarvel &pAra);

// The item's advantages (SRG) through AgregaClave, or "*" once when it has none.
bool AraLoadVen_DB(const QString &pIddt, const QString &pNart, Tarvel &pAra);

// "INDNCM" added to the control's item-data list: the yes code when a cancellation of the
// declaration, of any of its items, is marked with it, else the no code. The control must hold
// an item list.
bool AraLoadDCN_DB(const QString &pIddt, Tarvel &pAra);

// The manual-settlement control's header and item inputs for the item of the calculation
// object. False, nothing handed over, without a DDT row or with a subregime not valid at the
// operation date.
bool MandroLoadInfo(const QString &pIddt, const QString &pIsta, const QString &pFechaFutura,
                    Mandro &pMandro, const CAraCall &pObj);

// The requests to other agencies (gSito) that the item's cancellations must cover on an exit
// subregime at the operation date: each cancellation, by characters 6 to 9 of its identifier,
// removes one request of that code; the identifiers are gathered only when there is a
// request to cover. True when none is left; otherwise -9999 "Falta informar las siguientes
// solicitudes :", CR LF and the missing codes joined with ", ", the removed ones staying
// removed. Raised as they are: the callers add their names.
bool VerificaSito(CAraCall &pAra, const std::function<QStringList()> &pCancelaciones);
// The check of an item of the total validation run, its cancellations read from DCN: an item
// without any while requests are pending raises -9999 "No se encuentra la información de los
// cancelaciones" (source "GetRs"). Errors gain " - AraCallFnc.CheckSito_DB".
bool CheckSito_DB(CAraCall &pAra);

// A model number: the key of a model entry read as a 16-bit integer (13 when it is not a whole
// number, 6 when it does not fit).
qint16 NumeroModelo(const QString &pClave);

// Independent copies of a result list of a control.
QuelobListaRef CopyVars(const QuelobListaRef &pLista);
QuelobConceptosRef CopyConcepts(const QuelobConceptosRef &pLista);

// --- the value forms shared by the loaders ---------------------------------------------------

// A number with exactly n decimals, rounded half away from zero, "." as decimal point, no
// thousands separator and at least one integer digit; an empty value is 0.
QString Numero(const Value &pValor, int pDecimales);
// Groups of keys that the tariff control's and the settlement control's lists share, in their
// order: the 22 header keys (the settlement control takes NDDTNUMCVT as a wire decimal and
// the three amounts as stored, a Null one raising 94); IESPNCE to CARTACU; CARTPAYORI to
// MARTAJUINC; QARTVALPST to CARTTYP with INDVALARA given as the yes and no texts.
void AgregaCaratula(const Recordset &pDdt, QuelobLista &pLista, bool pParaMandro);
void AgregaPosicion(QuelobLista &pLista, const CAraCall &pObj);
void AgregaMercaderia(QuelobLista &pLista, const CAraCall &pObj);
void AgregaValores(QuelobLista &pLista, const CAraCall &pObj, const QString &pSi,
                   const QString &pNo);
// "MARTCOEFIC": the coefficient with 6 decimals; "1.000000" for 0 in a declaration whose
// import/export indicator is option 0 (an import).
QString CoeficienteItem(const Value &pCoeficiente);
// "MARTUNITAR": the FOB over the declared quantity with 5 decimals; "0.00000" without quantity.
QString UnitarioItem(const Value &pFob, const Value &pCantidad);
// The control's item-data list, which the later inputs of a run extend; raises 91 when the
// control holds none.
QuelobLista &ListaItem(const Tarvel &pAra);
// Adds "INDNCM" to the control's item-data list: the yes code when a cancellation of the item
// is marked, else the no code.
void AgregaIndicadorNcm(Tarvel &pAra, bool pMarcada);
// A dd/mm/yyyy text as ddmmyyyy; a text that is no date raises 13 "No coinciden los tipos".
QString FechaOchoDigitos(const QString &pFecha);

// The owners' answers to the calculation object's events: the item totals with their
// statistical values.
// The rows of the item form's sub-item list, as the totals read and write them: column n of a
// row is its n-th text. The form hands its list view over through this.
class FilasSubitem
{
public:
    virtual ~FilasSubitem() = default;
    virtual int Filas() const = 0;
    virtual QString Texto(int pFila, int pColumna) const = 0;
    virtual void PoneTexto(int pFila, int pColumna, const QString &pTexto) = 0;
};

// Columns of the sub-item list that the totals use.
enum ColumnaSubitem {
    ColFob = 2,          // FOB in the declaration's FOB currency
    ColFobDol = 6,       // FOB in the settlement currency, "#,##0.00"
    ColCantEst = 7,      // quantity in statistical units
    ColValorEst = 8,     // statistical unit value of the central system
    ColIndicador = 9,    // the central system's review indicator
    ColSufijos = 10,     // value suffixes
    ColActualizado = 11, // the affirmative code while columns 6, 8 and 9 are current
};

// The value test of a sub-item: on an import declaration its statistical unit value is above
// the declared one, on any other below it.
bool CheckValorEst(const Decimal &pValorEst, const Decimal &pValorDcl);

// The statistical totals of an item with sub-items, from the item form's list. Rows whose
// column 11 is not the affirmative code are refreshed first: suffixes checked, statistical
// value asked of the central system ("sd_edt"), FOB quoted into the settlement currency; the
// results are written back into the row, which becomes current. Every failure is raised
// (" - AraCallFnc.TotalAraSBT").
bool TotalAraSBT(FilasSubitem &pLista, CAraCall &pAra);

// The same for the item's SBT rows, every one refreshed and written back as soon as it is
// done. Failures gain " - AraCallFnc.TotalAraSBT_DB".
bool TotalAraSBT_DB(CAraCall &pAra);

// The statistical totals of an item without sub-items, from the object's own fields.
// Failures gain " - AraCallFnc.TotalARANoSBT".
bool TotalARANoSBT(CAraCall &pAra);

} // namespace AraCallFnc
