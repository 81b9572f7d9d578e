#pragma once

#include "Decimal.h"

#include <QList>
#include <QString>

// The reads and writes of the checks of an item's cancellation lines.
namespace CancelacionesDb {

// CSTRCANDDT of the STR row of the subregime and item type valid at the operation date; False
// when there is no such row.
bool LeeCanDdt(const QString &pSubregimen, const QString &pTipoItem, QString &pCanDdt);

// IDAL of the declaration whose external number is pIddtext; "" for a Null, False without
// a row.
bool LeeIdalDeDestinacion(const QString &pIddtext, QString &pIdal);

// One drawback line in work table GRP.
struct FilaGrp
{
    QString orden;
    QString expte;
    Decimal qdcnapu;
    Decimal qiim;
    Decimal qeti;
};

// Empties GRP; a failure is not reported (the table is emptied again before every use).
void VaciaGrp();
void AgregaGrp(const FilaGrp &pFila);
// The rows of GRP by order number and file number.
QList<FilaGrp> LeeGrp();

} // namespace CancelacionesDb
