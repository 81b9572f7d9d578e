#pragma once

#include "Decimal.h"

#include <QString>

#include <deque>
#include <variant>

// One agency's tally of the quantities an item cancels.
class CIto
{
public:
    QString Ista;
    Decimal Cantidad;
};

// The tallies per agency code of one check of an item, in the order the agencies were first
// seen; at most one per code.
class CItos
{
public:
    // A position from 1 or an agency code, as Item and Remove take it.
    using Clave = std::variant<int, QString>;
    using const_iterator = std::deque<CIto>::const_iterator;

    // Adds the quantity to the agency's tally, creating it when new; the same tally for every
    // call with the same code.
    CIto &Update(const QString &pIto, const Decimal &pCant);
    // A new tally; a code already present raises (457).
    CIto &Add(const QString &pIto, const Decimal &pCant);
    // Raises (5) when there is no such entry.
    CIto &Item(const Clave &pClave);
    void Remove(const Clave &pClave);
    int Count() const { return int(m_itos.size()); }
    void Clear();
    // Exact, case-sensitive code; nullptr when none.
    CIto *Find(const QString &pIsta);
    // True when there is no tally or every tally equals the declared quantity exactly.
    bool VerifCantidad(const Decimal &pCantArt) const;

    // The tallies in collection order.
    const_iterator begin() const { return m_itos.begin(); }
    const_iterator end() const { return m_itos.end(); }

private:
    std::deque<CIto>::iterator busca(const Clave &pClave);

    std::deque<CIto> m_itos;
};
