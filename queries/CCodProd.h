#pragma once

#include <QList>
#include <QString>
#include <QVariant>

#include <memory>
#include <optional>

// One named datum of a catalogued product ("MARCA", "CODIGOPUBLICADOR", "DESCRIPCION", ...).
struct MavritDato
{
    QString Nombre;
    QString Valor;
};

// A keyed list of named data, in the order they were added: the codes of a query (code, second
// value) or a product's data.
class MavritDatos
{
public:
    void Agrega(const QString &nombre, const QString &valor);
    void Limpia() { m_datos.clear(); }
    // The first datum of that name; nullptr when there is none.
    const MavritDato *Item(const QString &nombre) const;
    qint32 Cantidad() const { return qint32(m_datos.size()); }
    const QList<MavritDato> &Todos() const { return m_datos; }

private:
    QList<MavritDato> m_datos;
};

// A product of the catalogue: the five properties an item or sub-item must agree with when it
// declares the product's EAN code, its named data and its control code.
struct ProductoCatalogado
{
    QString Codigo;
    QString Naladisa;   // position of the regional nomenclature
    QString Posicion;   // tariff position
    QString PaisOrigen; // country of origin
    QString Sufijos;    // value suffixes, separated by "-"
    MavritDatos Datos;
    QString Crc; // the catalogue's control code of the product
};
using MavritProducto = ProductoCatalogado;

// The products of a catalogue reply, keyed by EAN code.
class MavritProductos
{
public:
    qint32 Cantidad() const { return qint32(m_productos.size()); }
    // Adds the product, or replaces the one of the same code.
    void AgregaItem(const MavritProducto &producto);
    void Quita(const QString &codigo);
    void Limpia() { m_productos.clear(); }
    // The product of that code; nullptr when the list has none.
    const MavritProducto *Item(const QString &codigo) const;
    // By position counted from 0, or by code; raises 9 ("Subíndice fuera del intervalo")
    // when there is no such product.
    const MavritProducto &ItemPorIndice(const QVariant &clave) const;
    const QList<MavritProducto> &Todos() const { return m_productos; }

private:
    QList<MavritProducto> m_productos;
};

// The catalogue asked by criteria, under a date (yyyy-mm-dd) and a declarant.
class MavritCatalogo
{
public:
    QString Fecha;
    QString Cuit;
    // The products that meet every criterion given (an empty one meets any): the code, the
    // brand and the publisher as they stand, words of the description. A refused or failed
    // request raises.
    MavritProductos Consulta(const QString &pCodigo, const QString &pMarca,
                             const QString &pPublicador, const QString &pDescripcion) const;
};

// The product catalogue as the item forms reach it: the EAN codes to ask for, the products of
// the last reply, and the date and declarant under which the central catalogue is asked.
class CCodProd
{
public:
    // The code list and the product list, created empty on first use; the same object is
    // handed out until it is replaced, so changes to it are the catalogue's own.
    MavritDatos &Codigos();
    void setCodigos(const MavritDatos &codigos);
    MavritProductos &Productos();
    void setProductos(const MavritProductos &productos);

    // Asks the catalogue for the products of Codigos and holds the reply as Productos. A reply
    // without products raises 72; after any failure no product list is held.
    bool GetCatalogData();

    // The catalogue's control code of the held products for pValor: that of the product whose
    // code pValor is, else (an empty value, as the item store passes) that of the first product
    // that has one; empty when no product has one.
    QString GetCrc(QString &pValor);

    // The named data of the held product pCodEan stored in ICT under the declaration, item and
    // sub-item, and its control code into pCrc; all rows or none. True with nothing written when
    // no product is held or none has that code. Rows ICT holds already for the item and
    // sub-item are kept.
    bool UpdateCatalogData(QString &pIddt, QString &pNart, QString &pISbt, QString &pCodEan,
                           QString &pCrc);

    // dd/mm/yyyy; the catalogue keeps it as yyyy-mm-dd. A text that is not a date fails and
    // leaves the catalogue without a date, and so does reading it while there is none.
    void setFecha(const QString &pFecha);
    QString Fecha() const;
    void setCUIT(const QString &pCUIT) { m_cuit = pCUIT; }
    QString CUIT() const { return m_cuit; }

private:
    std::optional<MavritDatos> m_codigos;
    std::optional<MavritProductos> m_productos;
    mutable QString m_fecha; // yyyy-mm-dd
    QString m_cuit;
};
