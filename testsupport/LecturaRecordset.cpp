/*
 * Flattens a record-set file into lines of text, so that two readings compare as plain strings.
 * One lambda formats a value and another walks the rows. The row pass runs before and after
 * cancelBatch(), with "--" between, and the order matters because cancelling alters what the
 * second pass reads.
 */
#include "LecturaRecordset.h"

#include "Recordset.h"
#include "ZelError.h"

#include <QStringList>

QString LecturaRecordset(const QString &path)
{
    // The type number in front keeps Empty and Null apart, since both leave the text blank.
    auto valor = [](const Value &v) {
        QString text;
        switch (v.type()) {
        case Value::Type::Empty: case Value::Type::Null:
            break;
        case Value::Type::Double:
            // Seventeen significant digits keep different doubles different: 0.1 reads
            // 0.10000000000000001.
            text = QString::number(v.toDouble(), 'g', 17);
            break;
        case Value::Type::Decimal:
            text = v.toDecimal().toDotString();
            break;
        case Value::Type::Date:
            text = v.toDateTime().toString(Qt::ISODateWithMs);
            break;
        default:
            text = v.toText();
        }
        return QString::number(int(v.type())) + u'=' + text;
    };
    try {
        Recordset rs = Recordset::openFile(path);
        QStringList out;
        for (int i = 0; i < rs.fieldCount(); ++i)
            out << QStringLiteral("%1 %2 %3")
                       .arg(rs.fieldInfo(i).name)
                       .arg(rs.fieldInfo(i).type)
                       .arg(rs.fieldInfo(i).definedSize);
        auto filas = [&] {
            for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
                QStringList fila{QString::number(int(rs.status()))};
                for (int i = 0; i < rs.fieldCount(); ++i)
                    fila << valor(rs.value(i));
                out << fila.join(u'|');
            }
        };
        rs.setFilter(Recordset::FilterNone);
        filas();
        rs.cancelBatch();
        out << QStringLiteral("--");
        filas();
        return out.join(u'\n');
    } catch (const ZelError &e) {
        // Lines gathered before the throw are dropped; only the error is returned.
        return QStringLiteral("error %1: %2").arg(e.number()).arg(e.description());
    }
}
