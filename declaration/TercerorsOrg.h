#pragma once

#include <QString>

// Intervening organisms of other agencies (table ORG) and the label codes of a subregime
// (table RSR).
namespace TercerorsOrg {

// True when ORG holds the organism code, whatever its dates; its name goes to `name`, which an
// unknown code leaves as it was.
bool ValidaOrganismo(const QString &organism, QString &name);

// True when the code is a label of the subregime valid at the date (dd/mm/yyyy or empty for
// the operation date); description then receives the label's description, else "". Errors
// gain " - TercerorsOrg.ValidaRotulo".
bool ValidaRotulo(const QString &subregime, const QString &date, const QString &code,
                  QString &description);

} // namespace TercerorsOrg
