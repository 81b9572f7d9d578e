#pragma once

#include <QString>

// The type-and-classification certificate of an item, as far as the item form reads and
// clears it. The certificate subsystem fills it from the central system's check.
class CCtc
{
public:
    QString ICTC;   // certificate identifier
    QString PosNCM; // tariff position it certifies
    QString UniMed; // unit of measure
};
