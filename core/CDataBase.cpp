#include "CDataBase.h"

#include "DbDialect.h"
#include "EscriturasDeTablas.h"
#include "LecturasDeCorrida.h"
#include "Globals.h"
#include "Registry.h"
#include "ZelError.h"

#include <QAtomicInt>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QMutex>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSet>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlIndex>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlResult>

#include <sqlite3.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <map>
#include <utility>

namespace {

void anotaCambioDeTodo();
void anotaEscrituraDe(const QString &sql);

const QString DefaultDatabase = QStringLiteral("ZelSQL");
const QString DefaultUser = QStringLiteral("ZEL");

// Settings that name the database account; the password has no default in the program.
const QString DatabaseSetting = QStringLiteral("DBName");
const QString UserSetting = QStringLiteral("DBUser");
const QString PasswordSetting = QStringLiteral("DBPassword");

QAtomicInt connectionCounter;

std::map<QString, CDataBase::Procedure> &procedures()
{
    static std::map<QString, CDataBase::Procedure> registry;
    return registry;
}

QString app()
{
    return Constantes::gAplicacion.isEmpty() ? QString::fromUtf16(ApplicationName)
                                             : Constantes::gAplicacion;
}

bool isLocalServer(const QString &server)
{
    return server.isEmpty() || server.compare(u"(local)", Qt::CaseInsensitive) == 0;
}

// "Key=value;Key=value;" as the connection text writes it; keys in any case, blanks around.
// The connection text's items "key=value;": a value in braces may hold ";" ("}}" is a brace),
// as ODBC writes them, so that a password with ";" stays one value.
QHash<QString, QString> parseConnectionText(const QString &text)
{
    QHash<QString, QString> parts;
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n) {
        const qsizetype eq = text.indexOf(u'=', i);
        const qsizetype semicolon = text.indexOf(u';', i);
        if (eq < 0)
            break;
        if (semicolon >= 0 && semicolon < eq) {
            i = semicolon + 1; // an item without "="
            continue;
        }
        const QString key = text.mid(i, eq - i).trimmed().toLower();
        QString value;
        i = eq + 1;
        if (i < n && text.at(i) == u'{') {
            for (++i; i < n; ++i) {
                if (text.at(i) == u'}') {
                    if (i + 1 < n && text.at(i + 1) == u'}') {
                        value += u'}';
                        ++i;
                        continue;
                    }
                    ++i;
                    break;
                }
                value += text.at(i);
            }
            const qsizetype end = text.indexOf(u';', i);
            i = end < 0 ? n : end + 1;
        } else {
            const qsizetype end = text.indexOf(u';', i);
            value = text.mid(i, end < 0 ? n - i : end - i);
            i = end < 0 ? n : end + 1;
        }
        parts.insert(key, value);
    }
    return parts;
}

QString connectionValue(const QString &value)
{
    if (!value.contains(u';') && !value.startsWith(u'{'))
        return value;
    return u'{' + QString(value).replace(QStringLiteral("}"), QStringLiteral("}}")) + u'}';
}

QVariant bindable(const Value &v)
{
    if (v.type() == Value::Type::Date)
        return DbDialect::dateText(v.toDateTime());
    return v.toQVariant();
}

// Equal texts of a column held once: codes and names repeat down a table. A column whose
// texts hardly repeat stops being looked up once a dictionary's worth of them has been seen.
class SharedTexts
{
public:
    Value share(Value v)
    {
        if (v.type() != Value::Type::Text || !lookingUp())
            return v; // nulls and numbers count for nothing
        QString text = v.toText();
        if (const auto it = m_seen.constFind(text); it != m_seen.cend()) {
            ++m_hits;
            return Value(*it);
        }
        if (m_seen.size() < Distinct)
            m_seen.insert(text, text);
        return v;
    }

    // The text of UTF-8 bytes of the embedded database, found by its bytes before it is decoded.
    QString text(const char *utf8, int size)
    {
        if (!lookingUp())
            return QString::fromUtf8(utf8, size);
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
        if (++m_lookups > Distinct && m_hits * 2 < m_lookups) {
            m_off = true;
            m_seen = {};
            m_seenBytes = {};
            return false;
        }
        return true;
    }

    QHash<QString, QString> m_seen;
    QHash<QByteArray, QString> m_seenBytes;
    int m_lookups = 0;
    int m_hits = 0;
    bool m_off = false;
};

struct Column
{
    FieldInfo info;
    bool typeKnown = true;
    SharedTexts texts;
};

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
        f.definedSize = field.length() > 0 ? field.length() : 0;
        break;
    }
    return f;
}

sqlite3_stmt *sqliteStatement(const QSqlQuery &q)
{
    const QVariant h = q.result()->handle();
    if (h.isValid() && qstrcmp(h.typeName(), "sqlite3_stmt*") == 0)
        return *static_cast<sqlite3_stmt *const *>(h.constData());
    return nullptr;
}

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
    if ((n != 19 && n != 10) || s[4] != '-' || s[7] != '-')
        return false;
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
    msecs = (date.toJulianDay() - UnixEpochDay) * 86400000 + ofDay;
    return true;
}

