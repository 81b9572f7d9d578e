#pragma once

#include <QString>

// A type-and-classification certificate of a product, as an item carries it.
class CCtc
{
public:
    QString ICTC; // certificate identifier; empty when the item has none
    qint16 Version = 0;
};
