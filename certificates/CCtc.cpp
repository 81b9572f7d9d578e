/*
 * Keeps a certificate's input lines and tests whether the quantities used of each input fit the
 * quantity declared. CalculoMinIns comes first, setting each line's minimum and clearing its used
 * quantity; SumaCantUtil then adds up the use, and VerifInsProd or VerifResProd compares the
 * totals with bounds derived from that minimum. In another order the checks would read old or zero
 * figures. Item and Remove raise an error when a line is missing, whereas the Find methods return
 * null and SumaCantUtil does nothing.
 */
#include "CCtc.h"

#include "ZelError.h"

namespace {

ZelError sinElemento()
{
    return ZelError(5, QStringLiteral("Llamada a procedimiento o argumento no válido"),
                    QStringLiteral("Zel"));
}

QString claveDeOrden(qint16 orden)
{
    // Plain digits without padding, so the key "7" finds order 7 and "07" finds nothing.
    return QString::number(orden);
}

// Zero is tested before the bounds, so an unused line gives 159 even if its minimum is 0 as well.
// Both bounds are inclusive, and a certificate without lines passes.
bool verifica(const CInsumos &insumos, qint32 &pErrNro, bool residuos)
{
    for (const std::shared_ptr<CInsumo> &insumo : insumos) {
        const Decimal minimo = residuos ? insumo->CantMinResId() : insumo->CantMin();
        const Decimal maximo = residuos ? insumo->CantMaxResId() : insumo->CantMax();
        qint32 numero = 0;
        if (insumo->CantUtil.isZero())
            numero = 159;
        else if (insumo->CantUtil < minimo)
            numero = residuos ? 163 : 160;
        else if (insumo->CantUtil > maximo)
            numero = residuos ? 164 : 161;
        if (numero != 0) {
            pErrNro = numero;
            return false;
        }
    }
    return true;
}

} // namespace

// The waste percentage is added on top of the minimum: with a minimum of 200 and Merma 5 the
// result is 210.
Decimal CInsumo::CantMax() const
{
    return m_cantMin + m_cantMin * Decimal::fromDouble(Merma) / Decimal(100);
}

// The percentage applies to the maximum with waste included: 210 with Resid 10 gives 21.
Decimal CInsumo::CantMaxResId() const
{
    return CantMax() * Decimal::fromDouble(Resid) / Decimal(100);
}

// Waste plays no part in the lower bound: a minimum of 200 with Resid 10 gives 20.
Decimal CInsumo::CantMinResId() const
{
    return m_cantMin * Decimal::fromDouble(Resid) / Decimal(100);
}

// An input of 50 per 100 certified units, with 300 declared, gives 50 * 300 / 100 = 150. Dividing
// last keeps a rounded quotient from being multiplied up.
void CInsumo::CalculaCantMin(const Decimal &pQDec, const Decimal &pQCtc)
{
    m_cantMin = Cantidad * pQDec / pQCtc;
}

std::shared_ptr<CInsumo> CInsumos::Add(qint16 pOrden, const QString &pPosNcm,
                                       const QString &pCodUni, const Decimal &pCant,
                                       double pMerma, double pResid)
{
    // Only the order number must be unique; several lines may share the same position.
    if (posicionDeClave(claveDeOrden(pOrden)) != 0)
        throw ZelError(457,
                       QStringLiteral("Esta clave ya está asociada a un elemento de esta colección"),
                       QStringLiteral("Zel"));
    auto insumo = std::make_shared<CInsumo>();
    insumo->Orden = pOrden;
    insumo->PosNCM = pPosNcm;
    insumo->UnidadMed = pCodUni;
    insumo->Cantidad = pCant;
    insumo->Merma = pMerma;
    insumo->Resid = pResid;
    m_lineas.append(insumo);
    return insumo;
}

