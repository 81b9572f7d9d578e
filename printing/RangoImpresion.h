#pragma once

#include "ImpCorrida.h"

#include <QString>

// What the layouts read of the print dialog when they are created: the first and last sheet
// of the range as typed, the last sheet of the sheet-1 family, the copy being printed and
// the print run whose image they print. Set before each copy's layout is created.
struct RangoImpresion
{
    QString adcDesde;
    QString adcHasta;
    int caratulaHasta = 0;
    int copia = 1;
    ImpCorrida corrida;

    QString GetCaratulaHasta() const { return QString::number(caratulaHasta); }
    QString GetNumeroCopias() const { return QString::number(copia); }
};
