// The batch write-back of an updatable record set (Recordset::UpdateBatch): its added, changed
// and deleted rows written to its one base table by key, in one transaction.
#include "CDataBase.h"

#include "CDataBasePrivate.h"

#include <QHash>
#include <QScopeGuard>
#include <QSqlQuery>

#include <map>
#include <utility>

namespace {

// What a write-back works out from its table's shape and the fields its record set read: each
// field's name as the table knows it, whether it is written and whether it identifies a row
// (its key, else every stored column it was read with); and the statement of each shape of
// row. The same table read with the same fields writes back with the same plan: an accepted
// item writes its rows back one at a time.
struct Plan
{
    QStringList fields;
    CDataBasePrivate::TableShape shape;
    QStringList names;
    QList<char> isStored, isWhere;
    QHash<QByteArray, QString> sql;
};

Plan &planOf(const QString &table, const QList<FieldInfo> &fields,
             const CDataBasePrivate::TableShape &shape)
{
    thread_local QHash<QString, Plan> plans;
    Plan &plan = plans[table.toLower()];
    bool same = plan.fields.size() == fields.size() && plan.shape.stored == shape.stored &&
                plan.shape.keys == shape.keys;
    for (qsizetype i = 0; same && i < fields.size(); ++i)
        same = plan.fields[i] == fields[i].name;
    if (same)
        return plan;
    plan = Plan{};
    plan.shape = shape;
    const qsizetype count = fields.size();
    plan.fields.reserve(count);
    plan.names.reserve(count);
    plan.isStored.resize(count);
    plan.isWhere.resize(count);
    for (qsizetype i = 0; i < count; ++i) {
        plan.fields.append(fields[i].name);
        plan.names.append(fields[i].name.toLower());
        plan.isStored[i] = shape.stored.contains(plan.names[i]);
        plan.isWhere[i] =
            plan.isStored[i] && (shape.keys.isEmpty() || shape.keys.contains(plan.names[i]));
    }
    return plan;
}

} // namespace

