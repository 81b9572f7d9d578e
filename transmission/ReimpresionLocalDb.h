#pragma once

#include <QString>

#include <optional>

// What the reprint asks the local tables before a download.
namespace ReimpresionLocalDb {

// The state (CDDTETA) of the local declaration with that external number; none when there is
// no local copy.
std::optional<QString> EstadoCopiaLocal(const QString &pIddtext);

} // namespace ReimpresionLocalDb
