/*
 * Turns field values into text and cuts or pads it for the printed columns, with no state between
 * calls. The number formats check for null or empty before converting, so a missing value adds
 * nothing to its line.
 */
#include "CImpCompTexto.h"

#include "UtilFnc.h"

namespace CImpCompTexto {

QString repite(QChar c, int n)
{
    return QString(qMax(0, n), c);
}

QString blancos(int n)
{
    return repite(u' ', n);
}

QString alinea(const QString &texto, int width)
{
    // A value is never cut on a printed form: a longer one pushes the rest of the line on.
    return QString(qMax(0, width - int(texto.size())), u' ') + texto;
}

QString primeros(const QString &texto, int n)
{
    return texto.left(n);
}

QString ultimos(const QString &texto, int n)
{
    return texto.right(n);
}

QString texto(const Value &v)
{
    return UtilFnc::LeeCampoTexto(v);
}

QString cuatroDigitos(const Value &v)
{
    const QString t = texto(v);
    bool ok = false;
    const qlonglong n = t.trimmed().toLongLong(&ok);
    // Text that is no integer, and negative numbers, come back as they were; 12345 keeps its five
    // digits, since four is only a minimum.
    if (!ok || n < 0)
        return t;
    return QStringLiteral("%1").arg(n, 4, 10, QLatin1Char('0'));
}

QString conMiles(const Value &v, int decimales)
{
    if (v.isNull() || v.isEmpty())
        return QString();
    return v.toDecimal().format(decimales);
}

QString sinMiles(const Value &v, int decimales)
{
    if (v.isNull() || v.isEmpty())
        return QString();
    QString t = v.toDecimal().toDotString(decimales);
    t.replace(u'.', u',');
    return t;
}

} // namespace CImpCompTexto
