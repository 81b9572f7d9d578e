// The database object's connection and its errors: the connection text and the settings it
// comes from, opening and closing, the provider's error numbers, and the statements of our own.
// Where the rest lives: CDataBaseOpen.cpp (the embedded file or the server), CDataBaseStatements
// (kept statements, running a statement), CDataBaseFetch (reading rows into a record set),
// CDataBaseTransactions, CDataBaseRunReads (reference rows kept for a run, write counts),
// CDataBaseBatch (batch write-back), CDataBaseProcedures, CDataBaseNational (look-ups in PTR),
// CDataBaseValidity (dates and reference codes), CDataBaseSchema (dialect, catalogue, migrations).
#include "CDataBase.h"

#include "CDataBasePrivate.h"
#include "DbDialect.h"
#include "Globals.h"
#include "Registry.h"
#include "ZelError.h"

#include <QAtomicInt>
#include <QCryptographicHash>
#include <QHash>
#include <QSqlError>
#include <QSqlQuery>

namespace {

// Used when neither the caller nor the settings give a name; OpenDB also falls back to this
// database when the connection text names none.
const QString DefaultDatabase = QStringLiteral("ZelSQL");
const QString DefaultUser = QStringLiteral("ZEL");

// Settings that name the database account; the password has no default in the program.
const QString DatabaseSetting = QStringLiteral("DBName");
const QString UserSetting = QStringLiteral("DBUser");
const QString PasswordSetting = QStringLiteral("DBPassword");

// Gives each database object its own Qt connection name. Only uniqueness matters, so the relaxed
// atomic increment is enough.
QAtomicInt connectionCounter;

// The application name under which the settings are read; the built-in name serves while the
// global is still empty.
QString app()
{
    return Constantes::gAplicacion.isEmpty() ? QString::fromUtf16(ApplicationName)
                                             : Constantes::gAplicacion;
}

// Decides between the two back ends: an empty name or "(local)", in any case, means the embedded
// file, and anything else is a PostgreSQL server.
bool isLocalServer(const QString &server)
{
    return server.isEmpty() || server.compare(u"(local)", Qt::CaseInsensitive) == 0;
}

// "Key=value;Key=value;" as the connection text writes it; keys in any case, blanks around.
// The connection text's items "key=value;": a value in braces may hold ";" ("}}" is a brace),
// as ODBC writes them, so that a password with ";" stays one value.
QHash<QString, QString> parseConnectionText(const QString &text)
{
    // Example: "Server=srv1;PWD={a;b}}c};" gives server = "srv1" and pwd = "a;b}c". Keys are
    // stored trimmed and in lower case, so look-ups must use lower case.
    QHash<QString, QString> parts;
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n) {
        const qsizetype eq = text.indexOf(u'=', i);
        const qsizetype semicolon = text.indexOf(u';', i);
        if (eq < 0)
            break;
        // In "abc;Server=x" the ";" at 3 comes before the "=" at 10, so "abc" is skipped and
        // reading goes on at "Server".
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
                    // A doubled brace adds one "}" and the value goes on; a single one ends it.
                    // Without a closing brace the value runs to the end of the text.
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
            // Anything between the closing brace and the next ";" is dropped.
            const qsizetype end = text.indexOf(u';', i);
            i = end < 0 ? n : end + 1;
        } else {
            const qsizetype end = text.indexOf(u';', i);
            // Blanks in the value are kept here; OpenDB trims the server, database and user but
            // leaves the password as it is.
            value = text.mid(i, end < 0 ? n - i : end - i);
            i = end < 0 ? n : end + 1;
        }
        // When a key comes twice the later value replaces the earlier one.
        parts.insert(key, value);
    }
    return parts;
}

// The inverse of the braces handling in parseConnectionText: "a;b}c" becomes "{a;b}}c}". A "}" in
// a value without braces needs no doubling, because the parser treats braces specially only when
// the value starts with "{". Change both functions together.
QString connectionValue(const QString &value)
{
    if (!value.contains(u';') && !value.startsWith(u'{'))
        return value;
    return u'{' + QString(value).replace(QStringLiteral("}"), QStringLiteral("}}")) + u'}';
}

} // namespace

