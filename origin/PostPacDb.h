#pragma once

#include "Decimal.h"

#include <QList>
#include <QString>

class Recordset;

// The SQL of the post-shipment PAC/ROM certification: the lines of the permit being
// corrected, the marks that call for the remote check, the statistical quantities and the
// store of the lines.
namespace PostPacDb {

// The lines of the declaration's items (NARTEXT, CIDCM, CDCMNART, CDCMPAYPAC, CDCMUNTEST,
// QDCMUNTEST), in the order they were stored.
bool LeeLineas(const QString &pIddt, Recordset &pRs);

// The mark of the first active (VALOR 1) certification mark of the item whose NARTEXT is
// pItem; "" when it has none.
QString MarcaActiva(const QString &pIddt, const QString &pItem);

// NARTEXT and QARTUNTEST of the items, one record per stored line, in item order.
bool LeeCantidades(const QString &pIddt, Recordset &pRs);

struct Linea
{
    QString item; // NARTEXT, "0000" form
    QString destino, itemDestino, pais, unidad;
    Decimal cantidad;
};

// Rewrites the lines of the declaration's items from the list, in list order, in one
// transaction; lines of no item of the declaration stay. Raises on failure (nothing changed).
void GrabaLineas(const QString &pIddt, const QList<Linea> &pLineas);

} // namespace PostPacDb
