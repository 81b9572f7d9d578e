#include "Globals.h"
#include "GlobalsSesion.h"

namespace Inicio {
CDataBase *gDataBase = nullptr;
QString gCuit;
QString gIdUsuario;
QString gTipoTarjeta;
QString gDescAgente;
QString gDatoTarjeta1;
QString gDatoTarjeta2;
} // namespace Inicio

namespace Constantes {
QString gAplicacion;
QString gAduana;
QString gIddtActual;
QString gMainHost;
QString gDescDesp;
QString gIstaActual;
QString gImpExp;
QString gTipoAgente;
bool gConTarjeta = false;
QString gVersion;
QString gSi;
QString gNo;
QString gValido;
QString gInvalido;
QString gArchivoBatchLog;
QString gArchivoPresupDoc;
QString gFechaFutura;
QString gPacOri;
} // namespace Constantes

void resetGlobals()
{
    Inicio::gDataBase = nullptr;
    Inicio::gCuit.clear();
    Inicio::gIdUsuario.clear();
    Inicio::gTipoTarjeta.clear();
    Inicio::gDescAgente.clear();
    Inicio::gDatoTarjeta1.clear();
    Inicio::gDatoTarjeta2.clear();
    Constantes::gAplicacion.clear();
    Constantes::gAduana.clear();
    Constantes::gIddtActual.clear();
    Constantes::gMainHost.clear();
    Constantes::gDescDesp.clear();
    Constantes::gIstaActual.clear();
    Constantes::gImpExp.clear();
    Constantes::gTipoAgente.clear();
    Constantes::gConTarjeta = false;
    Constantes::gVersion.clear();
    Constantes::gSi.clear();
    Constantes::gNo.clear();
    Constantes::gValido.clear();
    Constantes::gInvalido.clear();
    Constantes::gArchivoBatchLog.clear();
    Constantes::gArchivoPresupDoc.clear();
    Constantes::gFechaFutura.clear();
    Constantes::gPacOri.clear();
}