namespace CDataBasePrivate {

// Builds the error without raising it; the caller throws.
ZelError notOpen()
{
    return ZelError(3709, QStringLiteral("La conexión no está abierta."), QStringLiteral("Zel"));
}

} // namespace CDataBasePrivate

// Only picks the connection's name; there is no database to use until OpenDB.
CDataBase::CDataBase()
    : m_connectionName(QStringLiteral("zel-db-%1").arg(connectionCounter.fetchAndAddRelaxed(1)))
{
    (void)CDataBasePrivate::ptrProceduresRegistered;
}

// Kept statements are forgotten before the connection they were made on is closed and removed.
CDataBase::~CDataBase()
{
    CDataBasePrivate::anotaCambioDeTodo();
    CDataBasePrivate::forgetKeptStatements(m_connectionName);
    if (QSqlDatabase::contains(m_connectionName)) {
        {
            // The inner block ends this handle's life before removeDatabase, since Qt expects no
            // QSqlDatabase copy to be in use when a connection is removed. Passing false fetches
            // the handle without opening it.
            QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
            if (db.isOpen())
                db.close();
        }
        QSqlDatabase::removeDatabase(m_connectionName);
    }
}

// Asking must not open anything, hence the false. The answer is the driver's view, which can lag
// behind a session the server has ended; m_sesionPerdida covers that gap.
bool CDataBase::isOpen() const
{
    return QSqlDatabase::contains(m_connectionName) &&
           QSqlDatabase::database(m_connectionName, false).isOpen();
}

// False until a dialect has been set, so code that asks before OpenDB gets the embedded database's
// answer.
bool CDataBase::isPostgres() const
{
    return m_dialect && m_dialect->kind() == DbDialect::Kind::Postgres;
}

QSqlDatabase CDataBase::Connection() const
{
    return QSqlDatabase::database(m_connectionName, false);
}

// A setting that cannot be read counts as empty, which GetSConnectAdo turns into "(local)".
// Failures reading the other settings do pass through to the caller.
QString CDataBase::GetServer() const
{
    try {
        return Registry::RegGetValor(app(), QStringLiteral("SRV"));
    } catch (...) {
        return QString();
    }
}

// For server, user and database the argument wins, then the setting, then the default. The
// password has no default and is not trimmed, so blanks in it count.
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
    // Each value passes through connectionValue so that OpenDB can split the text again without
    // loss. The blank before UID does no harm, as the parser trims keys.
    return QStringLiteral("Driver={SQL SERVER};Server=") + connectionValue(server) +
           QStringLiteral(";Database=") + connectionValue(base) + QStringLiteral("; UID=") +
           connectionValue(user) + QStringLiteral(";PWD=") + connectionValue(password) +
           QStringLiteral(";");
}

bool CDataBase::OpenDB(const QString &pStrConn)
{
    return trapped(QStringLiteral("CDataBase.Connect"), [&] {
        // Text built from the settings takes the same path through the parser as text from the
        // caller.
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
        // State left by an earlier session is cleared before migrate() runs statements on the new
        // one.
        m_transactionDepth = 0;
        m_sesionPerdida = false;
        // A new session holds no installation's lock; the caller takes it again.
        m_instalacion.clear();
        m_servidor.clear();
        m_baseServidor.clear();
        CDataBasePrivate::anotaCambioDeTodo();
        migrate();
        // The server is named only after the migrations succeed. Until then conexionCaida() is
        // False, so a failure while migrating is reported as an ordinary provider error and not as
        // a lost connection to be reopened.
        if (isPostgres()) {
            m_servidor = server;
            m_baseServidor = database.isEmpty() ? DefaultDatabase : database;
        }
        return isOpen();
    });
}

// Closes the session but leaves the named connection registered; the destructor removes it. With
// m_servidor empty, aseguraConexion raises instead of reconnecting.
void CDataBase::Disconnect()
{
    trapped(QStringLiteral("CDataBase.Disconnect"), [&] {
        if (QSqlDatabase::contains(m_connectionName)) {
            QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
            db.close();
        }
        m_transactionDepth = 0;
        // Closed on purpose: it stays closed.
        m_servidor.clear();
        m_instalacion.clear();
        m_sesionPerdida = false;
        CDataBasePrivate::anotaCambioDeTodo();
    });
}

// --- a server connection lost and opened again ------------------------------------------------

