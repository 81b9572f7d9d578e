// The record-set file reader (backups and batch logs): a file opens or is refused with an
// error, and what opens saves to a file that opens again with the same rows and values. A file
// read in one pass reads as the JSON reader reads the same document written otherwise.
#include "FuzzSupport.h"
#include "Recordset.h"
#include "ZelError.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

// What a file gives: the error raised, or its fields and every row with its status and values,
// then what is left once its pending changes are cancelled.
QString lectura(const QString &path)
{
    try {
        Recordset rs = Recordset::openFile(path);
        QString out;
        for (int i = 0; i < rs.fieldCount(); ++i)
            out += QStringLiteral("%1 %2 %3;").arg(rs.fieldInfo(i).name).arg(rs.fieldInfo(i).type)
                       .arg(rs.fieldInfo(i).definedSize);
        for (int pass = 0; pass < 2; ++pass) {
            for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
                out += QString::number(int(rs.status()));
                for (int i = 0; i < rs.fieldCount(); ++i) {
                    const Value v = rs.value(i);
                    out += QStringLiteral("|%1=").arg(int(v.type()));
                    if (v.type() == Value::Type::Date)
                        out += v.toDateTime().toString(Qt::ISODateWithMs);
                    else if (v.type() == Value::Type::Double)
                        out += QString::number(v.toDouble(), 'g', 17);
                    else if (v.type() == Value::Type::Decimal)
                        out += v.toDecimal().toDotString();
                    else if (!v.isNull() && !v.isEmpty())
                        out += v.toText();
                }
                out += u'\n';
            }
            rs.cancelBatch();
            out += QStringLiteral("--\n");
        }
        return out;
    } catch (const ZelError &e) {
        return QStringLiteral("error %1: %2").arg(e.number()).arg(e.description());
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Fuzz::ensureApplication();
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("in.TMP"));
    const QString copy = dir.filePath(QStringLiteral("out.TMP"));
    {
        QFile file(path);
        Fuzz::require(file.open(QIODevice::WriteOnly | QIODevice::Truncate), "temporary file");
        file.write(reinterpret_cast<const char *>(data), qint64(size));
    }
    if (size > 0 && data[0] == '{') {
        // The same document with a space after its first brace, which only the JSON reader
        // takes.
        const QString twin = dir.filePath(QStringLiteral("twin.TMP"));
        {
            QFile file(twin);
            Fuzz::require(file.open(QIODevice::WriteOnly | QIODevice::Truncate), "temporary file");
            file.write("{ ");
            file.write(reinterpret_cast<const char *>(data) + 1, qint64(size) - 1);
        }
        // Errors name their file: both are read under one name.
        Fuzz::require(lectura(path) == lectura(twin).replace(twin, path),
                      "the file reads as the JSON reader reads it");
    }
    Recordset rs;
    try {
        rs = Recordset::openFile(path);
    } catch (const ZelError &) {
        return 0;
    }
    const int fields = rs.fieldCount();
    QList<QList<Value>> before;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        QList<Value> row;
        for (int i = 0; i < fields; ++i)
            row.append(rs.value(i));
        before.append(row);
    }
    rs.save(copy);
    Recordset back = Recordset::openFile(copy);
    Fuzz::require(back.fieldCount() == fields, "the fields survive saving");
    qsizetype r = 0;
    for (back.moveFirst(); !back.eof(); back.moveNext(), ++r) {
        Fuzz::require(r < before.size(), "no row appears on saving");
        for (int i = 0; i < fields; ++i)
            Fuzz::require(back.value(i) == before[r][i], "the values survive saving");
    }
    Fuzz::require(r == before.size(), "no row is lost on saving");
    return 0;
}
