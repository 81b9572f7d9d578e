// The item form's answers to the calculation object's input events: the item being edited,
// its lists and the open declaration's tables.
#include "FItem.h"

#include "AraCallFnc.h"
#include "AraCallRespuesta.h"
#include "AraCallFncVistas.h"
#include "CAraCall.h"
#include "Dialogs.h"
#include "ErrorTexto.h"
#include "Globals.h"
#include "LManItem.h"

#include <functional>

namespace {

// A loader that failed: shown once here, and the run stops on the Cancel left set.
void muestraFalloDeCarga(QWidget *pForm, const std::exception &e)
{
    Dialogs::message(QStringLiteral("Error [%1]: %2")
                         .arg(ErrorTexto::numero(e))
                         .arg(ErrorTexto::descripcion(e)),
                     QString::fromUtf16(ApplicationTitle) + QStringLiteral(" - Error"),
                     Dialogs::Icon::Critical, Dialogs::Buttons::Ok, pForm);
}

} // namespace

void FItem::conectaAraCall()
{
    auto answer = [this](void (CAraCall::*event)(bool &), std::function<bool()> body) {
        RespondeCarga(this, *gAraCall, event, std::move(body),
                      [this](const std::exception &e) { muestraFalloDeCarga(this, e); });
    };
    answer(&CAraCall::LoadInfoCpl, [this] {
        return AraCallFnc::AraLoadInfCpl(Constantes::gIddtActual, *LVInfAd, Ara);
    });
    answer(&CAraCall::LoadVentajas, [this] { return AraCallFnc::AraLoadVen(*LVVen, Ara); });
    answer(&CAraCall::LoadDDTData,
           [this] { return AraCallFnc::AraLoadInfoDDT(Constantes::gIddtActual, Ara); });
    answer(&CAraCall::LoadItemData, [this] {
        return AraCallFnc::AraLoadInfoART(Constantes::gIstaActual, Constantes::gFechaFutura,
                                          gAraCall->Dartimponi, Ara, *gAraCall);
    });
    answer(&CAraCall::LoadCancelaciones,
           [this] { return AraCallFnc::AraLoadDCN(Ara, *lstCancel); });
    answer(&CAraCall::LoadIngBrutos,
           [this] { return AraCallFnc::AraLoadIngBr(Constantes::gIddtActual, Ara); });
    // The manual liquidation binds its control to the object before the event.
    answer(&CAraCall::LoadInfoMandro, [this] {
        return gAraCall->MandroObj &&
               AraCallFnc::MandroLoadInfo(Constantes::gIddtActual, Constantes::gIstaActual,
                                          Constantes::gFechaFutura, *gAraCall->MandroObj,
                                          *gAraCall);
    });
    // The manual liquidation the run asks for, in the kind of the request.
    answer(&CAraCall::CallLiqM,
           [this] { return AraCallFnc::AbreLiqManualItem(QStringLiteral("LIQM"), *gAraCall); });
    answer(&CAraCall::CallLiqMan,
           [this] { return AraCallFnc::AbreLiqManualItem(QStringLiteral("LMAN"), *gAraCall); });
}
