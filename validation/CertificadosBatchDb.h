#pragma once

#include "Decimal.h"

#include <QDate>
#include <QList>
#include <QString>

// The reads and writes of the run's checks of an item's certificate lines (CID) and locally
// bought inputs (AFI).
namespace CertificadosBatchDb {

struct LineaCid
{
    QString IETI;
    qint32 NIIMORDEN = 0;
};

struct InsumoAfi
{
    QString IAFIDOC;
    QString CAFICVEN;
    QString CAFIPARA;
    Decimal QAFICANC;
};

QList<LineaCid> LeeCid(const QString &pIddt, const QString &pNart);
QList<InsumoAfi> LeeAfi(const QString &pIddt, const QString &pNart);

// The accepted line's version, residue 0 and validity (pDesde to pHasta); False when the item
// has no such line.
bool ActualizaCid(const QString &pIddt, const QString &pNart, const QString &pIeti,
                  qint32 pNiimorden, qint32 pVersion, const QDate &pDesde, const QDate &pHasta);

} // namespace CertificadosBatchDb
