#pragma once

#include <QString>

namespace MotorInforme {
class Salida;
}

// The pages of a stored print file (".imp": a PDF document of a layout's pages) sent again to
// a printer as they are, without running the layout: poppler's pdftoppm draws each page, and
// each drawing becomes one page of the output, on paper of the page's own size.
namespace PaginasGuardadas {

// Prints every page of the file; the number of pages. Raises when the file is missing or is
// not a document the reader understands; nothing is printed then.
int Imprime(const QString &archivo, MotorInforme::Salida &salida);

} // namespace PaginasGuardadas
