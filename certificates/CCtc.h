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
        // Bounds for the item's declared quantity, and what the item's inputs and
        // cancellations use of the line.
        Decimal CantMin;
        Decimal CantMax;
        Decimal CantUtil;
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

    // Each input line's bounds for the declared quantity; its used quantity starts again at 0.
    // A certificate of quantity 0 raises the division error.
    void CalculoMinIns(const Decimal &cantidadDeclarada)
    {
        for (Insumo &insumo : Insumos) {
            insumo.CantMin = cantidadDeclarada * insumo.Cantidad / Cantidad;
            insumo.CantMax =
                insumo.CantMin + insumo.CantMin * Decimal::fromDouble(insumo.Merma) / Decimal(100);
            insumo.CantUtil = Decimal();
        }
    }

    // Adds to the used quantity of the first line of that order number; none, nothing.
    void SumaCantUtil(qint32 orden, const Decimal &cantidad)
    {
        for (Insumo &insumo : Insumos) {
            if (insumo.Orden == orden) {
                insumo.CantUtil += cantidad;
                return;
            }
        }
    }

    // False with the message number at the first line whose used quantity is 0 (159), under
    // its minimum (160) or over its maximum (161).
    bool VerifInsProd(int &numeroMensaje) const
    {
        for (const Insumo &insumo : Insumos) {
            if (insumo.CantUtil.isZero())
                numeroMensaje = 159;
            else if (insumo.CantUtil < insumo.CantMin)
                numeroMensaje = 160;
            else if (insumo.CantMax < insumo.CantUtil)
                numeroMensaje = 161;
            else
                continue;
            return false;
        }
        return true;
    }
};
