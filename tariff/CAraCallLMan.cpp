// The manual liquidation step of an item budget and the reading of the manual-settlement
// control's further results.
#include "CAraCall.h"

#include "AraCallDb.h"
#include "CatalogoMensajes.h"
#include "Globals.h"
#include "Mandro.h"
#include "ZelError.h"
#include "ZelSrvControles.h"

// Carries out the manual liquidation that the tariff run asked for through LMan or LiqM, which
// GetInfoAraItem fills. LMan takes precedence: the control is created if needed, configured, fed
// through one event, launched through a second, and its results are then merged by GetMandroInfo.
// LiqM alone raises a single event, and with neither flag set the step succeeds without doing
// anything.
bool CAraCall::CallLiqM_LMan()
{
    return trapped(QStringLiteral("CAraCall.CallLiqM_LMan"), [&] {
        bool Cancel = false;
        if (LMan == Constantes::gSi) {
            Avance(QStringLiteral("Llamando al Mandro"), 55);
            // The control must be in place before it is configured and fed.
            if (!MandroObj) {
                if (!m_mandro)
                    m_mandro = std::make_unique<Mandro>();
                // m_mandro owns the control and MandroObj merely points to it, so a control
                // already in place is used as it is.
                MandroObj = m_mandro.get();
            }
            QString error = QStringLiteral("0");
            if (!ZelSrv::ConfiguraLiqManual(*MandroObj, error)) {
                // The service reports its failure as a number in text form; that number selects
                // the catalogue message.
                const int numero = error.toInt();
                throw ZelError(numero, Catalogo::ObtieneTextoMensaje(numero),
                               QStringLiteral("InitMandro"));
            }
            Avance(QStringLiteral("Recopilando Datos Mandro"), 55);
            if (!Lanza(Evento::LoadInfoMandro, Cancel))
                return false;
            Avance(QStringLiteral("Liquidación Manual"), 58);
            if (!Lanza(Evento::CallLiqMan, Cancel))
                return false;
            Avance(QStringLiteral("Recuperando Datos"), 60);
            return GetMandroInfo();
        }
        if (LiqM == Constantes::gSi) {
            Avance(QStringLiteral("Liquidación Manual"), 58);
            return Lanza(Evento::CallLiqM, Cancel);
        }
        return true;
    });
}

bool CAraCall::GetMandroInfo()
{
    return trapped(QStringLiteral("CAraCall.GetMandroInfo"), [&] {
        if (!MandroObj)
            return true;
        for (const QuelobItemRef &resultado : *MandroObj->Resultado()) {
            // A key the item already holds keeps its present entry, and a key recorded in the
            // declaration's header is not repeated on the item. The list is tried first, which
            // spares a database query for keys already there.
            if (InfoCpl()->Existe(resultado->Clave()) >= 0)
                continue;
            if (!AraCallDb::TieneCplCaratula(Iddt, resultado->Clave()))
                InfoCpl()->AgregaItem(resultado);
        }
        return true;
    });
}
