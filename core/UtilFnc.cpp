/*
 * Converts and checks values on their way between forms, tables and SQL: null-tolerant field
 * readers, regional and dotted decimals, dates read by position, rounding, SQL literals and checks
 * of entered data. Nothing is remembered between calls except constants built once, though
 * FormateaValorSQL needs the global database object for dates. Conversions here raise a ZelError
 * for a value out of range, while ValidaFactorPonderacion answers with a message that is empty
 * when the value passes. An error list has to be set up by CreaRsErrores before AgregaError adds
 * rows to it.
 */
#include "UtilFnc.h"

#include "CDataBase.h"
#include "CatalogoIdentificadores.h"
#include "Globals.h"
#include "Recordset.h"
#include "StringTable.h"
#include "ZelError.h"

#include <QRegularExpression>

#include <array>
#include <cmath>
#include <limits>

namespace UtilFnc {

namespace {

ZelError overflow()
{
    return ZelError(6, QStringLiteral("Desbordamiento"), QStringLiteral("Zel"));
}

ZelError invalidCall()
{
    return ZelError(5, QStringLiteral("Llamada a procedimiento o argumento no válido"),
                    QStringLiteral("Zel"));
}

// The largest magnitude of the platform's 96-bit decimal.
const Decimal &decimalLimit()
{
    static const Decimal limit =
        *Decimal::parseDot(QStringLiteral("79228162514264337593543950335"));
    return limit;
}

// Gives the amount back unchanged when it lies within the limit, the limit itself included.
// Redondea passes its scaled amounts through here before it rounds or truncates them.
Decimal checkedDecimal(const Decimal &d)
{
    if (d > decimalLimit() || d < -decimalLimit())
        throw overflow();
    return d;
}

// A 16-bit integer from text, as the platform's integer conversion makes it (half to even).
qint16 toInt16(const QString &text)
{
    qint64 v = Value(text).toInt();
    // Tested before the narrowing cast, which would turn 40000 into -25536 without any error.
    if (v < std::numeric_limits<qint16>::min() || v > std::numeric_limits<qint16>::max())
        throw overflow();
    return qint16(v);
}

// The platform's date construction: a two-digit year falls in 1930-2029, and a day or month
// out of range carries over into the next (or previous) month or year.
QDateTime dateSerial(int year, int month, int day)
{
    if (year >= 0 && year < 30)
        year += 2000;
    else if (year >= 30 && year < 100)
        year += 1900;
    if (year < 100 || year > 9999)
        throw invalidCall();
    // Counting from 1 January makes the carry work: year 2023, month 13, day 0 goes to 01/01/2024
    // and then one day back, to 31/12/2023. The months are added while the day is still 1, so
    // addMonths never has to shorten a day to fit its month.
    QDate d = QDate(year, 1, 1).addMonths(month - 1).addDays(day - 1);
    // The year is tested again because the carry can leave the range: day 32 of December 9999
    // falls in year 10000.
    if (!d.isValid() || d.year() < 100 || d.year() > 9999)
        throw invalidCall();
    return QDateTime(d, QTime(0, 0), Qt::UTC);
}

bool isDateType(int t)
{
    return t == AdType::Date || t == AdType::DBTime || t == AdType::DBTimeStamp;
}

bool isNumericType(int t)
{
    switch (t) {
    case AdType::SmallInt:
    case AdType::Integer:
    case AdType::Single:
    case AdType::Double:
    case AdType::Currency:
    case AdType::Decimal:
    case AdType::TinyInt:
    case 17: // unsigned tiny int
    case 18: // unsigned small int
    case 19: // unsigned int
    case AdType::BigInt:
    case 21: // unsigned big int
    case AdType::Numeric:
        return true;
    default:
        return false;
    }
}

bool isTextType(int t)
{
    return t == AdType::BSTR || t == AdType::Char || t == AdType::WChar || t == AdType::VarChar ||
           t == AdType::VarWChar;
}

} // namespace

void CreaRsErrores(Recordset &rs)
{
    // Whatever the caller's recordset held is dropped, and the fields are all declared before
    // open().
    rs = Recordset();
    rs.appendField(QStringLiteral("ERRNRO"), AdType::Integer);
    rs.appendField(QStringLiteral("SOURCE"), AdType::BSTR, 200);
    rs.appendField(QStringLiteral("DESC"), AdType::BSTR, 100);
    rs.appendField(QStringLiteral("NART"), AdType::BSTR, 4);
    rs.appendField(QStringLiteral("NARTEXT"), AdType::BSTR, 4);
    rs.open();
}

void AgregaError(Recordset &rs, int number, const QString &source, const QString &text,
                 const QString &nart, const QString &nartext)
{
    rs.addNew();
    rs.setValue(QStringLiteral("ErrNro"), number);
    rs.setValue(QStringLiteral("Source"), source);
    rs.setValue(QStringLiteral("Desc"), text);
    // Without nart neither article field is set, even when nartext is given.
    if (!nart.isEmpty()) {
        rs.setValue(QStringLiteral("Nart"), nart);
        rs.setValue(QStringLiteral("Nartext"), nartext);
    }
    rs.updateBatch();
}

// Null becomes the empty text here, and Value::dateZero() in LeeCampoFecha, so a caller that must
// tell a null from such a value has to test the field itself.
QString LeeCampoTexto(const Value &field)
{
    if (field.isNull())
        return QString();
    return field.toText();
}

Decimal LeeCampoDecimal(const Value &field)
{
    if (field.isNull())
        return Decimal();
    return field.toDecimal();
}

QDateTime LeeCampoFecha(const Value &field)
{
    if (field.isNull())
        return Value::dateZero();
    return field.toDateTime();
}

// Doubles the quotes inside the text but does not add the enclosing ones: O'Higgins gives
// O''Higgins, and the caller writes the quotes around it. FormateaValorSQL adds them itself.
QString ComillasSQL(const Value &value)
{
    if (value.isNull())
        return QString();
    QString text = value.toText();
    text.replace(u'\'', QStringLiteral("''"));
    return text;
}

QString NormalizaDecimal(const QString &text)
{
    QString out = text;
    // The grouping dots go first, since afterwards they could not be told from the new decimal
    // point: 1.234,56 becomes 1234.56. The text must be in regional form; a dotted 1.5 would come
    // out as 15.
    out.remove(u'.');
    out.replace(u',', u'.');
    return out;
}

// For text with a decimal point: 12.5 is turned into 12,5 and handed to the regional conversion.
// Grouping signs are not removed here.
Decimal ConvierteDecimalPunto(const QString &text)
{
    QString regional = text;
    regional.replace(u'.', u',');
    return Catalogo::ConvierteDecimal(regional);
}

double Val(const QString &text)
{
    QString texto = text;
    // Blanks inside the number go too, so "1 234" reads as 1234.
    texto.remove(QRegularExpression(QStringLiteral("[ \\t\\r\\n]")));
    static const QRegularExpression numero(
        QStringLiteral("^[+-]?(\\d*\\.?\\d*)([eEdD][+-]?\\d+)?"));
    QString leido = numero.match(texto).captured(0).replace(u'd', u'e').replace(u'D', u'e');
    bool ok = false;
    const double valor = leido.toDouble(&ok);
    return ok ? valor : 0;
}

Decimal Redondea(const Value &value, qint16 decimals)
{
    if (value.type() == Value::Type::Decimal && decimals >= 0 && decimals <= 18) {
        // The platform scales the amount up, adds a half and truncates: a scaled amount beyond
        // its limit overflows; within it, the result is the amount rounded half away from zero.
        static const std::array<Decimal, 19> potencias = [] {
            std::array<Decimal, 19> p;
            long long v = 1;
            // 10^18 is the last power a long long holds: no power is made past it.
            for (std::size_t i = 0; i < p.size(); ++i) {
                p[i] = Decimal(v);
                if (i + 1 < p.size())
                    v *= 10;
            }
            return p;
        }();
        const Decimal d = value.toDecimal();
        // The product is computed only for its overflow check; the result comes from the unscaled
        // amount.
        checkedDecimal(d * potencias[std::size_t(decimals)]);
        return d.rounded(decimals);
    }
    // Reached by values that are not Decimal, and by Decimal amounts with a count of decimals
    // outside 0 to 18. A negative count rounds to the left of the point: 1250 with -2 is scaled to
    // 12.5, becomes 13 and ends as 1300.
    const double factor = std::pow(10.0, double(decimals));
    if (value.type() == Value::Type::Decimal) {
        // The correction factor 1 + 1E-16 is exactly 1 in double precision: left out.
        const Decimal f = Decimal::fromDouble(factor);
        // The half takes the sign of the amount because truncation goes toward zero: -12.5 has to
        // reach -13, as 12.5 reaches 13.
        const Decimal half = value.toDecimal().sign() < 0
                                 ? *Decimal::parseDot(QStringLiteral("-0.5"))
                                 : *Decimal::parseDot(QStringLiteral("0.5"));
        const Decimal scaled = checkedDecimal(value.toDecimal() * f);
        return checkedDecimal((scaled + half).truncated() / f);
    }
    if (value.isNull())
        throw ZelError(94, QStringLiteral("Uso no válido de Null"), QStringLiteral("Zel"));
    const double v = value.toDouble();
    const double half = v < 0 ? -0.5 : 0.5;
    // With 2 decimals 0.125 is scaled to 12.5, raised to 13 and divided back to 0.13.
    const double result = std::trunc(v * factor * (1 + 1E-16) + half) / factor;
    // A very large count of decimals makes the factor infinite and the quotient not a number; that
    // is stopped here, before the conversion to Decimal.
    if (!std::isfinite(result))
        throw overflow();
    return checkedDecimal(Decimal::fromDouble(result));
}

// Reads dd/mm/yyyy by position, without looking at the separators; empty text stands for
// 01/01/1980. A day the month lacks is carried over by dateSerial: 31/02/2024 gives 02/03/2024.
QDateTime ConvierteFecha(const QString &text)
{
    const QString t = text.isEmpty() ? QStringLiteral("01/01/1980") : text;
    const qint16 year = toInt16(t.mid(6, 4));
    const qint16 month = toInt16(t.mid(3, 2));
    const qint16 day = toInt16(t.mid(0, 2));
    return dateSerial(year, month, day);
}

Value ConvierteNulo(const Value &value)
{
    if (value.isEmpty())
        return Value::null();
    const QString text = value.toText();
    // Only the exact text "0" counts as no value; "00" is kept.
    if (text.isEmpty() || text == u"0")
        return Value::null();
    return value;
}

QString FormateaValorSQL(QString &value, int adoType)
{
    // Empty text is stored as NULL whatever the column type, text columns included.
    if (value.isEmpty())
        return QStringLiteral("NULL");
    // A number goes in unquoted just as given, so a decimal comma must already be a point;
    // NormalizaDecimal makes that form from regional text.
    if (isNumericType(adoType))
        return value;
    if (isDateType(adoType)) {
        // The form of a date literal is left to the database object, so dates cannot be written
        // without one.
        if (!Inicio::gDataBase)
            throw ZelError(91, QStringLiteral("Variable de tipo objeto no establecida"),
                           QStringLiteral("Zel"));
        return Inicio::gDataBase->DBDate(value);
    }
    if (isTextType(adoType)) {
        QString quoted = value;
        quoted.replace(u'\'', QStringLiteral("''"));
        return u'\'' + quoted + u'\'';
    }
    return value;
}

// Accepts an amount above 0 and up to 100 with at most two decimals, and answers the empty text
// for it. fromForm chooses between wording for the form's user and wording that names the table
// field.
QString ValidaFactorPonderacion(const QString &value, bool fromForm)
{
    const QString heading = StringTable::text(1041);
    const QString crlf = QStringLiteral("\r\n");
    if (value.isEmpty()) {
        return fromForm ? heading + QStringLiteral("Falta el campo 'Factor de ponderación'. ")
                        : QStringLiteral("Falta el campo CDCNRESOL de la tabla DCN, campo = "
                                         "CDCNRESOL");
    }
    if (!leeNumeroRegional(value)) {
        return fromForm ? heading + crlf +
                              QStringLiteral("El valor del campo 'Factor de ponderación' "
                                             "debe ser numérico.")
                        : QStringLiteral("El valor del campo CDCNRESOL debe ser numérico.");
    }

    const QString incorrect = fromForm ? heading + crlf +
                                             QStringLiteral("El valor del campo 'Factor de "
                                                            "ponderación' es incorrecto.")
                                       : QStringLiteral("El valor del campo CDCNRESOL es "
                                                        "incorrecto.");
    // A point is accepted as the decimal sign too: 12.5 is treated as 12,5. The count below starts
    // at the first comma, so 1.234,5 becomes 1,234,5 and is refused for having five characters
    // after it.
    QString v = value;
    v.replace(u'.', u',');
    // A value without a decimal comma has no decimals: whole numbers of three digits (100)
    // pass here like 100,00 does.
    const int comma = v.indexOf(u',');
    if (comma >= 0 && v.size() - comma - 1 > 2) {
        return fromForm ? heading + crlf +
                              QStringLiteral("El valor del campo 'Factor de ponderación' "
                                             "es incorrecto.")
                        : QStringLiteral("El formato del campo CDCNRESOL es incorrecto.");
    }

    const std::optional<Decimal> number = leeNumeroRegional(v);
    if (!number)
        return incorrect;
    QString formatted = number->format(2);
    // The mask test and the second reading get the amount without grouping dots.
    formatted.remove(u'.');
    if (!esNumeroConMascara(formatted, QStringLiteral("#.##0,0")))
        return incorrect;
    const std::optional<Decimal> again = leeNumeroRegional(formatted);
    if (!again)
        return incorrect;
    const double amount = again->toDouble();
    // The limits apply to the amount as formatted: 0,01 and 100,00 pass, 0,00 and 100,01 do not.
    if (!(amount > 0) || amount > 100 ||
        QString::number(again->truncated().toLongLong()).size() > 3)
        return incorrect;
    return QString();
}

// A destination type listed in TRCANBI needs a reference type listed in ECANBI; one listed in
// CANBI accepts a reference type from either ECANBI or TRCANBI. TRCANBI is asked first, so a type
// in both lists follows the stricter rule. A type in neither list is refused.
bool ValidaCanbi(const QString &destType, const QString &refDestType, const ExistePtrFn &existePtr)
{
    const QString none;
    if (existePtr(QStringLiteral("TRCANBI"), destType, none))
        return existePtr(QStringLiteral("ECANBI"), refDestType, none);
    if (existePtr(QStringLiteral("CANBI"), destType, none)) {
        // Both lists are read, whatever the first one answers.
        const bool listedE = existePtr(QStringLiteral("ECANBI"), refDestType, none);
        const bool listedTr = existePtr(QStringLiteral("TRCANBI"), refDestType, none);
        return listedE || listedTr;
    }
    return false;
}

std::optional<Decimal> leeNumeroRegional(const QString &text)
{
    return Decimal::parseLocale(text);
}

// Reads the text twice, digit by digit and through the regional conversion, and accepts it only
// when both give the same written number. "12,50" under "#.##0,0" gives 12.5 both ways.
bool esNumeroConMascara(const QString &text, const QString &mask)
{
    const QString t = text.trimmed();
    // The mask supplies just its signs, by position: in "#.##0,0" the second character is the
    // grouping sign and the sixth the decimal one. Its digit places are not compared with the
    // text.
    const QChar group = mask.size() >= 2 ? mask.at(1) : QChar();
    const QChar point = mask.size() >= 6 ? mask.at(5) : QChar();

    // Digit by digit in double precision, as the original read it: a number with more
    // significant digits than a double holds reads differently from its text and is refused.
    double digits = 0;
    // -1 means no decimal sign has been seen yet; from 0 up it counts the digits after it, which
    // is how a second sign is noticed.
    int decimals = -1;
    bool negative = false;
    for (qsizetype i = 0; i < t.size(); ++i) {
        const QChar c = t.at(i);
        if (c >= u'0' && c <= u'9') {
            digits = std::floor(digits * 10 + 0.05) + (c.unicode() - u'0');
            if (decimals >= 0)
                ++decimals;
        } else if (c == u'-') {
            if (i != 0)
                return false;
            negative = true;
        } else if (!point.isNull() && c == point) {
            if (decimals != -1)
                return false;
            decimals = 0;
        } else if (group.isNull() || c != group) {
            // A grouping sign is skipped wherever it stands; any other character ends the reading.
            return false;
        }
    }
    if (decimals > 0) {
        const double scale = std::pow(10.0, decimals);
        // The added half-unit keeps binary error from pulling the quotient below its value.
        digits = digits / scale + 0.05 / scale;
        digits = std::floor(digits * scale + 0.5) / scale;
    }
    if (negative)
        digits = -digits;
    if (digits == 0)
        digits = 0; // no "-0"

    // The regional conversion reads the untrimmed text with its trailing decimal zeros and a
    // trailing separator removed, every "." taken for ",".
    QString regional = text;
    if (!point.isNull() && regional.contains(point)) {
        // The zeros are cut only after a decimal sign, so 100 stays whole while 100,00 becomes
        // 100. Left in, they could make the decimal's text differ from the double's, which has no
        // trailing zeros.
        while (regional.endsWith(u'0'))
            regional.chop(1);
        if (regional.endsWith(point))
            regional.chop(1);
    }
    regional.replace(u'.', u',');
    const std::optional<Decimal> converted = leeNumeroRegional(regional);
    if (!converted)
        return false;
    // Both sides as the program writes numbers: a double with 15 significant digits (an
    // exponent beyond them), a decimal with every digit.
    return QString::number(digits, 'g', 15) == converted->toDotString();
}

} // namespace UtilFnc
