#pragma once

#include "Decimal.h"

#include <QList>
#include <QString>

// The reads and writes of the run's check of an item's stored cancellation lines.
namespace ValidaCancelacionesDb {

// One stored cancellation line (DCN) of the open declaration's item.
struct LineaDcn
{
    QString IDCNAPU;
    QString NDCNARTAPU;
    QString NDCNSBTAPU;
    QString IDCNESPNCE;
    Decimal QDCNAPU;
    QString CDCNEXPAPU;
    QString NDCNORDEN;
    QString CDCNRESOL;
};

// The item's lines, ordered by cancelled declaration, item and sub-item.
QList<LineaDcn> LeeLineas(const QString &pIddt, const QString &pNart);

// The line of that cancelled declaration, item and sub-item; False when the item has none.
bool LeeLinea(const QString &pIddt, const QString &pNart, const QString &pIddApu,
              const QString &pNartApu, const QString &pIsbtApu, LineaDcn &pLinea);

// The line's state and its date (dd/mm/yyyy).
void Sella(const QString &pIddt, const QString &pNart, const LineaDcn &pLinea,
           const QString &pEstado, const QString &pFecha);

// True when the item's advantages (SRG) hold NOCANCDIT.
bool TieneNoCancDit(const QString &pIddt, const QString &pNart);

// Removes the drawback rows (DBK and TDB) of one cancelled line of the item; False when a
// statement failed.
bool BorraDrawBack(const QString &pIddt, const QString &pNart, const QString &pIddApu,
                   qint16 pNartApu, qint16 pIsbtApu);

} // namespace ValidaCancelacionesDb
