#pragma once

#include <QString>

class Mandro;
class Tarvel;

// Points the tariff and manual-settlement controls at the servers that table SRV names for
// them ("arasrv", "mandro") and switches their debug trace on or off.
namespace ZelSrv {

// The installations whose debug trace may be switched on through the setting "DEBUG": a list
// of installation identifiers (separated by commas, semicolons or blanks, compared exactly).
// Empty by default, so no installation gets a trace.
inline constexpr auto DebugIdsSetting = u"DebugIds";

// True when the control was set up; False, with the control untouched, when no SRV row fits
// (reported as Catalogo::ObtieneServidor reports it, through pErrText). Failures of the
// installation identity reach the caller.
bool ConfiguraArancel(Tarvel &pArancel, QString &pErrText);
bool ConfiguraLiqManual(Mandro &pLiqManual, QString &pErrText);

} // namespace ZelSrv
