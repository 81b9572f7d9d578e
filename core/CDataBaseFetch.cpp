// Reading a statement's rows into a record set: straight from the SQLite statement where it
// can, through Qt's values elsewhere, each cell to the type of its column.
#include "CDataBase.h"

#include "CDataBasePrivate.h"
#include "DbDialect.h"

#include <QHash>
#include <QMutex>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

#include <sqlite3.h>

#include <algorithm>
#include <utility>

namespace {

// Equal texts of a column held once: codes and names repeat down a table. A column whose
// texts hardly repeat stops being looked up once a dictionary's worth of them has been seen.
class SharedTexts
{
public:
    // Only texts reach the counters, since the type is tested before lookingUp() is called. A hit
    // returns a Value built on the QString already held, so equal cells of a column share one
    // buffer through Qt's implicit sharing.
    Value share(Value v)
    {
        if (v.type() != Value::Type::Text || !lookingUp())
            return v; // nulls and numbers count for nothing
        QString text = v.toText();
        if (const auto it = m_seen.constFind(text); it != m_seen.cend()) {
            ++m_hits;
            return Value(*it);
        }
        // A full dictionary takes no more entries but still answers for the 4096 it holds; later
        // new texts pass through unshared.
        if (m_seen.size() < Distinct)
            m_seen.insert(text, text);
        return v;
    }

    // The text of UTF-8 bytes of the embedded database, found by its bytes before it is decoded.
    QString text(const char *utf8, int size)
    {
        if (!lookingUp())
            return QString::fromUtf8(utf8, size);
        // fromRawData wraps SQLite's bytes without copying them, which is enough for a look-up.
        // The insert below makes a real copy, because SQLite may reuse that memory at the next
        // step.
        if (const auto it = m_seenBytes.constFind(QByteArray::fromRawData(utf8, size));
            it != m_seenBytes.cend()) {
            ++m_hits;
            return *it;
        }
        QString text = QString::fromUtf8(utf8, size);
        if (m_seenBytes.size() < Distinct)
            m_seenBytes.insert(QByteArray(utf8, size), text);
        return text;
    }

private:
    static constexpr int Distinct = 4096;

    bool lookingUp()
    {
        if (m_off)
            return false;
        // The test starts at look-up 4097 and is repeated at each later one. With 2048 hits by
        // then, 4096 < 4097 turns the look-ups off; with 2049 hits, 4098 is not below 4097 and
        // they go on. Emptying the tables does no harm to texts already handed out, as each
        // QString keeps its own share of the data.
        if (++m_lookups > Distinct && m_hits * 2 < m_lookups) {
            m_off = true;
            m_seen = {};
            m_seenBytes = {};
            return false;
        }
        return true;
    }

