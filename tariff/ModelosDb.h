#pragma once

#include <QString>
#include <QVector>

// The SQL of the liquidation of models.
namespace ModelosDb {

// One relation row of KSCA; texts as stored ("" for Null).
struct RelacionModelo
{
    QString toc1;
    QString toc2;
    QString dif;
    bool difNula = false;
    QString rel;
    QString hal;
    QString marca;
};

// The relations of the model valid at the date (dd/mm/yyyy): begun on or before it, ending
// after it; in a fixed order (types, then relation) so that both databases give the same
// first row.
QVector<RelacionModelo> LeeRelaciones(const QString &pCodModelo, QString &pFecha);

} // namespace ModelosDb
