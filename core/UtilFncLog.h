#pragma once

#include <QString>

#include <functional>

// The log of the last fatal failure and the unloading of every window: what the fatal
// handlers need of UtilFnc.
namespace UtilFnc {

// The name of the log file in the work folder.
inline constexpr auto LogFileName = u"DbgError.dbg";

// The log file in the work folder (Paths::workFolder).
QString LogFilePath();

// Replaces the log file with the text, CR LF, a line with the workstation's date and time and
// a rule of 80 "-". A failure raises with " - UtilFnc.WriteLogFile" appended to its source.
void WriteLogFile(const QString &text);
// The same into the given file.
void WriteLogFile(const QString &text, const QString &path);

// Unloads every loaded window, ignoring failures. Core has no widgets: the program installs
// how windows are unloaded; without it nothing happens.
void DescargaForms();
using WindowUnloader = std::function<void()>;
// Returns the unloader it replaces.
WindowUnloader setWindowUnloader(WindowUnloader unloader);

} // namespace UtilFnc
