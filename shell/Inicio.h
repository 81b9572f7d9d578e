#pragma once

#include <QString>

#include <exception>
#include <memory>

class InstanciaUnica;
class QWidget;
class frmSplash;

// The start-up of the program and two helpers that many windows use.
class FDdtModelo;

namespace Inicio {

// The application title, and the title of the boxes of the outermost error handlers.
QString tituloAplicacion(); // "ZUR"
QString tituloError();      // "ZUR - Error"
// "Error: " + number + " (" + description + ")", what the outermost handlers show.
QString textoError(const std::exception &error);

// The program's entry point. Refuses a second running copy first (asking the running one to
// come forward), and a start where the single-instance lock cannot be made, so that a refused
// copy touches nothing of the running one; then checks the settings file (one that does not
// read as it is written is told and left as it is), the regional settings, the work folder (a
// relative one is refused) and the embedded database, names the output folder when none is
// set, creates the database object, clears the work files, opens the database under the
// splash window, cleans up this installation's leftovers and shows the main window in the
// not-connected state. Every check that fails shows its box, never under the splash, and ends
// the program (ExitHook).
void Main(InstanciaUnica &instancia);

// The work done while the splash window is on the screen; closes it at the end. Errors reach
// Main.
void InicializaAplicacion(std::unique_ptr<frmSplash> &splash);

// The embedded database can be used: the SQLite driver is there and the work folder takes
// files. What "the local server is installed" means here.
bool ServidorLocalInstalado();

// "ZUR Versión 4.0", with " - " office and office name once signed in, and " - " the open
// declaration when there is one.
void ArmaCaption(QWidget &form);

// Switches a control, or only one tab of a tab widget (tab -1: the whole control).
void HabilitaControl(QWidget *control, bool enabled, qint16 tab = -1);

// Shows the text in the main window's message panel and gives the focus to its button.
// Line feeds become CR LF in the caller's text, and a last CR is dropped.
void MuestraMensajes(QString &texto);

// --- The package lines of the packages window -------------------------------------------------

// Replaces the declaration's package lines by the central system's packages of the earlier
// declaration (gIdal), asked first: a failed or empty reply leaves the stored lines as they
// were. True when they were loaded; the insert and remove buttons are then disabled and the
// entry fields read only. Failures are shown.
bool RecargaBultos();
// The "sd_bul" request and the replacement of the lines by its reply. True when the reply held
// lines whose quantities to clear add up to something other than 0.
bool ConsultaBultos();
// The stored lines, or (none stored, or pMantiene False) the lines of the window's manifest
// title with their surplus or shortage. Writes nothing; errors reach the window.
bool CargaBultosManifiesto(bool &pMantiene);

// The models window in its mode: 0 lists the models to generate a declaration from, 2 to
// delete one, both shown over pParent; 1 saves the open declaration as a model (string 628 when
// that fails). Any other mode does nothing.
void AbreModelos(qint16 pModo, FDdtModelo &pVentana, QWidget *pParent);

} // namespace Inicio
