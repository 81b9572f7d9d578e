#include "FilasTexto.h"

#include "CDataBase.h"
#include "Recordset.h"

QStringList FilasTexto(CDataBase &db, const QString &sql)
{
    Recordset rs;
    db.GetRs(sql, {}, rs);
    QStringList out;
    for (; !rs.eof(); rs.moveNext()) {
        QStringList cells;
        for (int i = 0; i < rs.fieldCount(); ++i) {
            const Value v = rs.value(i);
            cells.append(v.isNull()                            ? QStringLiteral("null")
                         : v.type() == Value::Type::Decimal ? v.toDecimal().toDotString()
                                                             : v.toText());
        }
        out.append(cells.join(u'|'));
    }
    out.sort();
    return out;
}
