/*
 * Turns a printer name into a MotorInforme::Salida: an installed printer through QPrinter, or a
 * PDF file that the user names. The name "PDF" closes the list and stands in when the system has
 * no default, so an empty name still resolves to something. AbreTrabajo settles the name and the
 * file at once, but the device itself is made later, by the factory handed to Salida, when the
 * first page is opened.
 */
#include "Impresoras.h"

#include "Dialogs.h"
#include "ZelError.h"

#include <QDir>
#include <QFileInfo>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStandardPaths>

namespace Impresoras {

QString Pdf()
{
    return QStringLiteral("PDF");
}

QStringList Lista()
{
    QStringList nombres;
    const QString predeterminada = QPrinterInfo::defaultPrinterName();
    if (!predeterminada.isEmpty())
        nombres << predeterminada;
    // The default already heads the list, and "PDF" is skipped because AbreTrabajo takes that name
    // for the file output.
    for (const QString &n : QPrinterInfo::availablePrinterNames())
        if (n != predeterminada && n != Pdf())
            nombres << n;
    nombres << Pdf();
    return nombres;
}

QString Predeterminada()
{
    const QString predeterminada = QPrinterInfo::defaultPrinterName();
    return predeterminada.isEmpty() ? Pdf() : predeterminada;
}

bool Existe(const QString &nombre)
{
    return Lista().contains(nombre);
}

QString ArchivoPdf(const QString &documento, QWidget *parent)
{
    Dialogs::FileChooser chooser;
    chooser.mode = Dialogs::FileChooser::Mode::Save;
    chooser.title = QStringLiteral("Imprimir en PDF");
    // A folder that does not exist would open the chooser in the program's current folder.
    QString carpeta = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!QFileInfo(carpeta).isDir())
        carpeta = QDir::homePath();
    chooser.folder = QDir(carpeta).filePath(documento + QStringLiteral(".pdf"));
    chooser.filter = QStringLiteral("Documentos PDF (*.pdf)");
    QString path = Dialogs::chooseFile(chooser, parent);
    // "planilla" becomes "planilla.pdf" and "planilla.txt" stays as typed. A cancelled, empty path
    // must stay empty, because AbreTrabajo tests for it.
    if (!path.isEmpty() && QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".pdf");
    return path;
}

std::unique_ptr<MotorInforme::Salida> AbreTrabajo(const QString &nombre, const QString &documento,
                                                  QWidget *parent)
{
    const QString impresora = nombre.isEmpty() ? Predeterminada() : nombre;
    if (impresora == Pdf()) {
        const QString path = ArchivoPdf(documento, parent);
        if (path.isEmpty())
            return nullptr;
        return std::make_unique<MotorInforme::Salida>(MotorInforme::Pdf(path));
    }
    if (QPrinterInfo::printerInfo(impresora).isNull())
        throw ZelError(ZelError::DomainNumber,
                       QStringLiteral("La impresora \"%1\" no está instalada.").arg(impresora),
                       QStringLiteral("Impresoras.AbreTrabajo"));
    // The names are captured by copy, since the factory runs after this function has returned.
    return std::make_unique<MotorInforme::Salida>(
        [impresora, documento]() -> std::unique_ptr<QPagedPaintDevice> {
            auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
            printer->setPrinterName(impresora);
            printer->setDocName(documento);
            printer->setFullPage(true);
            return printer;
        });
}

} // namespace Impresoras
