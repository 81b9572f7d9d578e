/*
 * Defines the process-wide values that start-up and sign-in share with the subsystems, and returns
 * them to their start state in one function. A global added here also needs its line in
 * resetGlobals(), with the same value as its initializer, or one test's state would leak into the
 * next.
 */
#include "Globals.h"

#include "ZelError.h"

namespace Inicio {
CDataBase *gDataBase = nullptr;
QString gCuit;
QString gIdUsuario;
QString gTipoTarjeta;
QString gDescAgente;
QString gNroOficializacion;
QString gDatoTarjeta1;
QString gDatoTarjeta2;

CDataBase &baseDeDatos(const QString &source)
{
    // Checked at each call, since the pointer is null before start-up and again after
    // resetGlobals().
    if (!gDataBase)
        throw ZelError(91, QStringLiteral("Variable de objeto o bloque With no establecida"),
                       source);
    return *gDataBase;
}
} // namespace Inicio

namespace Constantes {
QString gAplicacion;
QString gAduana;
QString gIddtActual;
QString gMainHost;
QString gIstaActual;
QString gImpExp;
QString gTipoAgente;
QString gDescDesp;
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
// Starts true, unlike gConTarjeta, and resetGlobals() repeats that value.
bool gMarcasOk = true;
QString gOrigenImp;
} // namespace Constantes

namespace CalculaCotiz {
// An empty optional means not fetched yet, which a quote of zero could not express.
std::optional<Decimal> gCotizDolar;
std::optional<Decimal> gCotizLocal;
} // namespace CalculaCotiz

void resetGlobals()
{
    // Drops the pointer without deleting the object, which belongs to start-up.
    Inicio::gDataBase = nullptr;
    Inicio::gCuit.clear();
    Inicio::gIdUsuario.clear();
    Inicio::gTipoTarjeta.clear();
    Inicio::gDescAgente.clear();
    Inicio::gNroOficializacion.clear();
    Inicio::gDatoTarjeta1.clear();
    Inicio::gDatoTarjeta2.clear();
    Constantes::gAplicacion.clear();
    Constantes::gAduana.clear();
    Constantes::gIddtActual.clear();
    Constantes::gMainHost.clear();
    Constantes::gIstaActual.clear();
    Constantes::gImpExp.clear();
    Constantes::gTipoAgente.clear();
    Constantes::gDescDesp.clear();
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
    Constantes::gMarcasOk = true;
    Constantes::gOrigenImp.clear();
    CalculaCotiz::gCotizDolar.reset();
    CalculaCotiz::gCotizLocal.reset();
}
