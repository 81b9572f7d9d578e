#pragma once

#include <QString>

// A type-and-classification certificate of a product, as an item carries it. The certificate
// subsystem fills it from the central system's check.
class CCtc
{
public:
    QString ICTC;   // certificate identifier; empty when the item has none
    qint16 Version = 0;
    QString PosNCM; // tariff position it certifies
    QString UniMed; // unit of measure
};
