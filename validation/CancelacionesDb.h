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

// One drawback line of an item form's cancellation list, grouped by order and file number.
struct FilaGrp
{
    QString orden;
    QString expte;
    Decimal qdcnapu;
    Decimal qiim;
    Decimal qeti;
};

} // namespace CancelacionesDb