    // One column can use both tables: text() fills the one keyed by bytes, share() the one keyed
    // by decoded text. The counters are common to both, so they are given up together.
    QHash<QString, QString> m_seen;
    QHash<QByteArray, QString> m_seenBytes;
    int m_lookups = 0;
    int m_hits = 0;
    bool m_off = false;
};

// What fetch keeps about a column while reading. While typeKnown is false, the type in info is
// provisional and cells may still change it.
struct Column
{
    FieldInfo info;
    bool typeKnown = true;
    SharedTexts texts;
};

// Turns a cell into the type of its column. A numeric or date text that cannot be converted is
// kept as text, so one odd cell neither fails the fetch nor loses its content.
Value convertCell(const QVariant &v, const FieldInfo &f)
{
    if (v.isNull())
        return Value::null();
    switch (f.type) {
    case AdType::Integer:
    case AdType::SmallInt:
    case AdType::BigInt:
    case AdType::TinyInt: {
        bool ok = false;
        const qlonglong n = v.toLongLong(&ok);
        // A text is kept out of this branch even when it parses as a whole number: "12" found in
        // an integer column becomes a Decimal, and what parseDot refuses stays text.
        if (ok && v.typeId() != QMetaType::QString)
            return Value(qint64(n));
        const auto d = Decimal::parseDot(v.toString());
        return d ? Value(*d) : Value(v.toString());
    }
    case AdType::Numeric:
    case AdType::Decimal:
    case AdType::Currency: {
        if (v.typeId() == QMetaType::Double)
            return Value(Decimal::fromDouble(v.toDouble()));
        if (v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int)
            return Value(Decimal(static_cast<long long>(v.toLongLong())));
        // Text is parsed as a decimal first, so its digits do not pass through a double. Only what
        // parseDot refuses is tried as a double: "1.5e3" gives 1500, and "abc" stays text.
        const QString s = v.toString();
        if (auto d = Decimal::parseDot(s))
            return Value(*d);
        bool ok = false;
        const double dbl = s.toDouble(&ok); // exponent forms
        return ok ? Value(Decimal::fromDouble(dbl)) : Value(s);
    }
    case AdType::Double:
    case AdType::Single:
        return Value(v.toDouble());
    case AdType::Boolean:
        return Value(v.toBool());
    case AdType::DBTimeStamp:
    case AdType::Date:
    case AdType::DBDate: {
        if (v.typeId() == QMetaType::QDateTime)
            return Value(v.toDateTime());
        if (v.typeId() == QMetaType::QDate)
            return Value(v.toDate());
        const Value text(v.toString());
        // The error is swallowed on purpose: a date column holding something else delivers the
        // text as it was stored.
        try {
            return Value(text.toDateTime());
        } catch (const ZelError &) {
            return text;
        }
    }
    default:
        if (v.typeId() == QMetaType::QByteArray)
            return Value(QString::fromUtf8(v.toByteArray()));
        return Value(v.toString());
    }
}

// The sample matters only for fields Qt reports as Double, where the type the value arrived in
// tells float8 from numeric. An invalid QVariant, as fetch passes for a column without values,
// gives Numeric.
FieldInfo typeOfPostgresField(const QSqlField &field, const QVariant &sample)
{
    FieldInfo f;
    switch (field.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
        f.type = AdType::Integer;
        break;
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        f.type = AdType::BigInt;
        break;
    case QMetaType::Short:
        f.type = AdType::SmallInt;
        break;
    case QMetaType::Double:
        // numeric arrives as text under high precision; float8 as a double
        f.type = sample.typeId() == QMetaType::Double ? AdType::Double : AdType::Numeric;
        break;
    case QMetaType::Bool:
        f.type = AdType::Boolean;
        break;
    case QMetaType::QDateTime:
    case QMetaType::QDate:
        f.type = AdType::DBTimeStamp;
        break;
    default:
        f.type = AdType::VarChar;
        // Qt reports an unknown length as a negative number; it is stored as 0.
        f.definedSize = field.length() > 0 ? field.length() : 0;
        break;
    }
    return f;
}

// Must be asked while the statement still stands on the cell's row. sqliteCell reads each cell in
// its own storage class, so calling it first does not alter the answer.
int storageType(sqlite3_stmt *stmt, int column)
{
    switch (sqlite3_column_type(stmt, column)) {
    case SQLITE_INTEGER:
        return AdType::BigInt;
    case SQLITE_FLOAT:
        return AdType::Numeric;
    default:
        return AdType::VarChar;
    }
}

// "yyyy-MM-dd[ HH:mm:ss]" as both databases store dates, straight from the statement's bytes;
// false for anything else, which goes the long way.
bool isoDateMSecs(const char *s, int n, qint64 &msecs)
{
    // The length is tested first, because the fixed offsets used from here on exist only in texts
    // of 10 or 19 bytes. A text with fractions of a second is longer and is refused here.
    if ((n != 19 && n != 10) || s[4] != '-' || s[7] != '-')
        return false;
    // Offset and length of year, month, day, hour, minute and second. A 10-byte text uses the
    // first three only, leaving the time at midnight.
    int parts[6] = {0, 0, 0, 0, 0, 0};
    const int starts[6] = {0, 5, 8, 11, 14, 17};
    const int lengths[6] = {4, 2, 2, 2, 2, 2};
    for (int p = 0; p < (n == 19 ? 6 : 3); ++p) {
        for (int i = starts[p]; i < starts[p] + lengths[p]; ++i) {
            if (s[i] < '0' || s[i] > '9')
                return false;
            parts[p] = parts[p] * 10 + (s[i] - '0');
        }
    }
    const QDate date(parts[0], parts[1], parts[2]);
    if (!date.isValid())
        return false;
    int ofDay = 0;
    if (n == 19) {
        if ((s[10] != ' ' && s[10] != 'T') || s[13] != ':' || s[16] != ':')
            return false;
        const QTime time(parts[3], parts[4], parts[5]);
        if (!time.isValid())
            return false;
        ofDay = time.msecsSinceStartOfDay();
    }
    constexpr qint64 UnixEpochDay = 2440588;
    // Whole days since 1970-01-01 in milliseconds, plus the time of day, with no time zone
    // applied. "1970-01-02 00:00:01" gives (2440589 - 2440588) * 86400000 + 1000 = 86401000;
    // earlier dates give negative days.
    msecs = (date.toJulianDay() - UnixEpochDay) * 86400000 + ofDay;
    return true;
}

// The common cells of the embedded database go into their column without a QVariant or a
// Value: what convertCell makes of them, made directly. False for the rest.
bool appendSqliteCell(sqlite3_stmt *stmt, int i, int type, SharedTexts &texts,
                      RecordsetColumn &out)
{
    // A true return has appended exactly one cell and a false one none. The caller relies on this
    // to take the long way without making this column longer than the others.
    const int storage = sqlite3_column_type(stmt, i);
    if (storage == SQLITE_NULL) {
        out.appendNull();
        return true;
    }
    switch (type) {
    case AdType::Integer:
    case AdType::SmallInt:
    case AdType::BigInt:
    case AdType::TinyInt:
        // SQLite lets a cell hold another storage class than its column declares, so a text in an
        // integer column is possible and is left to convertCell.
        if (storage != SQLITE_INTEGER)
            return false;
        out.appendInt(sqlite3_column_int64(stmt, i));
        return true;
    case AdType::Numeric:
    case AdType::Decimal:
    case AdType::Currency:
        if (storage == SQLITE_FLOAT)
            out.appendDecimal(Decimal::fromDouble(sqlite3_column_double(stmt, i)));
        else if (storage == SQLITE_INTEGER)
            out.appendDecimal(Decimal(static_cast<long long>(sqlite3_column_int64(stmt, i))));
        else
            return false;
        return true;
    case AdType::Double:
    case AdType::Single:
        if (storage == SQLITE_FLOAT)
            out.appendDouble(sqlite3_column_double(stmt, i));
        else if (storage == SQLITE_INTEGER)
            out.appendDouble(double(sqlite3_column_int64(stmt, i)));
        else
            return false;
        return true;
    // Left to convertCell, whose toBool accepts numbers and texts alike.
    case AdType::Boolean:
        return false;
    case AdType::DBTimeStamp:
    case AdType::Date:
    case AdType::DBDate: {
        if (storage != SQLITE_TEXT)
            return false;
        // The text is asked for before its byte count, so the count belongs to the UTF-8 form. The
        // pointer holds only until the statement moves on.
        const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(stmt, i));
        qint64 msecs = 0;
        if (!isoDateMSecs(text, sqlite3_column_bytes(stmt, i), msecs))
            return false;
        out.appendDateMSecs(msecs);
        return true;
    }
    default: {
        if (storage != SQLITE_TEXT)
            return false;
        const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(stmt, i));
        out.appendText(texts.text(text, sqlite3_column_bytes(stmt, i)));
        return true;
    }
    }
}

