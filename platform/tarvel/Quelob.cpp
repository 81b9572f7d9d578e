/*
 * Implements the entry lists and concept lists passed around by the tariff code. Both hold shared
 * pointers in a vector: lookups scan from the front and hand out the stored entry itself, while
 * Copia clones every entry. Null entries are refused on the way in, which lets searches, sorting
 * and copying dereference without testing. Failed lookups by ItemPorIndice and removals throw
 * error 9, whereas Existe and Item report a missing key through their return value.
 */
#include "Quelob.h"

#include "ZelError.h"

#include <algorithm>

namespace {

// The caller passes its class and method name, which becomes the source of the error.
[[noreturn]] void outOfRange(const QString &where)
{
    throw ZelError(9, QStringLiteral("Subíndice fuera del intervalo"), where);
}

} // namespace

// Refusing null here protects Existe and Copia, which dereference every entry.
void QuelobLista::AgregaItem(const QuelobItemRef &item)
{
    if (!item)
        throw ZelError(91, QStringLiteral("Variable de objeto o bloque With no establecida"),
                       QStringLiteral("QuelobLista.AgregaItem"));
    m_items.push_back(item);
}

void QuelobLista::Quita(const QString &clave)
{
    const qint32 at = Existe(clave);
    if (at < 0)
        outOfRange(QStringLiteral("QuelobLista.Quita"));
    // Later entries move down one position, so positions obtained before are stale. The entry
    // itself lives on while someone else still holds it.
    m_items.erase(m_items.begin() + at);
}

void QuelobLista::Quita(qint32 indice)
{
    if (indice < 0 || indice >= Cantidad())
        outOfRange(QStringLiteral("QuelobLista.Quita"));
    m_items.erase(m_items.begin() + indice);
}

// Does not look for the key first: a repeated key adds a second entry, which lookups by key reach
// only once the first is removed.
void QuelobLista::Agrega(const QString &clave, const QString &valor, const QString &texto)
{
    m_items.push_back(std::make_shared<QuelobItem>(clave, valor, texto));
}

QuelobListaRef QuelobLista::Copia() const
{
    auto copy = nueva();
    // The flag belongs to the list, not to its entries, so it has to be carried over separately.
    copy->m_opcion12 = m_opcion12;
    copy->m_items.reserve(m_items.size());
    for (const QuelobItemRef &item : m_items)
        copy->m_items.push_back(std::make_shared<QuelobItem>(*item));
    return copy;
}

qint32 QuelobLista::Existe(const QString &clave) const
{
    // Exact and case-sensitive comparison, from the front; with keys A, B, B the key B gives 1.
    const auto it = std::find_if(m_items.begin(), m_items.end(),
                                 [&](const QuelobItemRef &item) { return item->Clave() == clave; });
    return it == m_items.end() ? -1 : qint32(it - m_items.begin());
}

QuelobItemRef QuelobLista::Item(const QString &clave) const
{
    const qint32 at = Existe(clave);
    return at < 0 ? nullptr : m_items[size_t(at)];
}

void QuelobLista::AgregaLista(const QuelobLista &otra)
{
    // A copy first, so that a list appended to itself doubles once.
    const Entries entries = otra.m_items;
    // A vector may not insert a range of its own elements, as growing can invalidate the
    // iterators; the separate copy avoids that. Only the references are copied, so both lists
    // share the entries.
    m_items.insert(m_items.end(), entries.begin(), entries.end());
}

void QuelobLista::ItemPorIndice(const QString &clave, QuelobItemRef &item) const
{
    // On a miss the error is thrown before item is assigned, so the caller's reference keeps its
    // old value.
    const qint32 at = Existe(clave);
    if (at < 0)
        outOfRange(QStringLiteral("QuelobLista.ItemPorIndice"));
    item = m_items[size_t(at)];
}

