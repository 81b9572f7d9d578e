/*
 * Keeps fields and keys in two parallel lists, where the same position belongs to the same field,
 * so every change must touch both. Lookups by key or index turn into a 0-based position first, and
 * raise before anything is altered.
 */
#include "CColImp.h"

#include "ZelError.h"

namespace {

// The numbers and texts of the collection errors the loaders' callers know.
constexpr int InvalidArgument = 5;
constexpr int KeyInUse = 457;

ZelError invalidArgument()
{
    return ZelError(InvalidArgument, QStringLiteral("Invalid procedure call or argument"),
                    QStringLiteral("CColImp"));
}

} // namespace

std::shared_ptr<CImp> CColImp::Add(const QString &Nombre, const QString &Valor,
                                   const QString &Posicion, const QString &Key)
{
    // Only a non-empty key is checked, so many fields can go without one.
    if (!Key.isEmpty() && indexOf(Key) >= 0)
        throw ZelError(KeyInUse,
                       QStringLiteral("This key is already associated with an element of this "
                                      "collection"),
                       QStringLiteral("CColImp"));
    auto field = std::make_shared<CImp>();
    field->setNombre(Nombre);
    field->setValor(Valor);
    field->setPosicion(Posicion);
    m_items.append(field);
    m_keys.append(Key);
    return field;
}

void CColImp::Clear()
{
    m_items.clear();
    m_keys.clear();
}

std::shared_ptr<CImp> CColImp::Item(qint32 index) const
{
    // The caller shares the field itself, so changing its text changes what the collection prints.
    return m_items.at(checkedIndex(index));
}

std::shared_ptr<CImp> CColImp::Item(const QString &key) const
{
    const qsizetype i = indexOf(key);
    if (i < 0)
        throw invalidArgument();
    return m_items.at(i);
}

void CColImp::Remove(qint32 index)
{
    const qsizetype i = checkedIndex(index);
    m_items.removeAt(i);
    m_keys.removeAt(i);
}

void CColImp::Remove(const QString &key)
{
    const qsizetype i = indexOf(key);
    if (i < 0)
        throw invalidArgument();
    m_items.removeAt(i);
    m_keys.removeAt(i);
}

qsizetype CColImp::indexOf(const QString &key) const
{
    // Without this an empty key would match the first field stored without one.
    if (key.isEmpty())
        return -1;
    for (qsizetype i = 0; i < m_keys.size(); ++i)
        if (m_keys.at(i).compare(key, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

qsizetype CColImp::checkedIndex(qint32 index) const
{
    // With three fields, 1 to 3 pass and 3 becomes position 2, while 0 and 4 raise; an empty
    // collection refuses every index.
    if (index < 1 || index > m_items.size())
        throw invalidArgument();
    return index - 1;
}
