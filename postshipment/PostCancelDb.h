#pragma once

#include "Decimal.h"

#include <QList>
#include <QString>
#include <QStringList>

// The stores of the post-shipment item's lists: its cancellation lines with their drawback
// rows (DCN, DBK, TDB) and its locally bought inputs (AFI). Each replaces the item's rows in
// one transaction.
namespace PostCancelDb {

// The item the drawback rows describe: its declared unit, quantity and position.
struct ItemDbk
{
    QString unidad;
    Decimal cantidad;
    QString posicion;
};

// Replaces the item's DCN, DBK and TDB rows by one DCN row per line (the list's columns as
// texts, 0 to 20) and, on a drawback line (column 10 the yes code), its DBK and TDB rows.
// Lines that are not drawback lines carry the certificate (pIctc, pVersion) when pIctc is not
// empty. False with everything rolled back when a deletion or a drawback row fails; any
// other failure is rolled back and raised.
bool GrabaCancelaciones(const QString &pIddt, const QString &pNart,
                        const QList<QStringList> &pLineas, const QString &pIctc, qint16 pVersion,
                        const ItemDbk &pItem);

// Replaces the item's AFI rows by the lines (columns 0 to 3: invoice, seller, position,
// quantity). A failure is rolled back and raised.
void GrabaInsumosPlaza(const QString &pIddt, const QString &pNart, const QList<QStringList> &pLineas);

// The item's SRG row of an advantage (NOCANCDIT) exists.
bool TieneVentaja(const QString &pIddt, const QString &pNart, const QString &pVentaja);

} // namespace PostCancelDb
