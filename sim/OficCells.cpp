#include "OficCells.h"

#include <QDate>

namespace OficCells {
namespace {

// How many ASCII digits stand in t from i on.
qsizetype cifrasDesde(QStringView t, qsizetype i)
{
    qsizetype n = 0;
    while (i + n < t.size() && t[i + n] >= u'0' && t[i + n] <= u'9')
        ++n;
    return n;
}

// The cell without one final line feed: the patterns these checks replace ended in "$", which
// also matches before a final line feed, and the simulator keeps accepting what it accepted.
QStringView sinSaltoFinal(QStringView t)
{
    return t.endsWith(u'\n') ? t.chopped(1) : t;
}

} // namespace

bool esFecha(const QString &t)
{
    if (t.isEmpty())
        return true;
    return t.size() == 8 && cifrasDesde(t, 0) == 8 &&
           QDate::fromString(t, QStringLiteral("ddMMyyyy")).isValid();
}

bool esEntero(QStringView t)
{
    t = sinSaltoFinal(t);
    const qsizetype signo = t.startsWith(u'-') ? 1 : 0;
    const qsizetype cifras = cifrasDesde(t, signo);
    return cifras >= 1 && cifras <= 10 && signo + cifras == t.size();
}

bool esDecimal(QStringView t, int decimales)
{
    if (t == u"0")
        return true;
    if (decimales < 0)
        return false;
    t = sinSaltoFinal(t);
    qsizetype i = t.startsWith(u'-') ? 1 : 0;
    const qsizetype enteros = cifrasDesde(t, i);
    i += enteros;
    if (enteros == 0 || i >= t.size() || t[i] != u'.')
        return false;
    ++i;
    return cifrasDesde(t, i) == decimales && i + decimales == t.size();
}

} // namespace OficCells
