#pragma once

#include "Value.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

// What the declaration summary reads: the header's states and the items' states. Values are
// bound; failures reach the caller.
namespace ResumenDb {

struct Cabecera
{
    QString iddt;
    QString ista;
    QDate oficia; // DDDTOFICIA; null when the header was never stored
    Value stusgg; // CDDTSTUSGG, CDDTSTUBUL, CDDTSTUDEV as stored (null included)
    Value stubul;
    Value studev;
};

// The DDT row of the external number; nothing when there is none.
std::optional<Cabecera> LeeCabecera(const QString &iddtext);

struct EstadoItem
{
    Value nartext;
    Value studev; // CARTSTUDEV
    Value eta;    // CARTETA
};

// The declaration's items in NARTEXT order.
QList<EstadoItem> LeeItems(const QString &iddt);

} // namespace ResumenDb
