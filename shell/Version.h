#pragma once

#include <QString>

class QWidget;
class frmVersion;

// The two versions of the program and the history of the versions that signed in on this
// database (table VER).
namespace Version {

// The program version: major and minor of the project version, joined by ".".
QString ObtieneVersion();
// The display version of captions, splash window and About box: always "4.0".
QString VersionSistema();

// Adds a VER row for Constantes::gVersion when the newest row holds another version.
// Always True when it returns; a failed insert is not reported (the next sign-in tries
// again). A failed read reaches the caller.
bool RegistraVersion();

// The operation date as the first-connection date of the newest VER row, when it has none.
// Errors reach the caller.
void GrabaFechaPrimerConexion();

// Constantes::gFechaFutura: empty, or for the two test taxpayers, when the setting
// "FechaFutura" is exactly "S", the date typed at the prompt (empty when cancelled). A text
// that is no date, or any other error, is shown and leaves it empty.
void PideFechaFutura();

// Fills the About window with the display version, the first connection of this program
// version and the installation identifier, and shows it modal over the owner. Errors are
// shown and the window is not.
void MuestraVersion(frmVersion *form, QWidget *owner);

} // namespace Version
