#pragma once

#include <QString>

// Intervening organisms of other agencies (table ORG).
namespace TercerorsOrg {

// True when ORG holds the organism code, whatever its dates; its name goes to `name`, which an
// unknown code leaves as it was.
bool ValidaOrganismo(const QString &organism, QString &name);

} // namespace TercerorsOrg
