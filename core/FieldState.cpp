/*
 * Finds a letter's code by linear search; -10000 is no code of the table, so it marks an unknown
 * letter.
 */
#include "FieldState.h"

namespace FieldState {

qint32 weight(const QString &letter)
{
    struct Weight
    {
        const char16_t *letter;
        qint32 code;
    };
    static constexpr Weight weights[] = {
        {u"O", 0},  {u"P", -100}, {u"F", 1}, {u"V", -10}, {u"S", -11}, {u"D", -12},
        {u"C", -5}, {u"1", 2},    {u"2", 3}, {u"3", 4},   {u"4", 5},   {u"5", 6},
    };
    for (const Weight &w : weights) {
        if (letter == QStringView(w.letter))
            return w.code;
    }
    return -10000;
}

} // namespace FieldState
