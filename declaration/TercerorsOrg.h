#pragma once

#include <QString>

// Intervening organisms of other agencies (table ORG).
namespace TercerorsOrg {

// True when ORG holds the organism code; its name goes to `name` (emptied otherwise).
bool ValidaOrganismo(const QString &organism, QString &name);

} // namespace TercerorsOrg
