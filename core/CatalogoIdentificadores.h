#pragma once

#include "Decimal.h"
#include "Value.h"

#include <QString>
#include <QStringList>

// Declaration identifiers, check letters, the CUIT check digit, the table lists of a
// declaration, document codes, deleting a declaration, and amount helpers.
namespace Catalogo {

// Year, office, subregime, the counter with at least six digits, the closing character:
// ("06", "001", "IC04", 123, "@") gives "06001IC04000123@".
QString ArmaIddtext(const QString &year, const QString &office, const QString &subregime,
                    qint32 counter, const QString &closing);

// The check letter of a text (callers pass the first 15 characters of an external number or
// a manifest identifier): the sum of its Windows-1252 codes modulo 23, as a letter from A,
// with I, O and Q replaced by X, Y and Z. The sum is 16-bit: past 32767 it overflows.
QString CalculaLetraControl(const QString &text);

// True when the text is 16 characters long and ends in a digit.
bool EsIddtextNumerico(const QString &text);

// True when the text is 11 digits whose last is the check digit of the first ten.
bool ValidaCuit(const QString &text);

// The 39-character title identifier: first + second, blanks, last. Raises an
// invalid-argument error when the three are longer than 39 together.
QString JustificaLinea(const QString &first, const QString &second, const QString &last);

// True when both amounts, cut (not rounded) after `decimals` places, are equal. A null or a
// value that does not read back as a number raises a conversion error.
bool ComparaImportes(const Value &first, const Value &second, qint16 decimals);

// The tables of a declaration and their key columns (the column holding the declaration
// identifier): kind 0 and 1 the 27 declaration tables, 2 the model tables and their
// counterparts, 3 every table of the backup. The lists are resized to the kind's length,
// keeping what they held; another kind changes nothing.
void ListaTablas(QStringList &tables, QStringList &keys, int kind);

// The document code (DOC.CDOC) of an option of the PTR code type CODDOC valid at the
// operation date; "" when there is none.
QString ObtieneCodDoc(qint16 option);
QString ObtieneCodDoc1(); // invoice of a declaration's header
QString ObtieneCodDoc2(); // transport title
QString ObtieneCodDoc4(); // inspection certificate
QString ObtieneCodDoc5(); // header-level document of the general budget
QString ObtieneCodDoc6(); // the other inspection certificate

// Deletes a declaration with its rows in every declaration table, in one transaction. With
// an empty iddt the declaration is looked up by its external number; True when deleted.
// A failure is shown in a message box and answers False.
bool BorraDetallado(const QString &iddtext, const QString &iddt);

// Deletes the rows of `table` whose `column` equals `value`; False when the statement fails.
bool BorraRegistros(const QString &table, const QString &column, const QString &value);

// The value of a text in the regional number format ("1.234,56"); 0 when the text is empty,
// blank or not a number. Never fails.
Decimal ConvierteDecimal(const QString &text);

} // namespace Catalogo
