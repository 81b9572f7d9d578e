#pragma once

#include "Decimal.h"

#include <QList>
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
    Decimal Cantidad; // quantity the certificate covers
    // Its input lines, as the central system's check lists them.
    struct Insumo
    {
        qint32 Orden = 0;
        QString PosNCM;
        QString UniMed;
        Decimal Cantidad;
        double Merma = 0;   // waste percentage
        double Residuo = 0; // residue percentage
    };
    QList<Insumo> Insumos;

    // The first input line of the tariff position; nullptr when there is none.
    const Insumo *FindPosNcm(const QString &posicion) const
    {
        for (const Insumo &insumo : Insumos) {
            if (insumo.PosNCM == posicion)
                return &insumo;
        }
        return nullptr;
    }
};
