#pragma once

#include <QString>

// The tariff-position and cancelled-declaration checks the item field validators stand on.
namespace BCompartido {

// True for the full form of a tariff position: 15 characters, "." at 5, 8 and 11, digits at
// 1-4, 6-7, 9-10 and 12-14, and a last character that is not a digit. The check letter is not
// looked at.
bool ValidaFormatoPosicion(const QString &pPosicion);

// True when the last character is the check letter of the others ("." skipped): each weighted
// in turn 31, 29, 19, 17, 13, 11, 9, 7, 5, 3, 2, 1 after taking 48 off its code, the sum modulo
// 23 picking a letter of "ABCDEFGHJKLMNPQRTUVWXYZ". More than twelve such characters are
// outside the weights: error 9 is raised. The callers never pass an empty text.
bool VerifLetraPosicion(const QString &pPosicion);

// The number of a declaration that an item cancels: 1 for 12 characters with digits from the
// second on, or for a 16-character number from outside the national system with a right check
// digit (an information box says so); 0 for a 16-character number with a right check letter;
// -2 wrong check letter, -3 office not valid in BUR, -4 subregime not valid in STA, -1 anything
// else. The office argument takes no part. Database errors reach the caller.
qint16 ValidaDestinacionCancelada(const QString &pAduana, const QString &pIddt);

} // namespace BCompartido
