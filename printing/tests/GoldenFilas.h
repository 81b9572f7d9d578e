#pragma once

#include <QFile>
#include <QString>
#include <QStringList>

// Expected rows of a print image kept in a text file, one row a line, line breaks inside a
// row written as \r\n.
namespace GoldenFilas {

inline QStringList lee(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QStringList out;
    for (const QByteArray &linea : f.readAll().split('\n'))
        if (!linea.isEmpty())
            out << QString::fromUtf8(linea).replace(QStringLiteral("\\r\\n"), QStringLiteral("\r\n"));
    return out;
}

inline void escribe(const QString &path, const QStringList &filas)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return;
    for (QString fila : filas)
        f.write(fila.replace(QStringLiteral("\r\n"), QStringLiteral("\\r\\n")).toUtf8() + '\n');
}

} // namespace GoldenFilas
