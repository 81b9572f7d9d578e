/*
 * Builds queries on reference tables, bounded by a date, from names and conditions handed in as
 * text. Both list builders end in armaLista, which fills the request for the field to run;
 * ValidaRefCatalogo composes its own SELECT and runs it at once. Names pass through identifier and
 * filter values through condition. Parameters are positional, so the order of the list must follow
 * that of the "?" marks in the SQL.
 */
#include "CatAyuda.h"

#include "CDataBase.h"
#include "Entrel.h"
#include "Globals.h"
#include "StringTable.h"
#include "ZelError.h"

#include <QRegularExpression>

namespace CatAyuda {

namespace {

ZelError invalidArgument()
{
    return ZelError(5, QStringLiteral("Llamada a procedimiento o argumento no válidos"),
                    QStringLiteral("Zel"));
}


// A table or column name cannot be bound as a parameter, so it is checked before it is joined to
// the SQL. The argument itself is returned, which lets the check stand inside the concatenation.
const QString &identifier(const QString &name)
{
    if (!CDataBase::isIdentifier(name))
        throw invalidArgument();
    return name;
}

// A condition "column operator value": the pieces are joined without blanks (a word
// operator such as LIKE takes them), and a literal value becomes a bound parameter.
QString condition(const QString &column, const QString &comparison, const QString &value,
                  QList<Value> &params)
{
    static const QStringList operators = {
        QStringLiteral("="), QStringLiteral("<>"), QStringLiteral("!="), QStringLiteral("<"),
        QStringLiteral(">"), QStringLiteral("<="), QStringLiteral(">="), QStringLiteral("LIKE")};
    const QString op = comparison.trimmed().toUpper();
    // The operator goes into the SQL as text, so one outside the list is refused; blanks around it
    // and lower case are accepted.
    if (!operators.contains(op))
        throw invalidArgument();
    // "LIKE" gives COL LIKE ?, while "=" gives COL=?.
    const QString glue = op == u"LIKE" ? QStringLiteral(" ") : QString();

    const QString v = value.trimmed();
    QString operand;
    static const QRegularExpression quoted(QStringLiteral("^'((?:[^']|'')*)'$"));
    static const QRegularExpression whole(QStringLiteral("^-?\\d+$"));
    static const QRegularExpression decimal(QStringLiteral("^-?\\d+\\.\\d+$"));
    if (const QRegularExpressionMatch m = quoted.match(v); m.hasMatch()) {
        // A quote inside the text must come doubled: 'D''A' is bound as D'A, and '' as an empty
        // text.
        params << Value(m.captured(1).replace(QStringLiteral("''"), QStringLiteral("'")));
        operand = QStringLiteral("?");
    } else if (whole.match(v).hasMatch()) {
        params << Value(v.toLongLong());
        operand = QStringLiteral("?");
    } else if (decimal.match(v).hasMatch()) {
        params << Value(*Decimal::parseDot(v));
        operand = QStringLiteral("?");
    } else {
        // Neither quoted nor a number, so it is taken as a column name: nothing is added to
        // params, and text that is no identifier throws.
        operand = identifier(v);
    }
    return identifier(column) + glue + op + glue + operand;
}

void describeColumn(EntrelListRequest &request, qint16 index, int text, qint32 width)
{
    if (index < 0 || index >= request.columns.size())
        throw ZelError(9, QStringLiteral("Subíndice fuera del intervalo"), QStringLiteral("Zel"));
    EntrelColumn &column = request.columns[index];
    column.header = StringTable::text(text);
    column.description = column.header;
    column.width = width;
}

// extraCondition is empty or begins with " AND ", and params holds one value for each "?" in it. A
// bad column index throws after the SQL and parameters are already in the request, but before the
// control gets its connection.
void armaLista(Entrel &control, const QString &table, const QString &codeColumn,
               const QString &descColumn, QString &date, const QString &validFrom,
               const QString &validTo, const QString &extraCondition, QList<Value> params,
               EntrelListRequest &request, qint32 codeWidth, qint32 descWidth, qint16 codeIndex,
               qint16 descIndex)
{
    CDataBase &db = Inicio::baseDeDatos();
    // DBDate takes the date by reference, so the second call works on what the first left in it.
    const QString from = db.DBDate(date);
    const QString to = db.DBDate(date);
    // The validity period is half open: a row valid from day 10 to day 20 is listed on day 10 but
    // not on day 20. codeColumn stands unchecked in ORDER BY because its check in the column list
    // throws before the request's SQL is assigned.
    request.sql = QStringLiteral("SELECT ") + identifier(descColumn) + u',' +
                  identifier(codeColumn) + QStringLiteral(" FROM ") + identifier(table) +
                  QStringLiteral(" WHERE ") + identifier(validFrom) + QStringLiteral(" <= ") +
                  from + QStringLiteral(" AND ") + identifier(validTo) + QStringLiteral(" > ") +
                  to + extraCondition + QStringLiteral(" ORDER BY ") + codeColumn;
    request.params = std::move(params);
    request.codeColumn = codeIndex;
    request.descColumn = descIndex;
    describeColumn(request, codeIndex, 158, codeWidth);
    describeColumn(request, descIndex, 159, descWidth);
    control.setListConnection(db.Connection());
}

} // namespace

void ArmaListaCatalogo(Entrel &control, const QString &table, const QString &codeColumn,
                       const QString &descColumn, QString &date, const QString &validFrom,
                       const QString &validTo, EntrelListRequest &request, qint32 codeWidth,
                       qint32 descWidth, qint16 codeIndex, qint16 descIndex)
{
    armaLista(control, table, codeColumn, descColumn, date, validFrom, validTo, QString(), {},
              request, codeWidth, descWidth, codeIndex, descIndex);
}

void ArmaListaCatalogoFiltro(Entrel &control, const QString &table, const QString &codeColumn,
                             const QString &descColumn, QString &date, const QString &validFrom,
                             const QString &validTo, const QString &conditionColumn,
                             const QString &comparison, const QString &value,
                             EntrelListRequest &request, qint32 codeWidth, qint32 descWidth,
                             qint16 codeIndex, qint16 descIndex)
{
    QList<Value> params;
    // condition fills params as it writes the text, so this must be done before params is moved
    // into the call below.
    const QString extra =
        QStringLiteral(" AND ") + condition(conditionColumn, comparison, value, params);
    armaLista(control, table, codeColumn, descColumn, date, validFrom, validTo, extra,
              std::move(params), request, codeWidth, descWidth, codeIndex, descIndex);
}

bool ValidaRefCatalogo(const QString &table, const QString &codeColumn, const QString &codeValue,
                       QString &date, const QString &validFrom, const QString &validTo,
                       const QString &conditionColumn, const QString &comparison,
                       const QString &value, Recordset &rs)
{
    return trapped(QStringLiteral("CatAyuda.ValidaRefCatalogo"), [&] {
        CDataBase &db = Inicio::baseDeDatos();
        // The code's "?" comes first in the SQL, so its value opens the list; condition appends
        // the filter's value after it, or nothing when the filter compares two columns.
        QList<Value> params{Value(codeValue)};
        const QString from = db.DBDate(date);
        const QString to = db.DBDate(date);
        // Building this text also completes params, so it has to be finished before GetRs is given
        // them.
        const QString sql =
            QStringLiteral("SELECT * FROM ") + identifier(table) + QStringLiteral(" WHERE ") +
            identifier(codeColumn) + QStringLiteral(" = ? AND ") + identifier(validFrom) +
            QStringLiteral(" <= ") + from + QStringLiteral(" AND ") + identifier(validTo) +
            QStringLiteral(" > ") + to + QStringLiteral(" AND ") +
            condition(conditionColumn, comparison, value, params);
        return db.GetRs(sql, params, rs);
    });
}

} // namespace CatAyuda