namespace {

// The session lock of an installation: 64 bits of a digest of its identifier, apart from the
// lock under which workstations create the database.
qint64 claveDeInstalacion(const QString &id)
{
    // Copies with the same identifier must compute the same key, or they would not exclude each
    // other. Changing the prefix or the digest would let a changed copy run beside an unchanged
    // one.
    const QByteArray digest = QCryptographicHash::hash(
        QStringLiteral("ZelVelna instalación ").toUtf8() + id.toUtf8(), QCryptographicHash::Sha1);
    qint64 key = 0;
    // Takes the first eight bytes, highest first: bytes 01 and 02 give 0x0102 after two rounds.
    // The cast to quint8 keeps a byte of 0x80 or more from being sign-extended over the bits
    // already gathered.
    for (int i = 0; i < 8; ++i)
        key = (key << 8) | quint8(digest[i]);
    return key;
}

} // namespace

// Needs m_servidor, so it is True only for a server connection that OpenDB completed and nobody
// closed on purpose. Either sign of loss is enough: the flag from providerError or the driver's
// own state.
bool CDataBase::conexionCaida() const
{
    return isPostgres() && !m_servidor.isEmpty() && (m_sesionPerdida || !Connection().isOpen());
}

ZelError CDataBase::conexionPerdida(const QString &detalle) const
{
    // Carries the general failure number and not the 3709 of aseguraConexion: here a statement was
    // already under way and may have taken effect.
    return ZelError(ProviderFailureNumber,
                    QStringLiteral("Se perdió la conexión con el servidor de base de datos \"%1\" "
                                   "(%2). La operación pudo no completarse: revise lo que estaba "
                                   "haciendo antes de repetirlo. El programa vuelve a conectarse "
                                   "en la próxima operación.")
                        .arg(m_servidor, detalle),
                    QStringLiteral("PostgreSQL"));
}

// Tries the lock for the identifier in m_instalacion, which must be set first.
// pg_try_advisory_lock answers at once instead of waiting, and False means another session holds
// it. The lock belongs to the session, so it goes when the connection ends.
bool CDataBase::tomaBloqueoInstalacion()
{
    QSqlQuery q(Connection());
    q.prepare(QStringLiteral("SELECT pg_try_advisory_lock(?)"));
    q.addBindValue(claveDeInstalacion(m_instalacion));
    if (!q.exec() || !q.next())
        throw providerError(q.lastError(), q.lastQuery());
    return q.value(0).toBool();
}

bool CDataBase::TomaInstalacion(const QString &idInstalacion)
{
    if (!isPostgres())
        return true;
    if (!isOpen())
        throw CDataBasePrivate::notOpen();
    // The lock is already held. PostgreSQL counts repeated session locks, so asking again would
    // only stack a second one.
    if (m_instalacion == idInstalacion)
        return true;
    // tomaBloqueoInstalacion reads the member, so the new identifier goes in before the attempt.
    // After a refusal the old one returns, so that a reconnection asks again for the lock that was
    // really held.
    const QString antes = m_instalacion;
    m_instalacion = idInstalacion;
    if (tomaBloqueoInstalacion())
        return true;
    m_instalacion = antes;
    return false;
}

