/*
 * Keeps one running quantity per agency code, in a deque searched from the front. Update adds to a
 * tally or creates it through Add, and VerifCantidad then compares the totals with the declared
 * quantity. Item and Remove share one lookup, which raises instead of returning nothing.
 */
#include "CItos.h"

#include "ZelError.h"

CIto &CItos::Update(const QString &pIto, const Decimal &pCant)
{
    if (CIto *ito = Find(pIto)) {
        ito->Cantidad += pCant;
        return *ito;
    }
    return Add(pIto, pCant);
}

CIto &CItos::Add(const QString &pIto, const Decimal &pCant)
{
    if (Find(pIto))
        throw ZelError(457, QStringLiteral("Esta clave ya está asociada a un elemento de esta "
                                           "colección."),
                       QStringLiteral("CItos.Add"));
    // Appending to a deque keeps references to its elements valid, so a CIto returned earlier
    // survives later additions. Remove can invalidate it.
    m_itos.push_back(CIto{pIto, pCant});
    return m_itos.back();
}

std::deque<CIto>::iterator CItos::busca(const Clave &pClave)
{
    if (const int *posicion = std::get_if<int>(&pClave)) {
        // Positions count from 1: 3 is index 2, and 0 or Count() + 1 falls through to the error.
        if (*posicion >= 1 && *posicion <= Count())
            return m_itos.begin() + (*posicion - 1);
    } else {
        const QString &codigo = std::get<QString>(pClave);
        for (auto it = m_itos.begin(); it != m_itos.end(); ++it) {
            if (it->Ista == codigo)
                return it;
        }
    }
    throw ZelError(5, QStringLiteral("Llamada a procedimiento o argumento no válido."),
                   QStringLiteral("CItos"));
}

CIto &CItos::Item(const Clave &pClave)
{
    return *busca(pClave);
}

void CItos::Remove(const Clave &pClave)
{
    m_itos.erase(busca(pClave));
}

void CItos::Clear()
{
    while (!m_itos.empty())
        m_itos.pop_front();
}

CIto *CItos::Find(const QString &pIsta)
{
    for (CIto &ito : m_itos) {
        if (ito.Ista == pIsta)
            return &ito;
    }
    return nullptr;
}

bool CItos::VerifCantidad(const Decimal &pCantArt) const
{
    for (const CIto &ito : m_itos) {
        if (!(ito.Cantidad == pCantArt))
            return false;
    }
    return true;
}
