#pragma once

#include "FuzzSupport.h"
#include "MensajeSrv.h"

// A reply grid straight from the input, rows split at new lines and cells at tabs, so that the
// fuzzer works on the cells the readers convert rather than on the reply's JSON. At most 300
// rows of 120 cells, which every reply layout fits, so that one input stays quick.
namespace Fuzz {

inline MensajeSrv grilla(const uint8_t *data, size_t size)
{
    MensajeSrv grid;
    const QString texto = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const QStringList filas = texto.split(u'\n');
    for (int f = 0; f < filas.size() && f < 300; ++f) {
        const QStringList celdas = filas[f].split(u'\t');
        for (int c = 0; c < celdas.size() && c < 120; ++c)
            grid.PoneCelda(f, c, celdas[c]);
    }
    return grid;
}

} // namespace Fuzz
