#include "LeeArchivo.h"

#include "UtilFnc.h"

namespace LeeArchivo {

bool EsNumeroValido(const QString &text, const QString &mask)
{
    // The check lives in core/, where the weighting-factor check of cancellations uses it.
    return UtilFnc::esNumeroConMascara(text, mask);
}

} // namespace LeeArchivo
