#pragma once

#include "BatchFncVerif.h"

#include <QString>

// One item's pass through the run's checks: the step's error text, the failure flag and the
// values the steps hand on to each other.
namespace BatchFnc {

class PasosItem
{
public:
    PasosItem(VentanaValidacion &pVentana, Recordset &pItem, const Recordset &pNox,
              CAraCall &pAra)
        : m_ventana(pVentana), m_item(pItem), m_nox(pNox), m_ara(pAra)
    {
    }

    // The field checks, from the item number to the spreading of the declaration's amounts.
    void campos();
    // Insurance, freight, adjustments, inputs, currency, units, quantities, EAN code.
    void montos();
    // The item as a whole and its lists, sub-items, descriptions and value suffixes.
    void listas();

    bool fallo() const { return m_fallo; }

private:
    qint16 estado(const char *pColumna) const;
    CampoItem campo(const char *pColumna) { return CampoItem(m_item, QString::fromLatin1(pColumna)); }
    QString texto(const char *pColumna) const;
    Decimal decimal(const char *pColumna) const;
    QString &nuevoError()
    {
        m_err = QStringLiteral("0");
        return m_err;
    }
    // A refusal: the log row with the message of the error text's number.
    void registraNumerado(const QString &pOperac);
    // A refusal: the log row with the error text as its description.
    void registraDescrito(const QString &pOperac);
    void paso(const QString &pOperac, bool pOk)
    {
        if (!pOk)
            registraNumerado(pOperac);
    }
    void posicion();
    void prorrateo();

    VentanaValidacion &m_ventana;
    Recordset &m_item;
    const Recordset &m_nox;
    CAraCall &m_ara;
    QString m_err = QStringLiteral("0");
    bool m_fallo = false;
    // The item's unit price, from the spreading of the amounts or the declared quantity.
    Decimal m_precioUnitario;
};

} // namespace BatchFnc
