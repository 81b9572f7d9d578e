#pragma once

#include <QString>

// The entry check of the main window's general budget command.
namespace BPresGralDb {

// The checks before a general budget of the declaration: a refusal is shown (titled text 100)
// and answers False; a notice is shown (titled message 1109) and the budget goes on. pArancel
// tells whether the declaration-level tariff calculation is to run.
bool VerifInicioPrgn(const QString &pIddt, bool &pArancel);

} // namespace BPresGralDb
