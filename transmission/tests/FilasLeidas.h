#pragma once

#include "CDataBase.h"
#include "Recordset.h"

#include <QStringList>

// The rows of a query as the same texts on both databases, cells joined by "|": Null as
// "null", numbers with "." and no trailing zeros, dates dd/mm/yyyy; sorted.
inline QStringList filasLeidas(CDataBase &db, const QString &sql)
{
    Recordset rs;
    db.GetRs(sql, {}, rs);
    QStringList out;
    for (; !rs.eof(); rs.moveNext()) {
        QStringList cells;
        for (int i = 0; i < rs.fieldCount(); ++i) {
            const Value v = rs.value(i);
            if (v.isNull())
                cells << QStringLiteral("null");
            else if (v.type() == Value::Type::Date)
                cells << v.toDateTime().date().toString(QStringLiteral("dd/MM/yyyy"));
            else if (v.type() != Value::Type::Text && v.isNumeric())
                cells << v.toDecimal().toDotString();
            else
                cells << v.toText();
        }
        out << cells.join(u'|');
    }
    out.sort();
    return out;
}
