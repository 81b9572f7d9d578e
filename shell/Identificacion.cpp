/*
 * Keeps the single installed identification operation and passes Inicio::CallTrj on to it. A
 * non-empty operation must be installed before CallTrj runs, or it throws error 91; instalada lets
 * callers test this first.
 */
#include "Identificacion.h"

#include "ZelError.h"

namespace Identificacion {
namespace {

CallTrj &instalado()
{
    // Built on first use, so installing does not depend on the initialisation order of static
    // objects.
    static CallTrj operacion;
    return operacion;
}

} // namespace

CallTrj instala(CallTrj operacion)
{
    return std::exchange(instalado(), std::move(operacion));
}

bool instalada()
{
    return bool(instalado());
}

} // namespace Identificacion

namespace Inicio {

bool CallTrj(QString &pOperacion, QString &pTexto2, QString &pTexto3, QString &pTexto4,
             QString &pTexto5, QString &pTexto6, bool &pClaveFiscal, QWidget *pVentana)
{
    const Identificacion::CallTrj &operacion = Identificacion::instalado();
    if (!operacion)
        throw ZelError(91, QStringLiteral("La identificación con tarjeta o clave fiscal no está "
                                          "disponible."),
                       QStringLiteral("Inicio.CallTrj"));
    return operacion(pOperacion, pTexto2, pTexto3, pTexto4, pTexto5, pTexto6, pClaveFiscal,
                     pVentana);
}

} // namespace Inicio