// The common cells of the embedded database go into their column without a QVariant or a
// Value: what convertCell makes of them, made directly. False for the rest.
bool appendSqliteCell(sqlite3_stmt *stmt, int i, int type, SharedTexts &texts,
                      RecordsetColumn &out)
{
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
    case AdType::Boolean:
        return false;
    case AdType::DBTimeStamp:
    case AdType::Date:
    case AdType::DBDate: {
        if (storage != SQLITE_TEXT)
            return false;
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
        return QVariant(QMetaType::fromType<QString>());
    case SQLITE_BLOB:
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
    static const QRegularExpression re(
        QStringLiteral("^\\s*SELECT\\s.+?\\sFROM\\s+([A-Za-z_][A-Za-z0-9_]*)\\s*"
                       "(?:$|WHERE\\s|ORDER\\s|GROUP\\s|FOR\\s|LIMIT\\s|;)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    const auto m = re.match(sql);
    return m.hasMatch() ? m.captured(1) : QString();
}

QStringList splitStatements(const QString &script)
{
    QStringList out;
    QString current;
    bool inQuote = false;
    const QStringList lines = script.split(u'\n');
    for (const QString &line : lines) {
        if (!inQuote && line.trimmed().startsWith(QStringLiteral("--")))
            continue;
        for (QChar c : line) {
            if (c == u'\'')
                inQuote = !inQuote;
            if (c == u';' && !inQuote) {
                if (!current.trimmed().isEmpty())
                    out.append(current.trimmed());
                current.clear();
            } else {
                current += c;
            }
        }
        current += u'\n';
    }
    if (!current.trimmed().isEmpty())
        out.append(current.trimmed());
    return out;
}

// A row a migration seeds may be there already, downloaded from the central system before
// the upgrade: the downloaded row stays and the seed is passed over.
QString seedWhenMissing(const QString &statement)
{
    static const QRegularExpression insert(
        QStringLiteral("^INSERT\\s+INTO\\s+\\w+\\s*\\([^)]*\\)\\s*VALUES\\s*\\("),
        QRegularExpression::CaseInsensitiveOption);
    if (!insert.match(statement).hasMatch())
        return statement;
    return statement + QStringLiteral(" ON CONFLICT DO NOTHING");
}

Recordset ptrRow(CDataBase &db, const QString &sql, const QList<Value> &inputs)
{
    Recordset rs;
    db.GetRs(sql, inputs, rs);
    return rs;
}

// The national-language look-ups of table PTR, as the database's procedures.
const bool ptrProceduresRegistered = [] {
    CDataBase::registerProcedure(QStringLiteral("sp_NatLNat"), [](CDataBase &db, const QList<Value> &in) {
        return ptrRow(db, QStringLiteral("SELECT LPTRNAT FROM PTR WHERE CTPT = ? AND CPTRNAT = ?"), in);
    });
    CDataBase::registerProcedure(QStringLiteral("sp_NatPtr"), [](CDataBase &db, const QList<Value> &in) {
        return ptrRow(db, QStringLiteral("SELECT APTR FROM PTR WHERE CTPT = ? AND CPTRNAT = ?"), in);
    });
    CDataBase::registerProcedure(QStringLiteral("sp_PtrCNat"), [](CDataBase &db, const QList<Value> &in) {
        return ptrRow(db, QStringLiteral("SELECT CPTRNAT FROM PTR WHERE CTPT = ? AND APTR = ?"), in);
    });
    CDataBase::registerProcedure(QStringLiteral("sp_PtrLNat"), [](CDataBase &db, const QList<Value> &in) {
        return ptrRow(db, QStringLiteral("SELECT LPTRNAT FROM PTR WHERE CTPT = ? AND APTR = ?"), in);
    });
    CDataBase::registerProcedure(QStringLiteral("sp_PtrNat"), [](CDataBase &db, const QList<Value> &in) {
        return ptrRow(db, QStringLiteral("SELECT LPTRNAT, CPTRNAT FROM PTR WHERE CTPT = ? AND APTR = ?"), in);
    });
    return true;
}();

ZelError notOpen()
{
    return ZelError(3709, QStringLiteral("La conexión no está abierta."), QStringLiteral("Zel"));
}

// On SQLite each statement text is prepared once per connection and kept: preparing costs
// about as much as running the short statements of an item's store and messages. Kept per
// connection name, as Qt keeps the connections; a statement its driver finalized (the
// connection closed) is prepared again.
class KeptStatements
{
public:
    static constexpr size_t Max = 256;

    // The kept query of the text, prepared; nullptr when it cannot be prepared (the caller's
    // own query then reports why).
    QSqlQuery *get(const QSqlDatabase &db, const QString &sql)
    {
        auto it = m_queries.find(sql);
        if (it != m_queries.end() && sqliteStatement(*it->second.query)) {
            it->second.lastUse = ++m_clock;
            return it->second.query.get();
        }
        if (it != m_queries.end())
            m_queries.erase(it);
        if (m_queries.size() >= Max)
            evictOldest();
        auto query = std::make_unique<QSqlQuery>(db);
        if (!query->prepare(sql) || !sqliteStatement(*query))
            return nullptr;
        Kept &kept = m_queries[sql];
        kept.query = std::move(query);
        kept.lastUse = ++m_clock;
        return kept.query.get();
    }

    // What writing a table's rows needs of it, as the schema of the open database has it.
    struct TableShape
    {
        QSet<QString> stored; // column names, lower case
        QStringList keys;     // primary key columns, lower case
    };
    // The shapes read under one schema of one connection; a change of the schema (any
    // connection's DDL bumps the schema version) or a reopened connection drops them all.
    struct Shapes
    {
        void *handle = nullptr;
        int schemaVersion = -1;
        QHash<QString, TableShape> tables;
    };
    Shapes shapes;

private:
    struct Kept
    {
        std::unique_ptr<QSqlQuery> query;
        quint64 lastUse = 0;
    };

    void evictOldest()
    {
        auto oldest = m_queries.begin();
        for (auto it = m_queries.begin(); it != m_queries.end(); ++it)
            if (it->second.lastUse < oldest->second.lastUse)
                oldest = it;
        m_queries.erase(oldest);
    }

    std::map<QString, Kept> m_queries;
    quint64 m_clock = 0;
};

// Each connection is used by one thread; workstations in tests run on several. Never
// destroyed, so that a database object that outlives the others at exit still finds it.
struct KeptByConnection
{
    QMutex mutex;
    std::map<QString, KeptStatements> statements;
};

KeptByConnection &keptByConnection()
{
    static auto *kept = new KeptByConnection;
    return *kept;
}

KeptStatements &keptStatementsOf(const QString &connection)
{
    KeptByConnection &k = keptByConnection();
    const QMutexLocker lock(&k.mutex);
    return k.statements[connection];
}

void forgetKeptStatements(const QString &connection)
{
    KeptByConnection &k = keptByConnection();
    const QMutexLocker lock(&k.mutex);
    k.statements.erase(connection);
}

// A kept statement holds no lock between uses.
void resetStatement(QSqlQuery &q)
{
    if (sqlite3_stmt *stmt = sqliteStatement(q))
        sqlite3_reset(stmt);
}

// The type of a declared column type name, worked out once per name.
FieldInfo declaredType(const char *decl)
{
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

// ---------------------------------------------------------------------------------------------

CDataBase::CDataBase()
    : m_connectionName(QStringLiteral("zel-db-%1").arg(connectionCounter.fetchAndAddRelaxed(1)))
{
    (void)ptrProceduresRegistered;
}

CDataBase::~CDataBase()
{
    anotaCambioDeTodo();
    forgetKeptStatements(m_connectionName);
    if (QSqlDatabase::contains(m_connectionName)) {
        {
            QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
            if (db.isOpen())
                db.close();
        }
        QSqlDatabase::removeDatabase(m_connectionName);
    }
}

bool CDataBase::isOpen() const
{
    return QSqlDatabase::contains(m_connectionName) &&
           QSqlDatabase::database(m_connectionName, false).isOpen();
}

bool CDataBase::isPostgres() const
{
    return m_dialect && m_dialect->kind() == DbDialect::Kind::Postgres;
}

QSqlDatabase CDataBase::Connection() const
{
    return QSqlDatabase::database(m_connectionName, false);
}

QString CDataBase::GetServer() const
{
    try {
        return Registry::RegGetValor(app(), QStringLiteral("SRV"));
    } catch (...) {
        return QString();
    }
}

QString CDataBase::GetSConnectAdo(const QString &pServer, const QString &pBase,
                                  const QString &pUser, const QString &pPass) const
{
    QString server = pServer;
    if (server.isEmpty()) {
        server = GetServer();
        if (server.isEmpty())
            server = QStringLiteral("(local)");
    }
    QString user = pUser;
    if (user.isEmpty()) {
        user = Registry::RegGetValor(app(), UserSetting).trimmed();
        if (user.isEmpty())
            user = DefaultUser;
    }
    const QString password =
        pPass.isEmpty() ? Registry::RegGetValor(app(), PasswordSetting) : pPass;
    QString base = pBase;
    if (base.isEmpty()) {
        base = Registry::RegGetValor(app(), DatabaseSetting).trimmed();
        if (base.isEmpty())
            base = DefaultDatabase;
    }
    return QStringLiteral("Driver={SQL SERVER};Server=") + connectionValue(server) +
           QStringLiteral(";Database=") + connectionValue(base) + QStringLiteral("; UID=") +
           connectionValue(user) + QStringLiteral(";PWD=") + connectionValue(password) +
           QStringLiteral(";");
}

bool CDataBase::OpenDB(const QString &pStrConn)
{
    return trapped(QStringLiteral("CDataBase.Connect"), [&] {
        const QString text =
            pStrConn.isEmpty() ? GetSConnectAdo(QString(), QString(), QString(), QString()) : pStrConn;
        const auto parts = parseConnectionText(text);
        const QString server = parts.value(QStringLiteral("server")).trimmed();
        const QString database = parts.value(QStringLiteral("database")).trimmed();
        if (isLocalServer(server))
            openSqlite(database.isEmpty() ? DefaultDatabase : database);
        else
            openPostgres(server, database.isEmpty() ? DefaultDatabase : database,
                         parts.value(QStringLiteral("uid")).trimmed(),
                         parts.value(QStringLiteral("pwd")));
        m_transactionDepth = 0;
        anotaCambioDeTodo();
        migrate();
        return isOpen();
    });
}

void CDataBase::Disconnect()
{
    trapped(QStringLiteral("CDataBase.Disconnect"), [&] {
        if (QSqlDatabase::contains(m_connectionName)) {
            QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
            db.close();
        }
        m_transactionDepth = 0;
        anotaCambioDeTodo();
    });
}

// --- errors ----------------------------------------------------------------------------------

ZelError CDataBase::providerError(const QSqlError &error, const QString &sql)
{
    const QString code = error.nativeErrorCode();
    // One line: libpq's texts carry tabs and line breaks.
    const QString text =
        (error.databaseText().isEmpty() ? error.text() : error.databaseText()).simplified();
    const QString source = isPostgres() ? QStringLiteral("PostgreSQL") : QStringLiteral("SQLite");
    int number = ProviderFailureNumber;
    QString description = text;
    const bool duplicate =
        code == u"23505" || code == u"1555" || code == u"2067" ||
        text.contains(QStringLiteral("UNIQUE constraint failed"), Qt::CaseInsensitive);
    const bool integrity = !duplicate && (code.startsWith(QStringLiteral("23")) || code == u"19" ||
                                          code == u"787" || code == u"1299" || code == u"275" ||
                                          text.contains(QStringLiteral("constraint failed"),
                                                        Qt::CaseInsensitive));
    if (duplicate) {
        number = DuplicateKeyNumber;
        description = QStringLiteral("Violation of PRIMARY KEY constraint. Cannot insert duplicate key. (") +
                      text + u')';
    } else if (integrity) {
        number = IntegrityNumber;
        description = QStringLiteral("Integrity constraint violation. (") + text + u')';
    }
    Q_UNUSED(sql)
    m_providerErrors = {ProviderError{number, description, source}};
    return ZelError(number, description, source);
}

void CDataBase::exec(const QString &sql)
{
    anotaEscrituraDe(sql);
    QSqlQuery q(Connection());
    if (!q.exec(sql))
        throw providerError(q.lastError(), sql);
}

// Runs body with a fresh query; inside a transaction on a back end that needs it, under a
// savepoint, so that a failed statement leaves the transaction as it was before the statement.
// The query outlives the rollback to the savepoint: freeing it needs a usable transaction.
template <typename Body>
auto CDataBase::guarded(Body &&body) -> decltype(body(std::declval<QSqlQuery &>()))
{
    if (!isOpen())
        throw notOpen();
    m_providerErrors.clear();
    QSqlQuery q(Connection());
    if (!(m_transactionDepth > 0 && m_dialect->needsSavepoints()))
        return body(q);
    exec(QStringLiteral("SAVEPOINT zel_stmt"));
    try {
        if constexpr (std::is_void_v<decltype(body(q))>) {
            body(q);
            exec(QStringLiteral("RELEASE SAVEPOINT zel_stmt"));
        } else {
            auto result = body(q);
            exec(QStringLiteral("RELEASE SAVEPOINT zel_stmt"));
            return result;
        }
    } catch (...) {
        const auto errors = m_providerErrors;
        QSqlQuery(Connection()).exec(QStringLiteral("ROLLBACK TO SAVEPOINT zel_stmt"));
        QSqlQuery(Connection()).exec(QStringLiteral("RELEASE SAVEPOINT zel_stmt"));
        m_providerErrors = errors;
        throw;
    }
}

// --- statements ------------------------------------------------------------------------------

// Reaches the connection for the kept statements.
struct CDataBase::Query
{
    // The kept statement of the text on SQLite; elsewhere, or when it cannot be kept, fresh.
    static QSqlQuery &statementFor(CDataBase &db, QSqlQuery &fresh, const QString &sql);
    // The stored columns and the key of a table. On SQLite read once per table and schema;
    // on PostgreSQL read each time.
    static KeptStatements::TableShape shapeOf(CDataBase &db, const QString &table);
    // Begins, ends or rolls back a transaction or savepoint: a fixed text of our own, on
    // SQLite kept like any statement since every store runs a few.
    static void control(CDataBase &db, const QString &sql);
    // A record set as read, neither moved nor changed: its fields and rows, positioned as a
    // fresh read.
    static Recordset copiaLeida(const Recordset &o);
};

// --- reference rows kept for a run ------------------------------------------------------------

namespace {

struct Referencias
{
    int scopes = 0;
    quint64 corrida = 0;
    std::map<QString, Recordset> rows; // by statement and values
    QSet<QString> tables;           // upper case
};

// The reference rows kept, by database, while a run keeps them. Only the thread that owns
// the database uses it, as with everything else of a CDataBase.
std::map<const CDataBase *, Referencias> &referencias()
{
    static std::map<const CDataBase *, Referencias> r;
    return r;
}

Referencias *referenciasDe(const CDataBase *db)
{
    auto &r = referencias();
    if (r.empty())
        return nullptr;
    const auto it = r.find(db);
    return it == r.end() ? nullptr : &it->second;
}

// The table a statement writes to; empty when it writes none (a read, a transaction's own
// statements), "*" when it may change any (the schema).
QString tablaEscrita(const QString &sql)
{
    static const QRegularExpression escritura(
        QStringLiteral("^\\s*(?:(?:INSERT|REPLACE)(?:\\s+OR\\s+\\w+)?\\s+INTO|"
                       "UPDATE(?:\\s+OR\\s+\\w+)?|DELETE\\s+FROM)\\s+\"?(\\w+)"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression esquema(
        QStringLiteral("^\\s*(?:CREATE|DROP|ALTER|TRUNCATE)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = escritura.match(sql);
    if (m.hasMatch())
        return m.captured(1).toUpper();
    return esquema.match(sql).hasMatch() ? QStringLiteral("*") : QString();
}

// What escriturasDeTabla counts: every change of any table, and the changes of each table.
struct Escrituras
{
    QMutex mutex;
    quint64 todas = 1;
    QHash<QString, quint64> porTabla; // upper case
};

Escrituras &escrituras()
{
    // Never destroyed: a database let go at the program's end still counts.
    static Escrituras *e = new Escrituras;
    return *e;
}

void anotaEscritura(const QString &tabla)
{
    if (tabla.isEmpty())
        return;
    Escrituras &e = escrituras();
    const QMutexLocker lock(&e.mutex);
    if (tabla == u"*")
        ++e.todas;
    else
        ++e.porTabla[tabla];
}

void anotaCambioDeTodo()
{
    anotaEscritura(QStringLiteral("*"));
}

// tablaEscrita of a statement text, worked out once per text: a store runs the same few.
QString tablaEscritaRecordada(const QString &sql)
{
    thread_local QHash<QString, QString> tablas;
    const auto it = tablas.constFind(sql);
    if (it != tablas.cend())
        return *it;
    if (tablas.size() > 4096)
        tablas.clear();
    const QString tabla = tablaEscrita(sql);
    tablas.insert(sql, tabla);
    return tabla;
}

void anotaEscrituraDe(const QString &sql)
{
    anotaEscritura(tablaEscritaRecordada(sql));
}

// Forgets the kept rows when a statement may change the table they came from.
void olvidaReferencias(const CDataBase *db, const QString &sql)
{
    const QString tabla = tablaEscritaRecordada(sql);
    anotaEscritura(tabla);
    Referencias *r = referenciasDe(db);
    if (!r || r->rows.empty())
        return;
    if (tabla.isEmpty() || (tabla != u"*" && !r->tables.contains(tabla)))
        return;
    r->rows.clear();
    r->tables.clear();
}

} // namespace

quint64 escriturasDeTabla(const QString &tabla)
{
    // Both parts only grow, so their sum never comes back to a value read before.
    Escrituras &e = escrituras();
    const QMutexLocker lock(&e.mutex);
    return e.todas + e.porTabla.value(tabla.toUpper());
}

Recordset CDataBase::Query::copiaLeida(const Recordset &o)
{
    Recordset rs;
    rs.m_fields = o.m_fields;
    rs.m_index = o.m_index;
    rs.m_columns = o.m_columns;
    rs.m_state = o.m_state;
    rs.m_nextRowId = o.m_nextRowId;
    rs.open();
    return rs;
}

LecturasDeCorrida::LecturasDeCorrida(CDataBase &db) : m_db(db)
{
    static quint64 corridas = 0;
    Referencias &r = referencias()[&m_db];
    if (r.scopes++ == 0)
        r.corrida = ++corridas;
}

quint64 LecturasDeCorrida::corrida(const CDataBase &db)
{
    const Referencias *r = referenciasDe(&db);
    return r ? r->corrida : 0;
}

LecturasDeCorrida::~LecturasDeCorrida()
{
    auto &r = referencias();
    const auto it = r.find(&m_db);
    if (it != r.end() && --it->second.scopes <= 0)
        r.erase(it);
}

namespace {

// A validity look-up, answered from the run's reference rows when a run keeps them.
bool leeReferencia(CDataBase &db, const QString &table, const QString &sql,
                   const QList<Value> &params, Recordset &pRs,
                   Recordset (*copia)(const Recordset &))
{
    Referencias *r = referenciasDe(&db);
    if (!r)
        return db.GetRs(sql, params, pRs);
    QString clave = sql;
    for (const Value &v : params) {
        clave += QChar(0x1f);
        clave += v.isNull() ? QStringLiteral("\x1e") : v.toText();
    }
    const auto it = r->rows.find(clave);
    if (it == r->rows.end()) {
        Recordset leido;
        db.GetRs(sql, params, leido);
        r->rows.emplace(clave, copia(leido));
        r->tables.insert(table.toUpper());
        pRs = std::move(leido);
    } else {
        pRs = copia(it->second);
    }
    return !(pRs.eof() && pRs.bof());
}

} // namespace

void CDataBase::Query::control(CDataBase &db, const QString &sql)
{
    anotaCambioDeTodo();
    QSqlQuery fresh(db.Connection());
    QSqlQuery &q = statementFor(db, fresh, sql);
    if (&q == &fresh) {
        if (!q.exec(sql))
            throw db.providerError(q.lastError(), sql);
        return;
    }
    const auto reset = qScopeGuard([&] { resetStatement(q); });
    if (!q.exec())
        throw db.providerError(q.lastError(), sql);
}

namespace {
KeptStatements::TableShape readShape(CDataBase &db, const QSqlDatabase &connection,
                                     const QString &table)
{
    KeptStatements::TableShape shape;
    for (const FieldInfo &f : db.columns(table))
        shape.stored.insert(f.name.toLower());
    // The server folds an unquoted name to lower case, and its driver looks the name up as
    // given.
    const QSqlIndex pk = connection.primaryIndex(db.isPostgres() ? table.toLower() : table);
    for (int i = 0; i < pk.count(); ++i)
        shape.keys.append(pk.fieldName(i).toLower());
    return shape;
}

// The schema version of the SQLite connection, read by its kept statement; -1 when it cannot
// be read.
int sqliteSchemaVersion(QSqlQuery &q)
{
    const auto reset = qScopeGuard([&] { resetStatement(q); });
    if (!q.exec() || !q.next())
        return -1;
    return q.value(0).toInt();
}
} // namespace

KeptStatements::TableShape CDataBase::Query::shapeOf(CDataBase &db, const QString &table)
{
    const QSqlDatabase connection = db.Connection();
    if (db.isPostgres())
        return readShape(db, connection, table);
    const QString versionSql = QStringLiteral("PRAGMA schema_version");
    KeptStatements &kept = keptStatementsOf(db.m_connectionName);
    QSqlQuery *versionQuery = kept.get(connection, versionSql);
    const QVariant h = connection.driver()->handle();
    void *handle = h.isValid() ? *static_cast<void *const *>(h.constData()) : nullptr;
    const int version = versionQuery ? sqliteSchemaVersion(*versionQuery) : -1;
    if (version < 0 || !handle)
        return readShape(db, connection, table);
    KeptStatements::Shapes &shapes = kept.shapes;
    if (shapes.handle != handle || shapes.schemaVersion != version) {
        shapes.tables.clear();
        shapes.handle = handle;
        shapes.schemaVersion = version;
    }
    const QString key = table.toLower();
    auto it = shapes.tables.constFind(key);
    if (it == shapes.tables.constEnd())
        it = shapes.tables.insert(key, readShape(db, connection, table));
    return *it;
}

QSqlQuery &CDataBase::Query::statementFor(CDataBase &db, QSqlQuery &fresh, const QString &sql)
{
    if (db.isPostgres())
        return fresh;
    QSqlQuery *kept = keptStatementsOf(db.m_connectionName).get(db.Connection(), sql);
    return kept ? *kept : fresh;
}

void CDataBase::runQuery(QSqlQuery &q, const QString &sql, const QList<Value> &params)
{
    if (q.lastQuery() == sql && sqliteStatement(q)) {
        // A kept statement, prepared already.
        for (qsizetype i = 0; i < params.size(); ++i)
            q.bindValue(int(i), bindable(params[i]));
        if (!q.exec())
            throw providerError(q.lastError(), sql);
        return;
    }
    bool ok;
    if (params.isEmpty()) {
        ok = q.exec(sql);
    } else {
        ok = q.prepare(sql);
        if (ok) {
            for (const Value &v : params)
                q.addBindValue(bindable(v));
            ok = q.exec();
        }
    }
    if (!ok)
        throw providerError(q.lastError(), sql);
}

int CDataBase::run(const QString &sql, const QList<Value> &params)
{
    olvidaReferencias(this, sql);
    return guarded([&](QSqlQuery &fresh) {
        QSqlQuery &q = Query::statementFor(*this, fresh, sql);
        const auto reset = qScopeGuard([&] { resetStatement(q); });
        runQuery(q, sql, params);
        return q.numRowsAffected();
    });
}

int CDataBase::Execute(const QString &sql, const QList<Value> &params)
{
    return run(sql, params);
}

bool CDataBase::ExecuteSQL(const QString &pSQL)
{
    return ExecuteSQL(pSQL, {});
}

bool CDataBase::ExecuteSQL(const QString &pSQL, const QList<Value> &params)
{
    try {
        run(pSQL, params);
        return true;
    } catch (...) {
        return false;
    }
}

Recordset CDataBase::fetch(const QString &sql, const QList<Value> &params, int kind)
{
    return guarded([&](QSqlQuery &fresh) {
        QSqlQuery &q = Query::statementFor(*this, fresh, sql);
        const auto reset = qScopeGuard([&] { resetStatement(q); });
        q.setForwardOnly(true);
        q.setNumericalPrecisionPolicy(QSql::HighPrecision);
        runQuery(q, sql, params);

        Recordset rs;
        const QSqlRecord record = q.record();
        const int n = record.count();
        sqlite3_stmt *stmt = isPostgres() ? nullptr : sqliteStatement(q);
        QList<Column> columns(n);
        for (int i = 0; i < n; ++i) {
            Column &c = columns[i];
            if (stmt) {
                const char *decl = sqlite3_column_decltype(stmt, i);
                c.typeKnown = decl != nullptr;
                if (decl)
                    c.info = declaredType(decl);
            } else {
                c.typeKnown = false; // decided on the first value, see below
            }
            c.info.name = record.fieldName(i);
        }
        // On SQLite the statement is read where it stands: Qt's exec() has already stepped it
        // onto the first row, and its own next() would copy every row into variants first.
        bool first = true;
        auto nextRow = [&] {
            if (!stmt || std::exchange(first, false))
                return q.next();
            const int rc = sqlite3_step(stmt);
            if (rc == SQLITE_ROW)
                return true;
            if (rc == SQLITE_DONE)
                return false;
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
                const QVariant v = stmt ? sqliteCell(stmt, i) : q.value(i);
                if (!c.typeKnown) {
                    if (stmt) {
                        // An expression: its value's storage class tells the type.
                        if (!v.isNull()) {
                            FieldInfo f;
                            f.type = storageType(stmt, i);
                            f.name = c.info.name;
                            out.append(convertCell(v, f));
                            if (c.info.type == AdType::VarChar && c.info.definedSize == 0)
                                c.info.type = f.type;
                            continue;
                        }
                    } else if (!v.isNull()) {
                        const QString name = c.info.name;
                        c.info = typeOfPostgresField(record.field(i), v);
                        c.info.name = name;
                        c.typeKnown = true;
                    } else {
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
        rs.m_state = QList<quint8>(rows, quint8(Recordset::StoredBit));
        rs.m_nextRowId = rows;
        if (!stmt) {
            for (int i = 0; i < n; ++i) {
                if (!columns[i].typeKnown) {
                    const QString name = columns[i].info.name;
                    columns[i].info = typeOfPostgresField(record.field(i), QVariant());
                    columns[i].info.name = name;
                }
            }
        }
        // The rows are complete: the fields are set without padding them.
        for (const Column &c : columns) {
            // Lower and upper case: see Recordset::appendField.
            rs.m_index.insert(c.info.name.toLower(), int(rs.m_fields.size()));
            rs.m_index.insert(c.info.name.toUpper(), int(rs.m_fields.size()));
            rs.m_fields.append(c.info);
        }
        rs.open();
        if (kind == Updatable) {
            rs.m_db = this;
            rs.m_baseTable = baseTableOf(sql);
        }
        return rs;
    });
}

bool CDataBase::GetRs(const QString &pSQL, Recordset &pRs, int pType, int pRsType)
{
    return GetRs(pSQL, {}, pRs, pRsType);
    Q_UNUSED(pType)
}

bool CDataBase::GetRs(const QString &pSQL, const QList<Value> &params, Recordset &pRs,
                      int pRsType)
{
    return trapped(QStringLiteral("CDataBase.GetRs"), [&] {
        pRs = fetch(pSQL, params, pRsType);
        return !(pRs.eof() && pRs.bof());
    });
}

// --- transactions ----------------------------------------------------------------------------

namespace {
QString levelSavepoint(int depth)
{
    return QStringLiteral("zel_level_%1").arg(depth);
}
} // namespace

void CDataBase::BeginTrans()
{
    trapped(QStringLiteral("CDataBase.gDB.BeginTrans"), [&] {
        if (!isOpen())
            throw notOpen();
        Query::control(*this, m_transactionDepth == 0 ? m_dialect->beginSql()
                                                      : QStringLiteral("SAVEPOINT ") +
                                                            levelSavepoint(m_transactionDepth));
        ++m_transactionDepth;
    });
}

void CDataBase::CommitTrans()
{
    trapped(QStringLiteral("CDataBase.gDB.CommitTrans"), [&] {
        if (m_transactionDepth == 0)
            throw ZelError(3034, QStringLiteral("No hay ninguna transacción activa."),
                           QStringLiteral("Zel"));
        Query::control(*this, m_transactionDepth == 1 ? QStringLiteral("COMMIT")
                                                      : QStringLiteral("RELEASE SAVEPOINT ") +
                                                            levelSavepoint(m_transactionDepth - 1));
        --m_transactionDepth;
    });
}

void CDataBase::RollBackTrans()
{
    trapped(QStringLiteral("CDataBase.gDB.RollBackTrans"), [&] {
        if (m_transactionDepth == 0)
            throw ZelError(3034, QStringLiteral("No hay ninguna transacción activa."),
                           QStringLiteral("Zel"));
        if (m_transactionDepth == 1) {
            m_transactionDepth = 0;
            Query::control(*this, QStringLiteral("ROLLBACK"));
            return;
        }
        const QString savepoint = levelSavepoint(--m_transactionDepth);
        Query::control(*this, QStringLiteral("ROLLBACK TO SAVEPOINT ") + savepoint);
        Query::control(*this, QStringLiteral("RELEASE SAVEPOINT ") + savepoint);
    });
}

Transaction::Transaction(CDataBase &db) : m_db(db)
{
    m_db.BeginTrans();
}

Transaction::~Transaction()
{
    if (m_done)
        return;
    try {
        m_db.RollBackTrans();
    } catch (...) {
        // The connection is gone; there is nothing left to undo.
    }
}

void Transaction::commit()
{
    m_db.CommitTrans();
    m_done = true;
}

// --- batch updates ---------------------------------------------------------------------------

void CDataBase::writeBatch(Recordset &rs)
{
    olvidaReferencias(this, QStringLiteral("UPDATE ") + rs.m_baseTable);
    if (rs.m_baseTable.isEmpty())
        throw ZelError(ProviderFailureNumber,
                       QStringLiteral("No se pueden actualizar los datos: la consulta no lee una "
                                      "sola tabla."),
                       QStringLiteral("Zel"));
    const QString table = rs.m_baseTable;
    const KeptStatements::TableShape tableShape = Query::shapeOf(*this, table);
    const QSet<QString> &stored = tableShape.stored;
    const QStringList &keys = tableShape.keys;

    // Per field, once: whether it is written, and whether it identifies a row (its key, else
    // every stored column it was read with).
    const int fieldCount = rs.fieldCount();
    QStringList names(fieldCount);
    QList<char> isStored(fieldCount), isWhere(fieldCount);
    for (int i = 0; i < fieldCount; ++i) {
        names[i] = rs.m_fields[i].name.toLower();
        isStored[i] = stored.contains(names[i]);
        isWhere[i] = isStored[i] && (keys.isEmpty() || keys.contains(names[i]));
    }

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

    BeginTrans();
    m_providerErrors.clear();
    // One prepared statement per shape of row: a batch repeats a few shapes, and the SQL text
    // is built only for the first row of each.
    std::map<QByteArray, std::pair<QString, QSqlQuery>> statements;
    try {
        QByteArray shape;
        QList<Value> params;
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
            auto prepared = statements.find(shape);
            if (prepared == statements.end()) {
                QString sql;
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
            const auto reset = qScopeGuard([&] { resetStatement(q); });
            for (qsizetype i = 0; i < params.size(); ++i)
                q.bindValue(int(i), bindable(params[i]));
            if (!q.exec())
                throw providerError(q.lastError(), sql);
            if (status != Recordset::Status::New && q.numRowsAffected() == 0)
                throw ZelError(ProviderFailureNumber,
                               QStringLiteral("No se encontró la fila para actualizar. Puede haber "
                                              "sido modificada o eliminada desde que se leyó."),
                               QStringLiteral("Zel"));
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

// --- stored procedures -----------------------------------------------------------------------

void CDataBase::registerProcedure(const QString &name, Procedure procedure)
{
    procedures()[name.toLower()] = std::move(procedure);
}

void CDataBase::AddParamSP(const QString &pName, int pType, int pDirection, int pSize,
                           const Value &pValue)
{
    m_params.append(SpParam{pName, pType, pDirection, pSize, pValue});
}

void CDataBase::ClearParamSP()
{
    m_params.clear();
}

bool CDataBase::ExecSP(const QString &pSP)
{
    trapped(QStringLiteral("CDataBase.ExecSP"), [&] { (void)callProcedure(pSP); });
    return true;
}

Recordset CDataBase::ExecSPRs(const QString &pSP)
{
    return trapped(QStringLiteral("CDataBase.ExecSPRs"), [&] { return callProcedure(pSP); });
}

Recordset CDataBase::callProcedure(const QString &pSP)
{
    {
        if (!isOpen())
            throw notOpen();
        const auto it = procedures().find(pSP.toLower());
        if (it == procedures().end())
            throw ZelError(ProviderFailureNumber,
                           QStringLiteral("No se encontró el procedimiento almacenado '%1'.").arg(pSP),
                           isPostgres() ? QStringLiteral("PostgreSQL") : QStringLiteral("SQLite"));
        QList<Value> inputs;
        for (const SpParam &p : std::as_const(m_params)) {
            if (p.direction != 4)
                inputs.append(p.value);
        }
        return it->second(*this, inputs);
    }
}

// --- national-language look-ups --------------------------------------------------------------

namespace {

template <typename Result, typename Body>
Result lookUp(CDataBase &db, const QString &procedure, const QString &suffix, Body &&read)
{
    try {
        Recordset rs = db.ExecSPRs(procedure);
        Result result = read(rs);
        db.ClearParamSP();
        return result;
    } catch (...) {
        db.ClearParamSP();
        rethrowWithSource(suffix);
    }
}

qint16 toInt16(const Value &v)
{
    const qint64 n = v.toInt();
    if (n < -32768 || n > 32767)
        throw ZelError(6, QStringLiteral("Desbordamiento"), QStringLiteral("Zel"));
    return qint16(n);
}

} // namespace

QString CDataBase::NatLNat(const QString &pCtpt, const QString &pCptrnat)
{
    ClearParamSP();
    AddParamSP(QStringLiteral("RETURN_VALUE"), 3, 4, 0);
    AddParamSP(QStringLiteral("@CTPT_1"), 200, 1, 10, pCtpt);
    AddParamSP(QStringLiteral("@CPTRNAT_2"), 200, 1, 10, pCptrnat);
    return lookUp<QString>(*this, QStringLiteral("sp_NatLNat"), QStringLiteral("CDataBase.NatLNat"),
                           [](Recordset &rs) {
                               return rs.eof() && rs.bof() ? QString() : rs.value(0).toText();
                           });
}

qint16 CDataBase::NatPtr(const QString &pCtpt, const QString &pCptrnat)
{
    ClearParamSP();
    AddParamSP(QStringLiteral("RETURN_VALUE"), 3, 4, 0);
    AddParamSP(QStringLiteral("@CTPT_1"), 200, 1, 10, pCtpt);
    AddParamSP(QStringLiteral("@CPTRNAT_2"), 200, 1, 10, pCptrnat);
    return lookUp<qint16>(*this, QStringLiteral("sp_NatPtr"), QStringLiteral("CDataBase.gDB.NatPtr"),
                          [](Recordset &rs) -> qint16 {
                              return rs.eof() && rs.bof() ? qint16(-1) : toInt16(rs.value(0));
                          });
}

QString CDataBase::PtrCNat(const QString &pCtpt, qint16 pAptr)
{
    ClearParamSP();
    AddParamSP(QStringLiteral("RETURN_VALUE"), 3, 4, 0);
    AddParamSP(QStringLiteral("@CTPT_1"), 200, 1, 10, pCtpt);
    AddParamSP(QStringLiteral("@APTR_2"), 3, 1, 0, int(pAptr));
    return lookUp<QString>(*this, QStringLiteral("sp_PtrCNat"), QStringLiteral("CDataBase.PtrCNat"),
                           [](Recordset &rs) {
                               return rs.eof() && rs.bof() ? QString() : rs.value(0).toText();
                           });
}

QString CDataBase::PtrLNat(const QString &pCtpt, qint16 pAptr)
{
    ClearParamSP();
    AddParamSP(QStringLiteral("RETURN_VALUE"), 3, 4, 0);
    AddParamSP(QStringLiteral("@CTPT_1"), 200, 1, 10, pCtpt);
    AddParamSP(QStringLiteral("@APTR_2"), 3, 1, 0, int(pAptr));
    return lookUp<QString>(*this, QStringLiteral("sp_PtrLNat"), QStringLiteral("CDataBase.PtrLNat"),
                           [](Recordset &rs) {
                               return rs.eof() && rs.bof() ? QString() : rs.value(0).toText();
                           });
}

QString CDataBase::PtrNat(const QString &pCtpt, qint16 pAptr, QString &pCptrnat)
{
    pCptrnat.clear();
    ClearParamSP();
    AddParamSP(QStringLiteral("RETURN_VALUE"), 3, 4, 0);
    AddParamSP(QStringLiteral("@CTPT_1"), 200, 1, 10, pCtpt);
    AddParamSP(QStringLiteral("@APTR_2"), 3, 1, 0, int(pAptr));
    return lookUp<QString>(*this, QStringLiteral("sp_PtrNat"), QStringLiteral("CDataBase.PtrNat"),
                           [&](Recordset &rs) {
                               if (rs.eof() && rs.bof())
                                   return QString();
                               const QString description = rs.value(QStringLiteral("LPTRNAT")).toText();
                               pCptrnat = rs.value(QStringLiteral("CPTRNAT")).toText();
                               return description;
                           });
}

// --- dates and validity ----------------------------------------------------------------------

QString CDataBase::DBDate(QString &pDate) const
{
    if (pDate.isEmpty())
        pDate = m_operDate;
    else if (pDate.size() == 8 && !pDate.contains(u'/'))
        pDate = pDate.mid(6, 2) + u'/' + pDate.mid(4, 2) + u'/' + pDate.left(4);
    // dd/mm/yyyy, with one-digit day and month accepted as the original server read them.
    static const QRegularExpression re(QStringLiteral("^\\s*(\\d{1,2})/(\\d{1,2})/(\\d{4})\\s*$"));
    const auto m = re.match(pDate);
    const QDate date = m.hasMatch() ? QDate(m.captured(3).toInt(), m.captured(2).toInt(),
                                            m.captured(1).toInt())
                                    : QDate();
    if (!date.isValid())
        throw ZelError(241,
                       QStringLiteral("Error de conversión al convertir la fecha '%1'.").arg(pDate),
                       isPostgres() ? QStringLiteral("PostgreSQL") : QStringLiteral("SQLite"));
    return u'\'' + DbDialect::dateText(QDateTime(date, QTime(0, 0))) + u'\'';
}

bool CDataBase::isIdentifier(const QString &name)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]{0,62}$"));
    return re.match(name).hasMatch();
}

namespace {

void requireIdentifiers(std::initializer_list<QString> names)
{
    for (const QString &n : names) {
        if (!CDataBase::isIdentifier(n))
            throw ZelError(5, QStringLiteral("Nombre de tabla o columna no válido: '%1'").arg(n),
                           QStringLiteral("Zel"));
    }
}

} // namespace

bool CDataBase::ValidaRef(const QString &pTable, const QString &pField, const QString &pFieldValue,
                          QString &pDate, const QString &pDateIni, const QString &pDateEnd,
                          Recordset &pRs)
{
    return trapped(QStringLiteral("CDataBase.ValidaRef"), [&] {
        requireIdentifiers({pTable, pField, pDateIni, pDateEnd});
        const QString from = DBDate(pDate);
        const QString to = DBDate(pDate);
        const QString sql = QStringLiteral("SELECT * FROM %1 WHERE %2 = ? AND %3 <= %4 AND %5 > %6")
                                .arg(pTable, pField, pDateIni, from, pDateEnd, to);
        return leeReferencia(*this, pTable, sql, {Value(pFieldValue)}, pRs, &Query::copiaLeida);
    });
}

bool CDataBase::ValidaRefCompuestos(const QString &pTable, const QString &pField1,
                                    const QString &pFieldValue1, const QString &pField2,
                                    const QString &pFieldValue2, QString &pDate,
                                    const QString &pDateIni, const QString &pDateEnd,
                                    Recordset &pRs)
{
    return trapped(QStringLiteral("CDataBase.ValidaRefCompuestos"), [&] {
        requireIdentifiers({pTable, pField1, pField2, pDateIni, pDateEnd});
        const QString from = DBDate(pDate);
        const QString to = DBDate(pDate);
        const QString sql =
            QStringLiteral("SELECT * FROM %1 WHERE %2 = ? AND %3 = ? AND %4 <= %5 AND %6 > %7")
                .arg(pTable, pField1, pField2, pDateIni, from, pDateEnd, to);
        return leeReferencia(*this, pTable, sql, {Value(pFieldValue1), Value(pFieldValue2)}, pRs,
                             &Query::copiaLeida);
    });
}

bool CDataBase::ValidaRefSimple(const QString &pTable, const QString &pField,
                                const QString &pFieldValue, QString &pDate,
                                const QString &pDateIni, const QString &pDateEnd)
{
    Recordset rs;
    return ValidaRef(pTable, pField, pFieldValue, pDate, pDateIni, pDateEnd, rs);
}

// --- dialect and catalogue -------------------------------------------------------------------

void CDataBase::lockTableExclusive(const QString &table)
{
    requireIdentifiers({table});
    if (m_transactionDepth == 0)
        throw ZelError(3034, QStringLiteral("El bloqueo de una tabla necesita una transacción."),
                       QStringLiteral("Zel"));
    const QString sql = m_dialect->lockTableSql(table);
    if (!sql.isEmpty())
        run(sql, {});
}

QString CDataBase::forUpdate() const
{
    return m_dialect ? m_dialect->forUpdateSql() : QString();
}

QList<FieldInfo> CDataBase::columns(const QString &table) const
{
    if (!m_dialect || !isIdentifier(table))
        return {};
    return m_dialect->columns(Connection(), table);
}

QList<CatalogColumn> CDataBase::CatalogoColumnas()
{
    Recordset rs;
    GetRs(m_dialect->catalogueSql(), rs);
    QList<CatalogColumn> out;
    out.reserve(rs.recordCount());
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        CatalogColumn c = DbDialect::catalogTypeOf(rs.value(3).toText());
        c.table = rs.value(0).toText().toUpper();
        c.column = rs.value(1).toText().toUpper();
        c.nullable = rs.value(2).toInt() != 0;
        // The server's own figures, where it keeps them, over what the declared text says.
        if (c.dataType == u"numeric" && rs.value(4).toInt() > 0) {
            c.precision = rs.value(4).toInt();
            c.scale = rs.value(5).toInt();
        }
        if (c.dataType == u"varchar" && rs.value(6).toInt() > 0)
            c.length = rs.value(6).toInt();
        out.append(c);
    }
    return out;
}

bool CDataBase::tableExists(const QString &table) const
{
    return !columns(table).isEmpty();
}

int CDataBase::schemaVersion() const
{
    QSqlQuery q(Connection());
    if (!q.exec(QStringLiteral("SELECT MAX(version) FROM zel_schema")) || !q.next())
        return 0;
    return q.value(0).toInt();
}

// --- schema ----------------------------------------------------------------------------------

namespace {
QString &migrationFolderOverride()
{
    static QString folder;
    return folder;
}
} // namespace

void CDataBase::setMigrationFolder(const QString &folder)
{
    migrationFolderOverride() = folder;
}

QString CDataBase::migrationFolder()
{
    const QString &folder = migrationFolderOverride();
    return folder.isEmpty() ? QStringLiteral(":/zel/migrations") : folder;
}

void CDataBase::migrate()
{
    QDir dir(migrationFolder());
    QStringList files = dir.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name);
    static const QRegularExpression numbered(QStringLiteral("^(\\d{4})-.+\\.sql$"));

    // One workstation at a time, from the first statement: two that start on an empty
    // database together would both create the extension and the version table.
    Transaction transaction(*this);
    if (isPostgres()) {
        exec(QStringLiteral("SET client_min_messages = warning"));
        run(QStringLiteral("SELECT pg_advisory_xact_lock(74120001)"), {});
        exec(QStringLiteral("CREATE EXTENSION IF NOT EXISTS citext"));
    }
    exec(m_dialect->schemaSql(QStringLiteral(
        "CREATE TABLE IF NOT EXISTS zel_schema (version INTEGER PRIMARY KEY, "
        "name VARCHAR(200) NOT NULL, applied {DATETIME} NOT NULL)")));
    const int current = schemaVersion();
    for (const QString &file : files) {
        const auto m = numbered.match(file);
        if (!m.hasMatch())
            continue;
        const int version = m.captured(1).toInt();
        if (version <= current)
            continue;
        QFile f(dir.filePath(file));
        if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
            throw ZelError(ProviderFailureNumber,
                           QStringLiteral("No se puede leer la migración %1").arg(file),
                           QStringLiteral("Zel"));
        const QString script = QString::fromUtf8(f.readAll());
        if (isPostgres()) {
            static const QRegularExpression sized(QStringLiteral("\\{TEXT\\((\\d+)\\)\\}"));
            auto it = sized.globalMatch(script);
            QSet<QString> sizes;
            while (it.hasNext())
                sizes.insert(it.next().captured(1));
            for (const QString &n : std::as_const(sizes)) {
                Recordset rs;
                if (!GetRs(QStringLiteral("SELECT 1 FROM pg_type WHERE typname = ?"),
                           {Value(QStringLiteral("zel_text_") + n)}, rs))
                    run(QStringLiteral("CREATE DOMAIN zel_text_%1 AS citext").arg(n), {});
            }
        }
        for (const QString &statement : splitStatements(script)) {
            try {
                run(m_dialect->schemaSql(seedWhenMissing(statement)), {});
            } catch (ZelError &e) {
                e.appendSource(QStringLiteral("migration ") + file);
                throw;
            }
        }
        run(QStringLiteral("INSERT INTO zel_schema (version, name, applied) VALUES (?, ?, ?)"),
            {Value(version), Value(file), Value(QDateTime::currentDateTime())});
    }
    transaction.commit();
    // A database that a newer program has upgraded had nothing to apply here; it is refused.
    if (!files.isEmpty()) {
        const auto newest = numbered.match(files.last());
        refuseNewerSchema(newest.hasMatch() ? newest.captured(1).toInt() : 0);
    }
}
