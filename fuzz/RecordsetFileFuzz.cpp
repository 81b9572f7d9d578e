// The record-set file reader (backups and batch logs): a file opens or is refused with an
// error, and what opens saves to a file that opens again with the same rows and values. A file
// read in one pass reads as the JSON reader reads the same document written otherwise.
#include "FuzzSupport.h"
#include "LecturaRecordset.h"
#include "Recordset.h"
#include "ZelError.h"

#include <QFile>
#include <QTemporaryDir>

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
        Fuzz::require(LecturaRecordset(path) == LecturaRecordset(twin).replace(twin, path),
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
