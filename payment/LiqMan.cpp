// The settlement request "sd_liq".
#include "LiqMan.h"

#include "CatalogoMensajes.h"
#include "Dialogs.h"
#include "MensajeSrv.h"
#include "StringTable.h"
#include "ZelSrv.h"

namespace LiqMan {

namespace {
constexpr int TituloConsulta = 2100;
constexpr int SinDatos = 15;
constexpr int SinLiquidaciones = 7030;
constexpr int SinLiquidacion = 7027;
constexpr int TituloLiqManual = 677;
} // namespace

bool SrvSdLiq(std::unique_ptr<MensajeSrv> &pMsg, const QString &pClave, const QString &pModo)
{
    // Row 0 carries the request: the key in cell 0 and the mode in cell 1. The same message object
    // is then read for the reply.
    pMsg->PoneCelda(0, 0, pClave);
    pMsg->PoneCelda(0, 1, pModo);
    QString err;
    if (!ZelSrv::EjecutaServicio(QStringLiteral("sd_liq"), pMsg, TituloConsulta, SinDatos, err))
        return false;
    // A single row means that only row 0 is there, since data rows start at 1. The mode picks the
    // text: 7030 for the list, 7027 for one settlement.
    if (pMsg->Filas() == 1) {
        Dialogs::message(
            Catalogo::ObtieneMensaje(pModo == u"1" ? SinLiquidaciones : SinLiquidacion),
            StringTable::text(TituloLiqManual), Dialogs::Icon::Critical);
        return false;
    }
    return true;
}

} // namespace LiqMan
