#pragma once

#include "MotorInforme.h"

#include <QString>
#include <QStringList>

#include <memory>

class QWidget;

// The printers a print can go to: the machine's CUPS printers and, after them, "PDF", our own,
// which writes each print job to a PDF file that the user names when the job starts, so that a
// workstation without a printer can still print.
namespace Impresoras {

// The name of the PDF printer.
QString Pdf();
// The CUPS printers by name, the system's default first, then "PDF".
QStringList Lista();
// The system's default printer; "PDF" when the machine has none.
QString Predeterminada();
bool Existe(const QString &nombre);

// The file a job on the PDF printer writes, asked of the user, offered as `documento` + ".pdf"
// in the user's documents folder; ".pdf" is added to a name without extension. Empty when the
// user cancels.
QString ArchivoPdf(const QString &documento, QWidget *parent = nullptr);

// Opens one print job on the named printer (empty: the default). The pages drawn on the
// returned output go to that printer; for "PDF" the user is first asked for the file, offered
// as `documento` + ".pdf" in the user's documents folder. Null when the user cancels the file
// chooser. An unknown printer raises.
std::unique_ptr<MotorInforme::Salida> AbreTrabajo(const QString &nombre, const QString &documento,
                                                  QWidget *parent = nullptr);

} // namespace Impresoras
