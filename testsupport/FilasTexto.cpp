/*
 * Runs a query and turns each row into one text; the two public functions share that walk and
 * differ only in the function they pass to write a cell.
 */
#include "FilasTexto.h"

#include "CDataBase.h"
#include "Recordset.h"

namespace {

QStringList filas(CDataBase &db, const QString &sql, QString (*celda)(const Value &))
{
    Recordset rs;
    db.GetRs(sql, {}, rs);
    QStringList out;
    for (; !rs.eof(); rs.moveNext()) {
        QStringList cells;
        for (int i = 0; i < rs.fieldCount(); ++i) {
            // Nulls are settled here, so `celda` is called only with values that are not null.
            const Value v = rs.value(i);
            cells.append(v.isNull() ? QStringLiteral("null") : celda(v));
        }
        out.append(cells.join(u'|'));
    }
    out.sort();
    return out;
}

} // namespace

QStringList FilasTexto(CDataBase &db, const QString &sql)
{
    return filas(db, sql, [](const Value &v) {
        return v.type() == Value::Type::Decimal ? v.toDecimal().toDotString() : v.toText();
    });
}

QStringList FilasLeidas(CDataBase &db, const QString &sql)
{
    return filas(db, sql, [](const Value &v) {
        if (v.type() == Value::Type::Date)
            return v.toDateTime().date().toString(QStringLiteral("dd/MM/yyyy"));
        // Text goes out as it stands even if it reads as a number: "0001" keeps its zeros.
        if (v.type() != Value::Type::Text && v.isNumeric())
            return v.toDecimal().toDotString();
        return v.toText();
    });
}