// Counts from 1 so that 0 can mean not found, which is why callers subtract 1 before indexing. The
// key is compared with each line's present Orden, so changing that field changes the key.
qint32 CInsumos::posicionDeClave(const QString &pClave) const
{
    for (qint32 i = 0; i < m_lineas.size(); ++i) {
        if (claveDeOrden(m_lineas[i]->Orden) == pClave)
            return i + 1;
    }
    return 0;
}

std::shared_ptr<CInsumo> CInsumos::Item(qint32 pPosicion) const
{
    if (pPosicion < 1 || pPosicion > m_lineas.size())
        throw sinElemento();
    return m_lineas[pPosicion - 1];
}

std::shared_ptr<CInsumo> CInsumos::Item(const QString &pClave) const
{
    const qint32 posicion = posicionDeClave(pClave);
    if (posicion == 0)
        throw sinElemento();
    return m_lineas[posicion - 1];
}

void CInsumos::Remove(qint32 pPosicion)
{
    if (pPosicion < 1 || pPosicion > m_lineas.size())
        throw sinElemento();
    // Later lines move down one position but keep their keys. A caller still holding the removed
    // line keeps it alive.
    m_lineas.removeAt(pPosicion - 1);
}

void CInsumos::Remove(const QString &pClave)
{
    const qint32 posicion = posicionDeClave(pClave);
    if (posicion == 0)
        throw sinElemento();
    m_lineas.removeAt(posicion - 1);
}

void CInsumos::Clear()
{
    m_lineas.clear();
}

std::shared_ptr<CInsumo> CInsumos::FindPosNcm(const QString &pPosNcm) const
{
    // The return type is spelled out because the lambda returns both a shared_ptr and nullptr,
    // which could not be deduced as one type.
    return trapped(QStringLiteral("CInsumos.FindPosNcm"), [&]() -> std::shared_ptr<CInsumo> {
        for (const std::shared_ptr<CInsumo> &insumo : m_lineas) {
            if (insumo->PosNCM == pPosNcm)
                return insumo;
        }
        return nullptr;
    });
}

std::shared_ptr<CInsumo> CInsumos::FindOrden(qint16 pOrden) const
{
    return trapped(QStringLiteral("CInsumos.FindOrden"), [&]() -> std::shared_ptr<CInsumo> {
        for (const std::shared_ptr<CInsumo> &insumo : m_lineas) {
            if (insumo->Orden == pOrden)
                return insumo;
        }
        return nullptr;
    });
}

void CInsumos::SumaCantUtil(qint16 pOrden, const Decimal &pCant)
{
    trapped(QStringLiteral("CInsumos.SumaCantUtil"), [&] {
        for (const std::shared_ptr<CInsumo> &insumo : m_lineas) {
            if (insumo->Orden == pOrden) {
                insumo->CantUtil += pCant;
                // Leaves the lambda after the first match, so a quantity is never added to two
                // lines.
                return;
            }
        }
    });
}

CInsumos &CCtc::Insumos()
{
    if (!m_insumos)
        m_insumos = std::make_shared<CInsumos>();
    return *m_insumos;
}

// Creating the collection in a const read is possible because m_insumos is mutable. Copies of a
// CCtc made after that point share one collection, used quantities included.
const CInsumos &CCtc::Insumos() const
{
    if (!m_insumos)
        m_insumos = std::make_shared<CInsumos>();
    return *m_insumos;
}

void CCtc::CalculoMinIns(const Decimal &pQDec)
{
    CInsumos &insumos = Insumos();
    // The division error of a zero certificate quantity comes before any line changes.
    if (insumos.Count() > 0 && Cantidad.isZero())
        insumos.Item(1)->CalculaCantMin(pQDec, Cantidad);
    for (const std::shared_ptr<CInsumo> &insumo : insumos) {
        insumo->CalculaCantMin(pQDec, Cantidad);
        insumo->CantUtil = Decimal();
    }
}

bool CCtc::VerifInsProd(qint32 &pErrNro) const
{
    return verifica(Insumos(), pErrNro, false);
}

bool CCtc::VerifResProd(qint32 &pErrNro) const
{
    return verifica(Insumos(), pErrNro, true);
}
