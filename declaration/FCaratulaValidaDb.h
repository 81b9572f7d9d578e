#pragma once

#include "Value.h"

#include <QList>
#include <QString>

// The help-list queries of the header's fields that the catalogue lists do not cover: each
// a query (description column first, then the code) with the values it binds.
namespace FCaratulaValidaDb {

struct ConsultaLista
{
    QString sql;
    QList<Value> params;
};

// The customs offices valid at the operation date, by name.
ConsultaLista ListaAduanas();
// The motives of one import/export kind valid at the operation date.
ConsultaLista ListaMotivos(const QString &impExp);
// The header's complementary-information codes (level "G") valid at the operation date, by
// description.
ConsultaLista ListaComplementarios();
// Every intervening organism.
ConsultaLista ListaOrganismos();

} // namespace FCaratulaValidaDb
