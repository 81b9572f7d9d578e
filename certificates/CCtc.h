#pragma once

#include "Decimal.h"

#include <QList>
#include <QString>

#include <memory>

// One input line of a type-and-classification certificate: what the certified product
// consumes of one input, and what the item under test uses of it.
class CInsumo
{
public:
    qint16 Orden = 0;
    QString PosNCM;
    QString UnidadMed;
    Decimal Cantidad; // consumed by the certificate's product quantity
    double Merma = 0; // waste percentage
    double Resid = 0; // residue and/or scrap percentage
    Decimal CantUtil; // used by the item under test

    // Bounds of the used quantity for the item's declared quantity; the three computed ones
    // follow Merma and Resid as they stand at each read.
    Decimal CantMin() const { return m_cantMin; }
    Decimal CantMax() const;
    Decimal CantMaxResId() const;
    Decimal CantMinResId() const;

    // CantMin = Cantidad x declared quantity / certificate quantity, unrounded. A certificate
    // quantity of 0 raises the division error and leaves CantMin as it was.
    void CalculaCantMin(const Decimal &pQDec, const Decimal &pQCtc);

private:
    Decimal m_cantMin;
};

// A certificate's input lines in insertion order, each also reachable by its order number as
// text ("7"). Lines are shared: a caller that changes one it was handed changes the line held.
class CInsumos
{
public:
    // Fails with error 457 when the order number is held already; nothing is added then.
    std::shared_ptr<CInsumo> Add(qint16 pOrden, const QString &pPosNcm, const QString &pCodUni,
                                 const Decimal &pCant, double pMerma, double pResid);
    // By position from 1, or by key; error 5 when there is no such line.
    std::shared_ptr<CInsumo> Item(qint32 pPosicion) const;
    std::shared_ptr<CInsumo> Item(const QString &pClave) const;
    qint32 Count() const { return qint32(m_lineas.size()); }
    void Remove(qint32 pPosicion);
    void Remove(const QString &pClave);
    void Clear();

    // The first line, in collection order, of exactly that position (case and blanks count).
    std::shared_ptr<CInsumo> FindPosNcm(const QString &pPosNcm) const;
    std::shared_ptr<CInsumo> FindOrden(qint16 pOrden) const;
    // Adds to the used quantity of that order number's line; none, nothing.
    void SumaCantUtil(qint16 pOrden, const Decimal &pCant);

    QList<std::shared_ptr<CInsumo>>::const_iterator begin() const { return m_lineas.cbegin(); }
    QList<std::shared_ptr<CInsumo>>::const_iterator end() const { return m_lineas.cend(); }

private:
    qint32 posicionDeClave(const QString &pClave) const;

    QList<std::shared_ptr<CInsumo>> m_lineas;
};

// A type-and-classification certificate of a final product with its input lines. The
// validation service fills it; an item's cancellation lines may give it the identifier and
// version alone.
class CCtc
{
public:
    QString ICTC;
    qint16 Version = 0;
    QString PosNCM;
    QString UniMed;
    Decimal Cantidad; // product quantity in sale units the input quantities refer to

    // A certificate without lines gets an empty collection on first read and keeps it.
    CInsumos &Insumos();
    const CInsumos &Insumos() const;
    void SetInsumos(std::shared_ptr<CInsumos> pInsumos) { m_insumos = std::move(pInsumos); }

    // Every line's minimum for the item's declared quantity; used quantities back to 0. A
    // certificate quantity of 0 raises the division error at the first line, none changed.
    void CalculoMinIns(const Decimal &pQDec);

    // False with the message number of the first line (by position) whose used quantity is 0
    // (159), under its minimum (160) or over its maximum (161); pErrNro is left alone on True.
    bool VerifInsProd(qint32 &pErrNro) const;
    // The same against the residue bounds: 159, 163, 164.
    bool VerifResProd(qint32 &pErrNro) const;

private:
    mutable std::shared_ptr<CInsumos> m_insumos;
};
