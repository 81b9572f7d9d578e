#pragma once

#include <QString>
#include <QStringList>

// Text helpers of the shared module.
namespace UtilFnc {

// Replaces every occurrence of the character in the caller's text; the replacement is not
// searched again, so a replacement that holds the character does not loop.
void ReemplazaCaracter(QString &text, QChar character, const QString &replacement);
// Removes every occurrence of the character from the caller's text.
void QuitaCaracter(QString &text, QChar character);
// Replaces quotes, degree and ordinal signs, "±", "²" and the accented capital E's of an
// entered text; the cleaned text is returned and stored back into the caller's variable.
QString LimpiaTexto(QString &text);
// The platform's Trim: blanks only, so a line break or tab at either end stays.
QString TrimBlancos(const QString &text);
// Searches a collection (indexes from 1) from index `start`. Without a length (0): start
// ends at the last entry equal to the text. With a length: the first entry whose first
// `length` characters, read as a 16-bit whole number, equal the text read the same way;
// text becomes that entry. False, with text and start unchanged, when nothing matched. A
// prefix or text that is no number raises a type mismatch (13), one beyond 16 bits an
// overflow (6).
bool BuscaEnColeccion(QString &text, const QStringList &collection, qint32 length, qint32 &start);

} // namespace UtilFnc
