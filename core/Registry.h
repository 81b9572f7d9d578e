#pragma once

#include <QString>

// Named text settings of the installation, grouped under an application name (callers pass
// Constantes::gAplicacion). Names compare without regard to case. The store is an INI file:
// $ZEL_CONFIG when set, else "ZelVelna/settings.ini" in the user's XDG config folder. It is
// taken only as it is written (Ini::Reading::Settings): a file with a line that its INI
// reading takes otherwise ("w, x" read as a list, "ab;cd" cut at the ";", a "\" before a
// letter read as an escape, quotes inside taken away) is not used, and never rewritten; the
// format's own escapes ("\\", "\"", a leading "@@"), which QSettings writes, read as it reads
// them. A file that is a link to nothing, or under a path through a file, cannot be read: it
// is no missing file. A write changes the setting's line only: comments, other settings and
// sections, and their order stay as they were.
namespace Registry {

// The stored value, untrimmed; the empty text when missing or on any failure, a settings file
// that does not read as written included.
QString RegGetValor(const QString &app, const QString &name);
// True when written. A write the file system refuses for lack of rights shows text 946 under
// title 100, followed by why (the setting, the file and the reason); a file that does not read as written, and a value the file would read back
// otherwise (a line break), are refused with a message naming the file and the setting, and
// nothing is written. Any other failure (a file that cannot be read, a disk that takes nothing)
// is silent. On a failure *porQue says why, naming the setting, the file and the reason.
bool RegSetValor(const QString &app, const QString &name, const QString &value,
                 QString *porQue = nullptr);
// RegSetValor for a setting the broker sees stored (a check mark, the office he typed, the
// folder he chose): a failure RegSetValor leaves silent is told too, naming the file and why.
bool RegSetValorAvisando(const QString &app, const QString &name, const QString &value);
// Why the settings file cannot be taken, naming the file, the line and the setting; empty when
// it reads as written or there is none.
QString problemaConfiguracion();
// True when the value, trimmed, is not empty.
bool RegExisteValor(const QString &app, const QString &name);

bool RegGetGenInter(const QString &app); // trimmed "GenInter" equals "S"
QString RegGetBak(const QString &app);
QString RegGetDebug(const QString &app);
QString RegGetExe(const QString &app);
QString RegGetZelOut(const QString &app);

// Where the settings file lives.
QString settingsFilePath();

} // namespace Registry

// Folders of the installation. The settings hold Linux paths; a trailing "/" is optional.
namespace Paths {

// The work folder: setting "EXE", else the user's XDG data folder "ZelVelna".
// Always ends with "/"; created when missing. These raise, naming the file and the setting,
// for a settings file that does not read as written, rather than make another folder.
QString workFolder();
// A file in the work folder.
QString workFile(const QString &name);
// A file the installation names by a setting: the setting's value; else the environment
// variable (set by `make run`); else the file in the program's data folder (the user's XDG
// data folder "ZelVelna", whatever "EXE" says).
QString dataFile(const QString &setting, const char *environment, const QString &fileName);
// The folder of the files the program writes for others (copies of tables, interface files):
// setting "ZelOut", else "ZelOut" in the user's XDG data folder "ZelVelna". Never the current
// folder: a setting that is no full path raises. Always ends with "/"; created when missing.
QString outFolder();
// What the installation of a workstation sets: setting "ZelOut" names outFolder() when it
// names nothing yet, so that the print files and interface files have their folder. A folder
// the user chose is kept. Why the setting could not be written (naming the file and the
// reason), and then no folder is made; empty when it names a folder.
QString instalaCarpetaSalida();

} // namespace Paths
