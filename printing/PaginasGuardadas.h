#pragma once

#include <QString>

class QWidget;

// The pages of a stored print file (".imp": a PDF document of a layout's pages) sent again to
// a printer as they are, vector pages as the first print drew them, without running the
// layout: a CUPS printer takes the PDF itself, the PDF printer gets a copy of it.
namespace PaginasGuardadas {

// The number of pages of the file, as poppler's pdfinfo reads it. Raises when the file is
// missing or is not a document with pages.
int Paginas(const QString &archivo);

// Prints every page of the file on the named printer (empty: the default); for the PDF printer
// the user names the file first, offered as `documento` + ".pdf". The number of pages; 0 when
// the user cancelled the file chooser. Raises when the file cannot be read or the printer
// refuses it; nothing is printed then.
int Imprime(const QString &archivo, const QString &impresora, const QString &documento,
            QWidget *parent = nullptr);

} // namespace PaginasGuardadas
