#pragma once

#include <QString>

#include <functional>

// What the sheet-1 loaders of the header and the footer share: how a printed field is handed
// to the sheet and how a text is fitted to a printed line, and the masks they print with.
namespace Caratula {

// Appends one printed field (name, text, position) to the sheet's field collection.
using AgregaCampo = std::function<void(const QString &nombre, const QString &valor, int posicion)>;
// Fits a text to one printed line of a width in twips, as the print dialog's font measures it.
using AjustaLinea = std::function<QString(const QString &texto, int anchoTwips)>;

// The print dialog's measure (Arial, 6.75 points): the text trimmed and, when wider than the
// width, cut with "...". A text with line breaks measures as its widest line: the lines
// before the last are kept as they stand and the last one is fitted.
AjustaLinea ajustaEnDialogo();

// "00-00000000-0": the digits padded with zeros to eleven, a hyphen after the second and the
// tenth. Empty stays empty; a text that is not a whole number prints unchanged.
QString mascaraCuit(const QString &texto);
// "dd / mm / yyyy" over a date in the program's form (dd/mm/yyyy, with or without its time).
// Empty stays empty; a text that is not a date prints unchanged.
QString mascaraFechaEspaciada(const QString &texto);

} // namespace Caratula
