#pragma once

#include "Decimal.h"
#include "Quelob.h"

#include <QString>

#include <optional>

// The marks and rules of one tariff calculation: stored in MRK and RGD for an item (or for the
// declaration, item "0000"), loaded back when the item is opened, and checked against the
// Mercosur rule that no item of the open declaration certifies both PAC and ROM. The lists are
// shared by reference: a get gives the object's own list, creating an empty one when it holds
// none.
class CMarcarDesp
{
public:
    // Adds one MRK row per mark (value Null for "*" or empty, else the number read with a
    // point or a comma) and returns ControlarMarcas. Rows are only added: the caller deletes
    // the earlier ones. Failures raise with the source "CMarcarDesp:ActualizaMarcas[iddt,nart]".
    bool ActualizaMarcas(const QString &pIddt, const QString &pNart);
    // False, after the message and with the item put back to not validated, when an item of
    // the open declaration sums more than 1 over its Mercosur marks (PTR MRCMER).
    bool ControlarMarcas();
    // Adds one RGD row per rule (AZAR Null for "*" or empty).
    bool ActualizaReglas(const QString &pIddt, const QString &pNart);
    // Replace the list by the stored rows; without rows the list stays as it was.
    bool LoadMarcas(const QString &pIddt, const QString &pNart);
    bool LoadReglas(const QString &pIddt, const QString &pNart);
    // Replaces Marcas by one mark per code of the declaration's item marks, valued by the
    // statistic that MDES sets for the code at pFecha. False, with Constantes::gMarcasOk False,
    // when a code has no transformation valid at the date. Without item marks: True and the
    // list untouched.
    bool TransfMarcas(const QString &pIddt, const QString &pFecha);

    const QuelobListaRef &Marcas();
    void setMarcas(QuelobListaRef lista) { m_marcas = std::move(lista); }
    const QuelobListaRef &Reglas();
    void setReglas(QuelobListaRef lista) { m_reglas = std::move(lista); }

private:
    bool TransformarMarca(const QString &pCodigo, int pIndice, const QString &pIddt,
                          const QString &pFecha);
    // Each statistic over the item marks (item number not "0000") of one code: a decimal
    // number, or the empty value when there is none.
    std::optional<Decimal> Suma(const QString &pIddt, const QString &pCodigo);
    std::optional<Decimal> Minimo(const QString &pIddt, const QString &pCodigo);
    std::optional<Decimal> Maximo(const QString &pIddt, const QString &pCodigo);
    std::optional<Decimal> Promedio(const QString &pIddt, const QString &pCodigo);
    std::optional<Decimal> ModA(const QString &pIddt, const QString &pCodigo);
    std::optional<Decimal> DesvStd(const QString &pIddt, const QString &pCodigo);
    std::optional<Decimal> Varianza(const QString &pIddt, const QString &pCodigo);
    std::optional<Decimal> Mediana(const QString &pIddt, const QString &pCodigo);
    qint32 Cantidad(const QString &pIddt, const QString &pCodigo);

    QuelobListaRef m_marcas;
    QuelobListaRef m_reglas;
};
