/*
 * Answers texts by number from a hash that is filled from a resource on the first request and not
 * changed afterwards. Both text() and contains() go through table(), but only text() reports a
 * number the hash lacks, through the handler kept in falta, which may be null.
 */
#include "StringTable.h"

#include <QFile>
#include <QHash>
#include <QTextStream>

#include <atomic>

namespace StringTable {
namespace {

QHash<int, QString> load()
{
    QHash<int, QString> table;
    QFile file(QStringLiteral(":/zel/strings.tsv"));
    // A resource that does not open leaves the hash empty for the rest of the run: each text()
    // then finds its number missing.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return table;
    QTextStream in(&file);
    in.setEncoding(QStringConverter::Utf8);
    while (!in.atEnd()) {
        const QString line = in.readLine();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        const int tab = line.indexOf(u'\t');
        bool ok = false;
        const int number = line.left(tab).toInt(&ok);
        Q_ASSERT_X(ok && tab > 0, "StringTable", "malformed line in strings.tsv");
        if (!ok || tab < 0)
            continue;
        QString text = line.mid(tab + 1);
        text.replace(QStringLiteral("\\r"), QStringLiteral("\r"));
        text.replace(QStringLiteral("\\n"), QStringLiteral("\n"));
        // A number listed twice keeps its last text.
        table.insert(number, text);
    }
    return table;
}

const QHash<int, QString> &table()
{
    static const QHash<int, QString> loaded = load();
    return loaded;
}

std::atomic<Falta> falta{nullptr};

} // namespace

QString text(int number)
{
    const auto found = table().constFind(number);
    if (found != table().cend())
        return *found;
    if (const Falta handler = falta.load())
        handler(number);
    return QString();
}

Falta alFaltar(Falta handler)
{
    return falta.exchange(handler);
}

bool contains(int number)
{
    return table().contains(number);
}

} // namespace StringTable
