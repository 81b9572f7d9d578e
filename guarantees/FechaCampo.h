#pragma once

#include "CDataBase.h"
#include "Entrel.h"
#include "Globals.h"

#include <QDate>

// The dates of the query windows' date fields and of the operation date.
namespace FechaCampo {

inline QDate de(const Entrel *campo)
{
    return QDate::fromString(campo->text(), QStringLiteral("dd/MM/yyyy"));
}

inline QDate operacion()
{
    return QDate::fromString(Inicio::baseDeDatos().OperDate(), QStringLiteral("dd/MM/yyyy"));
}

} // namespace FechaCampo
