#pragma once

#include <QString>

class CDataBase;

// The row lock that binds an open declaration to one workstation, and the start-up clean-up
// of what this installation left behind. The lock is the installation identifier in
// DDT.CDDTZELID, null when the declaration is free; it is the one protection between
// workstations that share a database.
namespace BCompartido {

// Takes the lock of the declaration with that external number for the installation. False
// only when another installation holds it; pHolder then receives that one's identifier. A
// declaration that is not in DDT counts as free (True, nothing written). Errors are raised
// again with the source "BCompartido.LockDDT".
bool LockDDT(const QString &pIddtext, const QString &pZelId, QString &pHolder);
// The same on another database object (a second workstation in the tests).
bool LockDDT(CDataBase &db, const QString &pIddtext, const QString &pZelId, QString &pHolder);

// Frees the declaration, whoever holds it. Errors are swallowed.
void UnlockDDT(const QString &pIddtext);
void UnlockDDT(CDataBase &db, const QString &pIddtext);

// Frees every declaration this installation holds. Errors are swallowed.
void UnlockAllDDT();

// Deletes, with all their rows, the declarations that carry a state code and that this
// installation holds, all or none. Errors are swallowed; a failed detail deletion shows its
// own message.
void BorraDeclaracionesPendientes();

} // namespace BCompartido