void CDataBase::aseguraConexion()
{
    // The usual case: nothing is sent to the server to test the connection, so a loss not noticed
    // yet shows only when a statement fails.
    if (isOpen() && !m_sesionPerdida)
        return;
    // Never opened, or closed on purpose.
    if (m_servidor.isEmpty() || !QSqlDatabase::contains(m_connectionName))
        throw CDataBasePrivate::notOpen();
    if (m_transactionDepth > 0)
        // The server undid the transaction with the session; opening anew here would go on
        // with its later statements alone.
        throw ZelError(3709,
                       QStringLiteral("Se perdió la conexión con el servidor de base de datos "
                                      "\"%1\" en medio de una operación: nada de ella quedó "
                                      "guardado. Repítala; el programa vuelve a conectarse en la "
                                      "próxima operación.")
                           .arg(m_servidor),
                       QStringLiteral("Zel"));
    // Statements prepared in the ended session do not exist in the new one, so they are dropped
    // before the connection is reopened.
    CDataBasePrivate::forgetKeptStatements(m_connectionName);
    CDataBasePrivate::anotaCambioDeTodo();
    QSqlDatabase db = Connection();
    // The driver may still consider the connection open after the server ended the session, so it
    // is closed explicitly before opening again.
    db.close();
    // Clearing the flag before open() is sound: if opening fails the connection is closed,
    // isOpen() is False and the next call tries again.
    m_sesionPerdida = false;
    if (!db.open()) {
        const QSqlError error = db.lastError();
        const QString detail =
            (error.databaseText().isEmpty() ? error.text() : error.databaseText()).simplified();
        throw ZelError(3709,
                       QStringLiteral("No hay conexión con el servidor de base de datos \"%1\" "
                                      "(%2). Cuando el servidor vuelva a funcionar, repita la "
                                      "operación: el programa vuelve a conectarse solo. Si no "
                                      "vuelve, salga del programa y avise al administrador del "
                                      "servidor.")
                           .arg(m_servidor, detail),
                       QStringLiteral("Zel"));
    }
    // The installation's lock went with the old session and another copy may have taken it since.
    // On refusal the connection is closed, so no statement runs without the lock; m_instalacion
    // stays set and the next call tries once more.
    if (!m_instalacion.isEmpty() && !tomaBloqueoInstalacion()) {
        db.close();
        throw ZelError(3709,
                       QStringLiteral("Se volvió a conectar con el servidor de base de datos "
                                      "\"%1\", pero otra copia de esta instalación (identificador "
                                      "\"%2\") trabaja ahora sobre la base \"%3\": salga del "
                                      "programa.")
                           .arg(m_servidor, m_instalacion, m_baseServidor),
                       QStringLiteral("Zel"));
    }
}

// --- errors ----------------------------------------------------------------------------------

ZelError CDataBase::providerError(const QSqlError &error, const QString &sql)
{
    // Besides building the error to throw, this replaces m_providerErrors and may mark the session
    // as lost, so call it once for each failure, with the error of the query that failed.
    const QString code = error.nativeErrorCode();
    // One line: libpq's texts carry tabs and line breaks.
    const QString text =
        (error.databaseText().isEmpty() ? error.text() : error.databaseText()).simplified();
    const QString source = isPostgres() ? QStringLiteral("PostgreSQL") : QStringLiteral("SQLite");
    int number = ProviderFailureNumber;
    QString description = text;
    // The server ended the session (stopped, restarted, the session terminated: class 57P0,
    // or a connection failure, class 08); libpq may tell so only at the next statement. The
    // statement's outcome is unknown.
    if (isPostgres() && !m_servidor.isEmpty() &&
        (code.startsWith(QStringLiteral("57P0")) || code.startsWith(QStringLiteral("08"))))
        m_sesionPerdida = true;
    // Comes before the sorting into duplicate and integrity errors, because after a lost session
    // the caller needs the warning that the outcome is unknown. It also catches a connection the
    // driver already sees as closed, whatever the code.
    if (conexionCaida()) {
        const ZelError lost = conexionPerdida(text);
        m_providerErrors = {ProviderError{lost.number(), lost.description(), lost.source()}};
        return lost;
    }
    // Duplicates are tested first because the wider integrity test would match them too: "23505"
    // also starts with "23", and "UNIQUE constraint failed" contains "constraint failed". So
    // "23505" gives DuplicateKeyNumber, while "23503" gives IntegrityNumber.
    const bool duplicate =
        code == u"23505" || code == u"1555" || code == u"2067" ||
        text.contains(QStringLiteral("UNIQUE constraint failed"), Qt::CaseInsensitive);
    const bool integrity = !duplicate && (code.startsWith(QStringLiteral("23")) || code == u"19" ||
                                          code == u"787" || code == u"1299" || code == u"275" ||
                                          text.contains(QStringLiteral("constraint failed"),
                                                        Qt::CaseInsensitive));
    // Callers test the number, which is the same for both back ends; the driver's own text stays
    // in the parentheses.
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
    // The write is noted before the statement runs, so it is on record even when the statement
    // fails.
    CDataBasePrivate::anotaEscrituraDe(sql);
    // Runs on the connection as it stands, without aseguraConexion, so a dropped session is not
    // reopened here but raised through providerError. No values are bound; the text must be
    // complete.
    QSqlQuery q(Connection());
    if (!q.exec(sql))
        throw providerError(q.lastError(), sql);
}
