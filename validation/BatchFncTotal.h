#pragma once

#include "Value.h"

#include <QString>

class CAraCall;
class Recordset;
class Tarvel;

// The total validation of the open declaration's items: the run that takes every item still
// invalid, budgets it through a calculation object of its window, stores the results and sends
// the item, logging every failure in the run's error log.
namespace BatchFnc {

// What the run uses of the window it runs in. The window answers the calculation object's
// events while an item is budgeted.
class VentanaValidacion
{
public:
    virtual ~VentanaValidacion() = default;

    // A new calculation object for the next item, its events answered by the window; the
    // one of the item before is released.
    virtual CAraCall &NuevoAraCall() = 0;
    // The object of the last item; nullptr before the first.
    virtual CAraCall *AraCall() = 0;
    // The window's tariff control and handle, handed to every item's object.
    virtual Tarvel &ControlArancel() = 0;
    virtual qint32 Handle() const = 0;
    // The network user id the items are sent under.
    virtual QString IdRed() const = 0;

    // True once the user asked to cancel; read at the run's cancel points.
    virtual bool Cancelado() const = 0;
    // The progress label and bar: the text and an increment; the bar wraps (and the program
    // takes pending input) when it would reach its maximum.
    virtual void Progreso(const QString &pCartel, int pInc) = 0;
    virtual int BarraMaximo() const = 0;
    virtual void BarraAlMinimo() = 0;
    virtual void MuestraProgreso(bool pVisible) = 0;
    // The caption of the declaration frame, which names the item at work.
    virtual void TituloDeclaracion(const QString &pTitulo) = 0;

    // The run's error log listed modally; closing the list closes the window.
    virtual void MuestraErrores() = 0;
    // The documents stage over the documents file, on its first item: the window stays open
    // and the stage takes over. False when the file is missing or holds no row.
    virtual bool MuestraDocumentos() = 0;
    // Closes the window.
    virtual void Cierra() = 0;
};

// The run. Every failure of an item is a row of the run's error log; an error the run does not
// expect releases what it holds and is raised again (" - BatchFnc.ValidacionTotal"). The log
// of an earlier run is dropped first, so the list shows only this run's rows.
void ValidacionTotal(VentanaValidacion &pVentana);

// The item of the row set's current row as the inputs of the calculation object, with the
// open declaration's subregime, the window's tariff control and handle. Errors gain
// " - BatchFnc.LoadAraProperties".
void LoadAraProperties(const Recordset &pRs, CAraCall &pAra, Tarvel &pAraPresup, qint32 pHwnd);

// The budgeted item's results into its tables (earlier results removed first), all of it or
// nothing. False with the reason in pErrText when a step failed.
bool GuardaItemPresupuestado(CAraCall &pAra, const QString &pNart, QString &pErrText);

// The item sent to the central system (operation type 1) and its state written from the
// outcome: valid when the send succeeded, else invalid with the message number in pErrText.
// With pBorraLiquidacion (the first send of a run) the declaration's stored settlement is
// deleted in the same store as that state: never before a send, never apart from its mark.
bool EnviaItemServidor(const QString &pNart, const QString &pIdRed, QString &pErrText,
                       bool pBorraLiquidacion = false);
// The run log's description of an item that was not sent: the text of message pErrText, or,
// when the central system may hold it (an UnknownOutcomeWatch saw it), that the outcome is
// unknown and the next run sends it again.
QString TextoEnvioFallido(const QString &pErrText, bool pIncierto);

// The freight and insurance remainders of the items against the declaration put on the first
// item (by number), when the items' FOB adds up to pFob exactly and neither remainder is
// larger in size than pTolerancia. True when an item was corrected. Items of type "G" take no
// part.
bool ValidaTotalesFleteSeguro(const Value &pFob, const Value &pFlete, const Value &pSeguro,
                              const Decimal &pTolerancia);

} // namespace BatchFnc