void CDataBase::writeBatch(Recordset &rs)
{
    CDataBasePrivate::olvidaReferencias(this, QStringLiteral("UPDATE ") + rs.m_baseTable);
    if (rs.m_baseTable.isEmpty())
        throw ZelError(ProviderFailureNumber,
                       QStringLiteral("No se pueden actualizar los datos: la consulta no lee una "
                                      "sola tabla."),
                       QStringLiteral("Zel"));
    const QString table = rs.m_baseTable;
    const int fieldCount = rs.fieldCount();
    Plan &plan = planOf(table, rs.m_fields, Query::shapeOf(*this, table));
    const QStringList &names = plan.names;
    const QList<char> &isStored = plan.isStored;
    const QList<char> &isWhere = plan.isWhere;

    // A row's WHERE part: its shape goes into the key (nulls have no mark), its values into params.
    auto whereOf = [&](int row, QByteArray &shape, QList<Value> &params) {
        for (int i = 0; i < fieldCount; ++i) {
            if (!isWhere[i])
                continue;
            const Value v = rs.m_columns[i].at(row);
            if (v.isNull() || v.isEmpty()) {
                shape += 'n';
            } else {
                shape += 'v';
                params.append(v);
            }
        }
    };
    auto whereText = [&](const QByteArray &shape, qsizetype at) {
        QStringList conditions;
        for (int i = 0; i < fieldCount; ++i) {
            if (!isWhere[i])
                continue;
            conditions.append(names[i] + (shape[at++] == 'n' ? QStringLiteral(" IS NULL")
                                                              : QStringLiteral(" = ?")));
        }
        return conditions.join(QStringLiteral(" AND "));
    };

    // One row's statement run with its values; a changed or deleted row must have been there.
    QList<Value> params;
    auto run = [&](QSqlQuery &q, const QString &sql, Recordset::Status status) {
        const auto reset = qScopeGuard([&] { CDataBasePrivate::resetStatement(q); });
        for (qsizetype i = 0; i < params.size(); ++i)
            q.bindValue(int(i), CDataBasePrivate::bindable(params[i]));
        if (!q.exec())
            throw providerError(q.lastError(), sql);
        if (status != Recordset::Status::New && q.numRowsAffected() == 0)
            throw ZelError(ProviderFailureNumber,
                           QStringLiteral("No se encontró la fila para actualizar. Puede haber "
                                          "sido modificada o eliminada desde que se leyó."),
                           QStringLiteral("Zel"));
    };

    BeginTrans();
    m_providerErrors.clear();
    // One prepared statement per shape of row: a batch repeats a few shapes, and the SQL text
    // is built only for the first row of each.
    std::map<QByteArray, std::pair<QString, QSqlQuery>> statements;
    try {
        QByteArray shape;
        // The statement of the row before: rows of one shape in a row run it again as it is,
        // since nothing looked up another statement in between.
        QByteArray shapeBefore;
        QSqlQuery *before = nullptr;
        const QString *sqlBefore = nullptr;
        for (int r = 0; r < rs.rowCount(); ++r) {
            const Recordset::Status status = rs.rowStatus(r);
            if (status == Recordset::Status::Unmodified)
                continue;
            // A row added or changed has its values beside the stored ones; a field not set
            // since it was stored holds the stored value.
            const Recordset::Edit *edit = rs.editOf(r);
            shape.clear();
            params.clear();
            switch (status) {
            case Recordset::Status::Unmodified:
                continue;
            case Recordset::Status::New: {
                const QList<Value> &values = edit->values;
                shape += 'N';
                for (int i = 0; i < fieldCount; ++i) {
                    const bool written = isStored[i] && !values[i].isEmpty();
                    shape += written ? 'w' : '-';
                    if (written)
                        params.append(values[i]);
                }
                break;
            }
            case Recordset::Status::Modified: {
                if (!edit)
                    continue;
                const QList<Value> &values = edit->values;
                shape += 'M';
                bool any = false;
                const bool stored = rs.rowStored(r);
                for (int i = 0; i < fieldCount; ++i) {
                    const bool written =
                        isStored[i] && edit->isTouched(i) &&
                        !(values[i] == (stored ? rs.m_columns[i].at(r) : Value()));
                    shape += written ? 'w' : '-';
                    if (written) {
                        any = true;
                        params.append(values[i].isEmpty() ? Value::null() : values[i]);
                    }
                }
                if (!any)
                    continue;
                whereOf(r, shape, params);
                break;
            }
            case Recordset::Status::Deleted:
                if (!rs.rowStored(r) || fieldCount == 0)
                    continue; // added and deleted again: never stored
                shape += 'D';
                whereOf(r, shape, params);
                break;
            }
            if (before && shape == shapeBefore) {
                run(*before, *sqlBefore, status);
                continue;
            }
            auto prepared = statements.find(shape);
            if (prepared == statements.end()) {
                QString &sql = plan.sql[shape];
                if (sql.isEmpty()) {
                    if (shape[0] == 'N') {
                        QStringList columns;
                        QStringList marks;
                        for (int i = 0; i < fieldCount; ++i) {
                            if (shape[1 + i] == 'w') {
                                columns.append(names[i]);
                                marks.append(QStringLiteral("?"));
                            }
                        }
                        sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                  .arg(table, columns.join(u','), marks.join(u','));
                    } else if (shape[0] == 'M') {
                        QStringList sets;
                        for (int i = 0; i < fieldCount; ++i) {
                            if (shape[1 + i] == 'w')
                                sets.append(names[i] + QStringLiteral(" = ?"));
                        }
                        sql = QStringLiteral("UPDATE %1 SET %2 WHERE ").arg(table, sets.join(u','));
                        sql += whereText(shape, 1 + fieldCount);
                    } else {
                        sql = QStringLiteral("DELETE FROM %1 WHERE ").arg(table);
                        sql += whereText(shape, 1);
                    }
                }
                prepared = statements.emplace(shape, std::pair(sql, QSqlQuery(Connection()))).first;
                if (isPostgres() && !prepared->second.second.prepare(sql))
                    throw providerError(prepared->second.second.lastError(), sql);
            }
            const QString &sql = prepared->second.first;
            // On SQLite the statement of the shape is kept across batches; looked up per row,
            // since looking up another may have let it go.
            QSqlQuery &own = prepared->second.second;
            QSqlQuery &q = Query::statementFor(*this, own, sql);
            if (&q == &own && own.lastQuery() != sql && !own.prepare(sql))
                throw providerError(own.lastError(), sql);
            shapeBefore = shape;
            before = &q;
            sqlBefore = &sql;
            run(q, sql, status);
        }
        statements.clear();
        CommitTrans();
    } catch (...) {
        const auto errors = m_providerErrors;
        try {
            RollBackTrans();
        } catch (...) {
        }
        // Freed only now: PostgreSQL refuses to deallocate a prepared statement inside a
        // failed transaction, and the statement would stay on the server.
        statements.clear();
        m_providerErrors = errors;
        throw;
    }
}
