/*
 * Turns a state letter into a field's TypeUse and a digit pattern into its numeric mask.
 * MuestraEstadoCampo leaves the state code in Tag, so a later call with an empty letter, or
 * PesoCampo, starts from Tag alone. The mask setter does not touch that state.
 */
#include "BMainFields.h"

#include "FieldState.h"
#include "Entrel.h"
#include "EntrelMask.h"
#include "Value.h"
#include "ZelError.h"

namespace BMain {

namespace {

// The platform's conversion of a text to a 32-bit whole number.
qint32 toInteger32(const QString &text)
{
    // Held in 64 bits so that the range test sees a value such as 3000000000 before it is
    // narrowed.
    const qint64 n = Value(text).toInt();
    if (n < std::numeric_limits<qint32>::min() || n > std::numeric_limits<qint32>::max())
        throw ZelError(6, QStringLiteral("Desbordamiento"), QStringLiteral("Zel"));
    return qint32(n);
}

int useOfCode(qint32 code)
{
    if (code == 1)
        return Entrel::UseOptional;
    if (code == 0 || code > 1)
        return Entrel::UseMandatory;
    if (code == -10)
        return Entrel::UseShown;
    return Entrel::UseNotApplicable;
}

} // namespace

void MuestraEstadoCampo(Entrel *field, const QString &letter)
{
    qint32 code;
    if (!letter.isEmpty())
        code = FieldState::weight(letter);
    else if (field->tag().isEmpty())
        code = -10000;
    else
        code = toInteger32(field->tag());
    field->setTag(QString::number(code));
    field->setTypeUse(useOfCode(code));
}

void FijaMascaraNumerica(Entrel *field, const QString &pattern)
{
    field->setTypeMask(EntrelMask::Number);
    if (pattern.isEmpty()) {
        field->setNDecimals(2);
        field->setNIntegers(14);
        return;
    }
    const qsizetype point = pattern.indexOf(u'.') + 1; // 1-based; 0 without a point
    if (point == 0) {
        field->setNDecimals(0);
        field->setNIntegers(int(pattern.size()));
    } else {
        // "999999.99" has point 7 and size 9: 9 - 7 = 2 decimals, 7 - 1 = 6 integer digits.
        field->setNDecimals(int(pattern.size() - point));
        field->setNIntegers(int(point - 1));
    }
}

int PesoCampo(const Entrel *field)
{
    bool ok = false;
    // A failed toInt gives 0, which is itself a code (mandatory), so ok tells the two apart.
    const int peso = field->tag().toInt(&ok);
    return ok ? peso : -10000;
}

} // namespace BMain
