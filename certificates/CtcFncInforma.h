#pragma once

#include "Dialogs.h"
#include "ZelSrv.h"

#include <QString>

namespace CtcFnc {

// A failure of a certificate service: a critical box in the interactive mode (an empty error
// text), else the text handed back to the caller.
inline void InformaFalla(const QString &texto, const QString &titulo, QString &pMsg)
{
    if (ZelSrv::EsInteractivo(pMsg))
        Dialogs::message(texto, titulo, Dialogs::Icon::Critical);
    else
        pMsg = texto;
}

} // namespace CtcFnc
