#pragma once

#include <QList>
#include <QString>

#include <memory>

// One printed field: the text to print and the numbered place on its sheet.
class CImp
{
public:
    const QString &Posicion() const { return m_posicion; }
    void setPosicion(const QString &posicion) { m_posicion = posicion; }
    const QString &Valor() const { return m_valor; }
    void setValor(const QString &valor) { m_valor = valor; }
    // A label for whoever reads the list; nothing looks it up.
    const QString &Nombre() const { return m_nombre; }
    void setNombre(const QString &nombre) { m_nombre = nombre; }

private:
    QString m_posicion;
    QString m_valor;
    QString m_nombre;
};

// The printed fields of one sheet in the order the loaders appended them. Nothing is checked
// or changed on the way in: repeated positions and blank texts are the storer's business.
// Indexes are 1-based, keys are optional and compared without regard to case.
class CColImp
{
public:
    using Items = QList<std::shared_ptr<CImp>>;

    // Raises error 457 when the key is not empty and another field carries it already.
    std::shared_ptr<CImp> Add(const QString &Nombre, const QString &Valor, const QString &Posicion,
                              const QString &Key = QString());
    void Clear();
    // Raise error 5 for an index outside 1..Count or a key no field carries.
    std::shared_ptr<CImp> Item(qint32 index) const;
    std::shared_ptr<CImp> Item(const QString &key) const;
    void Remove(qint32 index);
    void Remove(const QString &key);

    const Items &ColItems() const { return m_items; }
    qint32 Count() const { return qint32(m_items.size()); }

    // Walking the collection itself, in the order of appending.
    Items::const_iterator begin() const { return m_items.cbegin(); }
    Items::const_iterator end() const { return m_items.cend(); }

private:
    qsizetype indexOf(const QString &key) const;
    qsizetype checkedIndex(qint32 index) const;

    Items m_items;
    QList<QString> m_keys; // beside m_items; empty for a field without a key
};
