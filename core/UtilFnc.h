#pragma once

#include "Decimal.h"
#include "Value.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>

class Recordset;

// Field readers, number and date conversions, SQL texts, the import's error record set and
// two checks of the domain. None of them traps: a failed conversion reaches the caller.
namespace UtilFnc {

// The error record set of the declaration-file import: an in-memory record set with the
// fields ERRNRO, SOURCE, DESC, NART and NARTEXT, one row per error in the order of arrival.
void CreaRsErrores(Recordset &rs);
// Appends one error; the item fields are set only when nart is not empty.
void AgregaError(Recordset &rs, int number, const QString &source, const QString &text,
                 const QString &nart, const QString &nartext);

// Null-safe readers: a database null reads as "", 0 or date 0 (30/12/1899).
QString LeeCampoTexto(const Value &field);
Decimal LeeCampoDecimal(const Value &field);
QDateTime LeeCampoFecha(const Value &field);

// The value as text with every single quote doubled, without enclosing quotes; "" for a null.
QString ComillasSQL(const Value &value);
// "1.234,56" -> "1234.56": every "." removed, every "," turned into ".".
QString NormalizaDecimal(const QString &text);
// A number that arrives with a decimal point ("1234.56"); 0 when it is not a number.
Decimal ConvierteDecimalPunto(const QString &text);
// The number at the start of a text as the platform's Val reads it: blanks ignored, "." the
// only decimal point, reading stops at the first character that cannot go on; 0 when none.
double Val(const QString &text);

// Rounds half away from zero at `decimals` places, in the arithmetic of the value: decimal
// for a decimal, double precision for any other number.
Decimal Redondea(const Value &value, qint16 decimals);

// The date of a dd/mm/yyyy text (01/01/1980 for ""); day and month roll over as the
// platform's date construction does (31/02/2005 is 03/03/2005).
QDateTime ConvierteFecha(const QString &text);

// Null for an empty value, "" or "0" (the number 0 too); otherwise the value unchanged.
Value ConvierteNulo(const Value &value);

// The SQL literal of a value for a column of the given ADO type. Rewrites a yyyymmdd date
// in `value` as dd/mm/yyyy, as the date literal does.
QString FormateaValorSQL(QString &value, int adoType);

// "" when the weighting factor of a cancellation is valid, else the message: naming the
// field for the user (fromForm) or the column CDCNRESOL for the file import.
QString ValidaFactorPonderacion(const QString &value, bool fromForm);

// Whether PTR lists a national code under a code type (and description object, when given):
// the item persistence's ExistePTR, passed in by the caller because it lives above core/.
using ExistePtrFn =
    std::function<bool(const QString &ctpt, const QString &cptrnat, const QString &lptrnatobj)>;
// Whether a declaration of destType may refer to an earlier one of refDestType.
bool ValidaCanbi(const QString &destType, const QString &refDestType, const ExistePtrFn &existePtr);

// How the platform reads a number typed under the regional settings: "," as decimal
// separator, "." between digits of the integer part wherever they stand, a leading sign and
// surrounding blanks. Nothing when the text is not such a number.
std::optional<Decimal> leeNumeroRegional(const QString &text);

// The number check of the file import (LeeArchivo::EsNumeroValido), kept here because the
// weighting-factor check above needs it and core/ does not reach the import. The text,
// trimmed, may hold only digits, a leading "-", at most one decimal separator (the mask's
// sixth character) and group separators (its second); its digits read one by one in double
// precision must give the number that the regional conversion reads from the text with its
// trailing decimal zeros dropped and every "." taken for ",". Under the "#,##0.0" mask
// "1234.50" passes and "12,5" does not; group separators never pass; neither do numbers
// with more significant digits than a double holds.
bool esNumeroConMascara(const QString &text, const QString &mask);

} // namespace UtilFnc