// One cell of the row the statement stands on, as Qt's SQLite driver hands it out.
QVariant sqliteCell(sqlite3_stmt *stmt, int column)
{
    switch (sqlite3_column_type(stmt, column)) {
    case SQLITE_INTEGER:
        return QVariant(qlonglong(sqlite3_column_int64(stmt, column)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(stmt, column));
    case SQLITE_NULL:
        // A null of type QString, so that isNull() is true and convertCell answers with a null
        // Value.
        return QVariant(QMetaType::fromType<QString>());
    case SQLITE_BLOB:
        // The QByteArray copies the bytes, since SQLite's own buffer does not outlive the row.
        return QVariant(QByteArray(static_cast<const char *>(sqlite3_column_blob(stmt, column)),
                                   sqlite3_column_bytes(stmt, column)));
    default: {
        const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(stmt, column));
        return QVariant(QString::fromUtf8(text, sqlite3_column_bytes(stmt, column)));
    }
    }
}

// The one table a simple "SELECT ... FROM table [WHERE ...]" reads; empty for anything else.
QString baseTableOf(const QString &sql)
{
    // The table name must be a plain identifier followed by the end, a semicolon or one of the
    // listed keywords. "SELECT * FROM T1 WHERE X = 1" gives T1, while "SELECT * FROM T1, T2" or an
    // alias after the name gives an empty string, which writeBatch refuses.
    static const QRegularExpression re(
        QStringLiteral("^\\s*SELECT\\s.+?\\sFROM\\s+([A-Za-z_][A-Za-z0-9_]*)\\s*"
                       "(?:$|WHERE\\s|ORDER\\s|GROUP\\s|FOR\\s|LIMIT\\s|;)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    const auto m = re.match(sql);
    return m.hasMatch() ? m.captured(1) : QString();
}

// The type of a declared column type name, worked out once per name.
FieldInfo declaredType(const char *decl)
{
    // The table is shared by all threads. The result is copied out while the lock is held, because
    // another thread's insert could move the entries.
    static QMutex mutex;
    static QHash<QByteArray, FieldInfo> known;
    const QMutexLocker lock(&mutex);
    const QByteArray key(decl);
    auto it = known.constFind(key);
    if (it == known.constEnd())
        it = known.insert(key, DbDialect::typeOfDeclared(QString::fromUtf8(decl)));
    return *it;
}


} // namespace

// Runs the statement and reads all its rows before it sets the fields, because expression columns
// and PostgreSQL columns may get their type from their values. An error in the run or midway
// through the rows throws, so no partly read record set is returned.
Recordset CDataBase::fetch(const QString &sql, const QList<Value> &params, int kind)
{
    return guarded([&](QSqlQuery &fresh) {
        CDataBasePrivate::KeptColumns *kept = nullptr;
        // q may be fresh or a statement kept from an earlier call, so everything below must use q
        // and not fresh.
        QSqlQuery &q = Query::statementFor(*this, fresh, sql, &kept);
        // Runs on return and on throw alike: a statement that may be used again must not be left
        // standing on a row.
        const auto reset = qScopeGuard([&] { CDataBasePrivate::resetStatement(q); });
        // Both settings have to be in place before the query runs. High precision makes PostgreSQL
        // numerics arrive as text, which convertCell can parse without going through a double.
        q.setForwardOnly(true);
        q.setNumericalPrecisionPolicy(QSql::HighPrecision);
        runQuery(q, sql, params);

        Recordset rs;
        sqlite3_stmt *stmt = isPostgres() ? nullptr : CDataBasePrivate::sqliteStatement(q);
        // SQLite counts how often it has prepared a statement again by itself, for example after a
        // schema change; the 0 reads the count without resetting it. A count other than the one
        // kept means the kept fields may no longer describe the columns.
        const int prepared =
            kept && stmt ? sqlite3_stmt_status(stmt, SQLITE_STMTSTATUS_REPREPARE, 0) : -1;
        const bool keptFields = kept && stmt && kept->prepared == prepared &&
                                kept->fields.size() == sqlite3_column_count(stmt);
        // Stays empty when the kept fields serve, so code below may read it only where keptFields
        // is false.
        QSqlRecord record;
        if (!keptFields)
            record = q.record();
        const int n = keptFields ? int(kept->fields.size()) : record.count();
        QList<Column> columns(n);
        for (int i = 0; i < n; ++i) {
            Column &c = columns[i];
            if (keptFields) {
                c.info = kept->fields[i];
                continue;
            }
            if (stmt) {
                // SQLite has no declared type for an expression; its column stays open until
                // values arrive.
                const char *decl = sqlite3_column_decltype(stmt, i);
                c.typeKnown = decl != nullptr;
                if (decl)
                    c.info = declaredType(decl);
            } else {
                c.typeKnown = false; // decided on the first value, see below
            }
            // Set after the type, because assigning c.info replaces the whole field, name
            // included.
            c.info.name = record.fieldName(i);
        }
        // On SQLite the statement is read where it stands: Qt's exec() has already stepped it
        // onto the first row, and its own next() would copy every row into variants first.
        bool first = true;
        auto nextRow = [&] {
            // The first call goes through q.next(), which takes up the row exec() already reached;
            // stepping here would skip it. For an empty result it returns false and the loop ends
            // without another step.
            if (!stmt || std::exchange(first, false))
                return q.next();
            const int rc = sqlite3_step(stmt);
            if (rc == SQLITE_ROW)
                return true;
            if (rc == SQLITE_DONE)
                return false;
            // The message belongs to the connection and a later SQLite call may replace it, so it
            // is copied into the error before the reset.
            sqlite3 *handle = sqlite3_db_handle(stmt);
            const QSqlError error(QStringLiteral("Unable to fetch row"),
                                  QString::fromUtf8(sqlite3_errmsg(handle)),
                                  QSqlError::StatementError,
                                  QString::number(sqlite3_extended_errcode(handle)));
            sqlite3_reset(stmt);
            throw providerError(error, sql);
        };
        rs.m_columns.resize(n);
        int rows = 0;
        while (nextRow()) {
            for (int i = 0; i < n; ++i) {
                Column &c = columns[i];
                RecordsetColumn &out = rs.m_columns[i];
                if (stmt && c.typeKnown && appendSqliteCell(stmt, i, c.info.type, c.texts, out))
                    continue;
                // The long way. On SQLite the cell must come from the statement itself, since q
                // does not follow the direct steps and still stands on the first row.
                const QVariant v = stmt ? sqliteCell(stmt, i) : q.value(i);
                if (!c.typeKnown) {
                    if (stmt) {
                        // An expression: its value's storage class tells the type.
                        if (!v.isNull()) {
                            FieldInfo f;
                            f.type = storageType(stmt, i);
                            f.name = c.info.name;
                            out.append(convertCell(v, f));
                            // Each cell keeps the type of its own storage class; the column takes
                            // the first one that is not text. Starting from VarChar, the values
                            // 'a', 3 and 2.5 make the column BigInt, and 2.5 is still stored as a
                            // decimal.
                            if (c.info.type == AdType::VarChar && c.info.definedSize == 0)
                                c.info.type = f.type;
                            continue;
                        }
                    } else if (!v.isNull()) {
                        // The first value that is not null settles the column for good. The name
                        // is saved around the assignment, which replaces the whole field.
                        const QString name = c.info.name;
                        c.info = typeOfPostgresField(record.field(i), v);
                        c.info.name = name;
                        c.typeKnown = true;
                    } else {
                        // A null gives only a provisional type: typeKnown stays false and the next
                        // value decides.
                        FieldInfo f = typeOfPostgresField(record.field(i), v);
                        c.info.type = f.type;
                    }
                }
                out.append(c.texts.share(convertCell(v, c.info)));
            }
            ++rows;
        }
        for (RecordsetColumn &column : rs.m_columns)
            column.squeeze();
        // Every row read is marked as stored. writeBatch depends on it: a deleted row not so
        // marked is skipped, and a changed one is compared with nulls instead of its stored
        // values.
        rs.m_state = QList<quint8>(rows, quint8(Recordset::StoredBit));
        rs.m_nextRowId = rows;
        if (!stmt) {
            for (int i = 0; i < n; ++i) {
                // A column with no value in any row gets its type from the record alone.
                if (!columns[i].typeKnown) {
                    const QString name = columns[i].info.name;
                    columns[i].info = typeOfPostgresField(record.field(i), QVariant());
                    columns[i].info.name = name;
                }
            }
        }
        // The rows are complete: the fields are set without padding them.
        if (keptFields) {
            // Fields and index are taken together, since the index holds positions in that same
            // list.
            rs.m_fields = kept->fields;
            rs.m_index = kept->index;
        } else {
            for (const Column &c : columns) {
                // Lower and upper case: see Recordset::appendField.
                rs.m_index.insert(c.info.name.toLower(), int(rs.m_fields.size()));
                rs.m_index.insert(c.info.name.toUpper(), int(rs.m_fields.size()));
                rs.m_fields.append(c.info);
            }
            // Columns of declared types only: an expression's type comes from its values.
            const bool declared = std::all_of(columns.cbegin(), columns.cend(),
                                              [](const Column &c) { return c.typeKnown; });
            // The count is stored with the fields it was read with, so the next fetch of this
            // statement can tell whether they still hold.
            if (kept && stmt && declared) {
                kept->prepared = prepared;
                kept->fields = rs.m_fields;
                kept->index = rs.m_index;
            }
        }
        rs.open();
        // Other kinds get no base table, and writeBatch refuses a record set without one.
        if (kind == Updatable) {
            rs.m_db = this;
            rs.m_baseTable = baseTableOf(sql);
        }
        return rs;
    });
}

// pType has no effect; the query runs without parameters through the overload below.
bool CDataBase::GetRs(const QString &pSQL, Recordset &pRs, int pType, int pRsType)
{
    return GetRs(pSQL, {}, pRs, pRsType);
    Q_UNUSED(pType)
}

bool CDataBase::GetRs(const QString &pSQL, const QList<Value> &params, Recordset &pRs,
                      int pRsType)
{
    return trapped(QStringLiteral("CDataBase.GetRs"), [&] {
        // pRs is assigned only once fetch has returned, so a failing query leaves the caller's
        // rows as they were. The result is false for a query without rows, where eof and bof both
        // hold.
        pRs = fetch(pSQL, params, pRsType);
        return !(pRs.eof() && pRs.bof());
    });
}
