#pragma once

#include "Tarvel.h"
#include "ZelError.h"

// What every run of the calculation object does with the owner's tariff control.
namespace CAraCallControl {

[[noreturn]] inline void faltaObjeto()
{
    throw ZelError(91, QStringLiteral("Variable de objeto o bloque With no establecida"),
                   QStringLiteral("Zel"));
}

// The owner's control; 91 when it has given none.
inline Tarvel &control(Tarvel *pAra)
{
    if (!pAra)
        faltaObjeto();
    return *pAra;
}

// One execution of the control; a failure raises -9999 "ExecAra" with the control's text, or
// a text of its own when the control gives none.
inline void ejecuta(Tarvel &pAra, qint32 &hWnd)
{
    if (pAra.Ejecuta(hWnd))
        return;
    const QString mensaje = pAra.MensajeError();
    throw ZelError(ZelError::DomainNumber,
                   mensaje.isEmpty() ? QStringLiteral("Error al invocar al Arancel.") : mensaje,
                   QStringLiteral("ExecAra"));
}

} // namespace CAraCallControl
