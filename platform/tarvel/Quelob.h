#pragma once

#include "Decimal.h"

#include <QString>

#include <memory>
#include <vector>

// The tariff object library: the key/value lists and concept lists that carry every input and
// every result of the tariff and manual-settlement controls. Lists and their entries are shared
// by reference, as the callers rely on: an entry got from a list is the list's own (changing
// it changes the list), and a list got from a control is the one the control holds. Copia
// makes independent copies. Positions count from 0; a missing key or a position outside the
// list raises error 9, as a collection does.

class QuelobItem
{
public:
    QuelobItem() = default;
    QuelobItem(QString clave, QString valor, QString texto)
        : m_clave(std::move(clave)), m_valor(std::move(valor)), m_texto(std::move(texto))
    {
    }

    const QString &Clave() const { return m_clave; }
    void setClave(const QString &clave) { m_clave = clave; }
    const QString &Valor() const { return m_valor; }
    void setValor(const QString &valor) { m_valor = valor; }
    const QString &Texto() const { return m_texto; }
    void setTexto(const QString &texto) { m_texto = texto; }

private:
    QString m_clave;
    QString m_valor;
    QString m_texto;
};
using QuelobItemRef = std::shared_ptr<QuelobItem>;

class QuelobLista;
using QuelobListaRef = std::shared_ptr<QuelobLista>;

class QuelobLista
{
public:
    using Entries = std::vector<QuelobItemRef>;

    static QuelobListaRef nueva() { return std::make_shared<QuelobLista>(); }

    qint32 Cantidad() const { return qint32(m_items.size()); }
    // Appends the entry itself, not a copy.
    void AgregaItem(const QuelobItemRef &item);
    // Removes the first entry of the key, or the entry at the position.
    void Quita(const QString &clave);
    void Quita(qint32 indice);
    void setOpcion12(bool on) { m_opcion12 = on; }
    bool Opcion12() const { return m_opcion12; }
    void Limpia() { m_items.clear(); }
    void Agrega(const QString &clave, const QString &valor, const QString &texto);
    // A new list with new entries of the same texts.
    QuelobListaRef Copia() const;
    // Position of the first entry of the key; -1 when there is none.
    qint32 Existe(const QString &clave) const;
    // The first entry of the key; nothing when there is none.
    QuelobItemRef Item(const QString &clave) const;
    // Appends every entry of the other list (the entries themselves).
    void AgregaLista(const QuelobLista &otra);
    // The entry of the key or at the position, through the second argument.
    void ItemPorIndice(const QString &clave, QuelobItemRef &item) const;
    void ItemPorIndice(qint32 indice, QuelobItemRef &item) const;

    Entries::const_iterator begin() const { return m_items.begin(); }
    Entries::const_iterator end() const { return m_items.end(); }

private:
    Entries m_items;
    bool m_opcion12 = false;
};

class QuelobConcepto
{
public:
    const QString &Codigo() const { return m_codigo; }
    void setCodigo(const QString &codigo) { m_codigo = codigo; }
    const Decimal &Base() const { return m_base; }
    void setBase(const Decimal &base) { m_base = base; }
    const Decimal &MontoBoc() const { return m_montoBoc; }
    void setMontoBoc(const Decimal &monto) { m_montoBoc = monto; }
    const QString &MotivoGarantia() const { return m_motivo; }
    void setMotivoGarantia(const QString &motivo) { m_motivo = motivo; }
    const Decimal &Coeficiente() const { return m_coeficiente; }
    void setCoeficiente(const Decimal &coeficiente) { m_coeficiente = coeficiente; }
    const Decimal &Monto() const { return m_monto; }
    void setMonto(const Decimal &monto) { m_monto = monto; }
    const QString &Tipo() const { return m_tipo; }
    void setTipo(const QString &tipo) { m_tipo = tipo; }

private:
    QString m_codigo;
    Decimal m_base;
    Decimal m_montoBoc;
    QString m_motivo;
    Decimal m_coeficiente;
    Decimal m_monto;
    QString m_tipo;
};
using QuelobConceptoRef = std::shared_ptr<QuelobConcepto>;

class QuelobConceptos;
using QuelobConceptosRef = std::shared_ptr<QuelobConceptos>;

class QuelobConceptos
{
public:
    using Entries = std::vector<QuelobConceptoRef>;

    static QuelobConceptosRef nueva() { return std::make_shared<QuelobConceptos>(); }

    qint32 Cantidad() const { return qint32(m_items.size()); }
    void AgregaItem(const QuelobConceptoRef &concepto);
    void setOpcion12(bool on) { m_opcion12 = on; }
    bool Opcion12() const { return m_opcion12; }
    void Limpia() { m_items.clear(); }
    void Agrega(const QString &codigo, const Decimal &monto, const Decimal &base,
                const QString &tipo, const Decimal &coeficiente, const QString &motivo,
                const Decimal &montoBoc);
    // Sorts by code, then type, then guarantee motive; entries that tie keep their order.
    void Ordena();
    // The concepts of the code, type and motive, the entries themselves; an empty argument
    // matches any value.
    QuelobConceptosRef Busca(const QString &codigo, const QString &tipo,
                             const QString &motivo) const;
    QuelobConceptosRef Copia() const;
    // The first concept of the code, or the concept at the position.
    void ItemPorIndice(const QString &codigo, QuelobConceptoRef &concepto) const;
    void ItemPorIndice(qint32 indice, QuelobConceptoRef &concepto) const;

    Entries::const_iterator begin() const { return m_items.begin(); }
    Entries::const_iterator end() const { return m_items.end(); }

private:
    Entries m_items;
    bool m_opcion12 = false;
};
