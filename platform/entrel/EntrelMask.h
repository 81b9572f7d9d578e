#pragma once

#include "Value.h"

#include <QString>
#include <QValidator>

#include <optional>

// The input masks of the data-entry field: what may be typed, how a finished text is put
// into its shown form, and the typed value behind a text. Kept apart from the widget so the
// rules can be read (and tested) on their own.
namespace EntrelMask {

enum Kind : int {
    Text = 0,        // free text
    Whole = 1,       // whole number of at most NIntegers digits
    WholeAlt = 2,    // the same as Whole
    WholeDigits = 3, // whole number, digits only (never signed)
    NumberQty = 4,   // the same as Number
    Date = 5,        // dd/mm/yyyy
    NumberPlain = 6, // number with decimals, no thousands separators
    Number = 7,      // number with NIntegers/NDecimals digits, "#.##0,00" form
};

// What the mask rules need to know of a field.
struct Settings
{
    int kind = Text;
    int nIntegers = 14;
    int nDecimals = 2;
    bool negative = false; // a leading "-" may be typed
    bool upperCase = false;
    bool zeroFill = false; // whole numbers shown with NIntegers digits ("0001")

    bool operator==(const Settings &) const = default;
};

bool isWhole(int kind);
bool isDecimal(int kind);
bool isNumeric(int kind);

// Whether a text typed so far can still become a value of the mask. Upper-cases the text
// when the field asks for it.
QValidator::State check(const Settings &s, QString &input);

// The shown form of a finished text ("1234,5" becomes "1.234,50", "1022024" is refused,
// "01022024" becomes "01/02/2024"); nullopt when the text is no value of the mask. An empty
// or blank text stays empty.
std::optional<QString> normalize(const Settings &s, const QString &text);

// The typed value of a text: Empty for an empty text or one that is no value of the mask;
// a whole number, a Decimal, a date or the text itself.
Value valueOf(const Settings &s, const QString &text);

// The text that shows a value: Empty and Null give the empty text.
QString textOf(const Settings &s, const Value &value);

} // namespace EntrelMask
