#pragma once

#include "Decimal.h"

#include <QString>

#include <deque>

// One agency's tally of the quantities an item cancels.
class CIto
{
public:
    QString Ista;
    Decimal Cantidad;
};

// The tallies per agency code of one check of an item, in the order the agencies were first
// seen.
class CItos
{
public:
    // Adds the quantity to the agency's tally, creating it when new; the same tally for every
    // call with the same code.
    CIto &Update(const QString &pIto, const Decimal &pCant)
    {
        if (CIto *ito = Find(pIto)) {
            ito->Cantidad += pCant;
            return *ito;
        }
        m_itos.push_back(CIto{pIto, pCant});
        return m_itos.back();
    }

    int Count() const { return int(m_itos.size()); }

    // Exact, case-sensitive code.
    CIto *Find(const QString &pIsta)
    {
        for (CIto &ito : m_itos) {
            if (ito.Ista == pIsta)
                return &ito;
        }
        return nullptr;
    }

    // True when there is no tally or every tally equals the declared quantity exactly.
    bool VerifCantidad(const Decimal &pCantArt) const
    {
        for (const CIto &ito : m_itos) {
            if (!(ito.Cantidad == pCantArt))
                return false;
        }
        return true;
    }

private:
    std::deque<CIto> m_itos;
};
