#pragma once

#include <QString>

// Label codes of a subregime (table RSR).
namespace TercerorsOrg {

// True when the code is a label of the subregime valid at the date (dd/mm/yyyy or empty for
// the operation date); description then receives the label's description, else "". Errors
// gain " - TercerorsOrg.ValidaRotulo".
bool ValidaRotulo(const QString &subregime, const QString &date, const QString &code,
                  QString &description);

} // namespace TercerorsOrg
