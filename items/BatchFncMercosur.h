#pragma once

#include <QString>

// The numbers of export documents and PAC/ROM destinations of the other Mercosur countries
// (PTR "PAYMRC"), checked by the rules of the issuing country, and the per-country mask of
// export-document numbers (PTR "FORMRC"). Nothing is shown: a broken rule answers False and
// writes "<number> - <text of table ERR>" into the message, which is written only then.
// "The current year" is that of the operation date. Database errors reach the caller.
namespace BatchFnc {

// The country's name in "PAYMRC"; "" when it has no row.
QString ObtienePaisMercosur(const QString &pPais);

// By the country's name: "BRASIL", "PARAGUAY" or "URUGUAY" check the number by their rule;
// any other name, and a country without a row, accept it.
bool ValidaCertOrigenMercosur(const QString &pNumero, const QString &pPais, QString &pMensaje);
bool ValidaDestPacRomMercosur(const QString &pNumero, const QString &pPais, QString &pMensaje);

// Brazil: 11 digits (9160, 9161), starting with 2 and a year from 05 to the current one
// (9162), not all zero after the third digit and with the right check digit (9163).
bool ValidaCertOrigenBrasil(const QString &pNumero, QString &pMensaje);
bool ValidaDestPacRomBrasil(const QString &pNumero, QString &pMensaje);
// Paraguay, both kinds: 16 characters (9164), a year from 05 to the current one (9165), digits
// at 3-5 (9166) and 10-15 (9167), and the check letter of the first fifteen (9168).
bool ValidaNroParaguay(const QString &pNumero, QString &pMensaje);
// Uruguay: 10 characters (9169), a year from 2005 to the current one (9178), six digits (9170)
// in the kind's range (export document 9172, PAC/ROM destination 9171).
bool ValidaCertOrigenUruguay(const QString &pNumero, QString &pMensaje);
bool ValidaDestPacRomUruguay(const QString &pNumero, QString &pMensaje);

// The binding mask of the country's export-document numbers; False, pFormato untouched, when
// it has none.
bool ObtieneFormatoDocExport(const QString &pPais, QString &pFormato);
// The number is as long as the format (1022) and numeric (814). The country takes no part.
bool ValidaFormatoNumerico(const QString &pNumero, const QString &pPais, const QString &pFormato,
                           QString &pMensaje);
// Applies the country's mask to a number typed by the user: "O" refuses an empty number or one
// that formats to the mask itself (1022), "P" replaces a number by the mask, "V" with a
// binding mask formats a number not longer than the mask. A country without a mask leaves the
// number alone.
bool FormateaNroDocExport(const QString &pPais, QString &pNumero, QString &pMensaje);

// The number formatted with a mask. "0" and "@" take a character of the number, filled from
// the right, and stand for "0" and " " when the number has run out; "#" and "&" take one or
// nothing. Any other character of the mask is copied; the separators among them (neither
// letters nor digits) are dropped from the number first, so a number typed with the mask's
// separators formats to itself. Characters beyond the mask's places stay in front. A text that
// has the mask's shape already (every fixed character in its place, as formatting leaves it)
// stays as it is: formatting a formatted number changes nothing, also when the mask fixes
// letters or digits, which only their place tells from the number's own.
QString FormateaConMascara(const QString &pNumero, const QString &pMascara);

} // namespace BatchFnc
