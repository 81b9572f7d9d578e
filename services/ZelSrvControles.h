#pragma once

#include <QString>

#include <array>

class Mandro;
class Tarvel;

// Points the tariff and manual-settlement controls at the servers that table SRV names for
// them ("arasrv", "mandro") and switches their debug trace on or off.
namespace ZelSrv {

// The installations whose debug trace may be switched on through the setting "DEBUG", by
// their installation identifier, compared exactly (the support desk's own stations). Fixed
// here: no setting or table widens it.
inline constexpr std::array<const char16_t *, 21> InstalacionesConTraza = {
    u"ZELSOP-01", u"ZELSOP-02", u"ZELSOP-03", u"ZELSOP-04", u"ZELSOP-05", u"ZELSOP-06",
    u"ZELSOP-07", u"ZELSOP-08", u"ZELSOP-09", u"ZELSOP-10", u"ZELSOP-11", u"ZELSOP-12",
    u"ZELSOP-13", u"ZELSOP-14", u"ZELSOP-15", u"ZELSOP-16", u"ZELSOP-17", u"ZELSOP-18",
    u"ZELSOP-19", u"ZELSOP-20", u"ZELSOP-21",
};

// True when the control was set up; False, with the control untouched, when no SRV row fits
// (reported as Catalogo::ObtieneServidor reports it, through pErrText). The tariff control
// gets the row's host and port, the manual-settlement control its host; neither the row's
// instance. Failures of the installation identity reach the caller.
bool ConfiguraArancel(Tarvel &pArancel, QString &pErrText);
bool ConfiguraLiqManual(Mandro &pLiqManual, QString &pErrText);

} // namespace ZelSrv