void QuelobLista::ItemPorIndice(qint32 indice, QuelobItemRef &item) const
{
    // The negative test must precede the cast to size_t, which would turn -1 into a huge position.
    if (indice < 0 || indice >= Cantidad())
        outOfRange(QStringLiteral("QuelobLista.ItemPorIndice"));
    item = m_items[size_t(indice)];
}

void QuelobConceptos::AgregaItem(const QuelobConceptoRef &concepto)
{
    if (!concepto)
        throw ZelError(91, QStringLiteral("Variable de objeto o bloque With no establecida"),
                       QStringLiteral("QuelobConceptos.AgregaItem"));
    m_items.push_back(concepto);
}

// The amount comes before the base, and both are Decimal, so swapped arguments would still
// compile.
void QuelobConceptos::Agrega(const QString &codigo, const Decimal &monto, const Decimal &base,
                             const QString &tipo, const Decimal &coeficiente,
                             const QString &motivo, const Decimal &montoBoc)
{
    auto concepto = std::make_shared<QuelobConcepto>();
    concepto->setCodigo(codigo);
    concepto->setMonto(monto);
    concepto->setBase(base);
    concepto->setTipo(tipo);
    concepto->setCoeficiente(coeficiente);
    concepto->setMotivoGarantia(motivo);
    concepto->setMontoBoc(montoBoc);
    m_items.push_back(std::move(concepto));
}

void QuelobConceptos::Ordena()
{
    // Codes compare as text, not as numbers: "10" sorts before "9". Only the order of the
    // references changes; the concepts stay the same objects.
    std::stable_sort(m_items.begin(), m_items.end(),
                     [](const QuelobConceptoRef &a, const QuelobConceptoRef &b) {
                         if (a->Codigo() != b->Codigo())
                             return a->Codigo() < b->Codigo();
                         if (a->Tipo() != b->Tipo())
                             return a->Tipo() < b->Tipo();
                         return a->MotivoGarantia() < b->MotivoGarantia();
                     });
}

QuelobConceptosRef QuelobConceptos::Busca(const QString &codigo, const QString &tipo,
                                          const QString &motivo) const
{
    // The result is a new list, empty rather than null when nothing fits, and its Opcion12 is the
    // default false, not this list's value.
    auto found = nueva();
    auto fits = [](const QString &wanted, const QString &value) {
        // An empty filter lets everything through, so three empty arguments return all the
        // concepts, and a concept whose own value is empty cannot be singled out.
        return wanted.isEmpty() || wanted == value;
    };
    for (const QuelobConceptoRef &c : m_items) {
        if (fits(codigo, c->Codigo()) && fits(tipo, c->Tipo()) &&
            fits(motivo, c->MotivoGarantia()))
            found->m_items.push_back(c);
    }
    return found;
}

QuelobConceptosRef QuelobConceptos::Copia() const
{
    auto copy = nueva();
    copy->m_opcion12 = m_opcion12;
    copy->m_items.reserve(m_items.size());
    // Cloning keeps later changes to an amount in the copy away from the original, unlike the
    // result of Busca.
    for (const QuelobConceptoRef &c : m_items)
        copy->m_items.push_back(std::make_shared<QuelobConcepto>(*c));
    return copy;
}

void QuelobConceptos::ItemPorIndice(const QString &codigo, QuelobConceptoRef &concepto) const
{
    // Several concepts may share a code with different types or motives; this gives the first in
    // the current order, which Ordena can change.
    const auto it =
        std::find_if(m_items.begin(), m_items.end(),
                     [&](const QuelobConceptoRef &c) { return c->Codigo() == codigo; });
    if (it == m_items.end())
        outOfRange(QStringLiteral("QuelobConceptos.ItemPorIndice"));
    concepto = *it;
}

void QuelobConceptos::ItemPorIndice(qint32 indice, QuelobConceptoRef &concepto) const
{
    // Valid positions run from 0 to Cantidad() - 1, so an empty list refuses every one.
    if (indice < 0 || indice >= Cantidad())
        outOfRange(QStringLiteral("QuelobConceptos.ItemPorIndice"));
    concepto = m_items[size_t(indice)];
}
