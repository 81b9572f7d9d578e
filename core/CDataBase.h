#pragma once

#include "Recordset.h"
#include "Value.h"
#include "ZelError.h"

#include <QList>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>

#include <functional>
#include <memory>

class DbDialect;

// One error the database reported for the last failed operation.
struct ProviderError
{
    int number = 0;
    QString description;
    QString source;
};

// One column of the database's column catalogue, its type named as the original server named
// it: "varchar" (a sized text), "ntext" (an unsized text), "numeric", "int", "smallint",
// "bigint", "datetime", "float", "bit". Table and column names in upper case.
struct CatalogColumn
{
    QString table;
    QString column;
    bool nullable = true;
    QString dataType;
    int precision = 0; // numeric only
    int scale = 0;     // numeric only
    int length = 0;    // varchar only
};

// A stored-procedure parameter, as the callers add them.
struct SpParam
{
    QString name;
    int type = 0;      // ADO data type: 3 integer, 8 BSTR, 200 varchar
    int direction = 1; // 1 input, 4 return value
    int size = 0;
    Value value;
};

// The one database object of the program: the connection, record sets, statements,
// transactions, stored procedures, national-language look-ups, the operation date and the
// validity checks of reference codes. The embedded SQLite database (setting "SRV" empty or
// "(local)") or a PostgreSQL server; every value from outside goes in as a bound parameter.
class CDataBase
{
public:
    // Error numbers the program tests, as the original provider reported them.
    static constexpr int DuplicateKeyNumber = -2147217900;   // 0x80040E14
    static constexpr int IntegrityNumber = -2147217873;      // 0x80040E2F
    static constexpr int ProviderFailureNumber = -2147467259; // 0x80004005

    enum CommandType { CmdText = 1, CmdStoredProc = 4 };
    enum RsKind { ReadOnly = 0, Updatable = 1 };

    CDataBase();
    ~CDataBase();
    CDataBase(const CDataBase &) = delete;
    CDataBase &operator=(const CDataBase &) = delete;

    // Connection.
    bool OpenDB(const QString &pStrConn);
    void Disconnect();
    bool isOpen() const;
    QString GetSConnectAdo(const QString &pServer, const QString &pBase, const QString &pUser,
                           const QString &pPass) const;
    QString GetServer() const;
    // The underlying connection, for look-up lists that run their own queries.
    QSqlDatabase Connection() const;
    // On a server, the database belongs to this installation (its identifier) while the
    // session lasts, and again after the connection is reopened: False when another copy of
    // the same installation holds it. Always True on the embedded database, which lies in the
    // work folder that only one copy uses.
    bool TomaInstalacion(const QString &idInstalacion);
    // The database of the server connection; empty on the embedded database.
    QString baseDelServidor() const { return m_baseServidor; }
    // The errors the database reported for the last failed operation.
    const QList<ProviderError> &providerErrors() const { return m_providerErrors; }
    bool isPostgres() const;

    // Transactions. A call inside a transaction opens a savepoint: its commit keeps the work
    // for the enclosing level, its rollback undoes only the work since its own BeginTrans and
    // the enclosing transaction goes on. Only the outermost commit writes; the outermost
    // rollback undoes everything. Procedures that run their own transaction (BorraDetallado)
    // can thus fail inside a caller's transaction and leave the caller to decide: every
    // BeginTrans needs its own CommitTrans or RollBackTrans.
    void BeginTrans();
    void CommitTrans();
    void RollBackTrans();
    bool inTransaction() const { return m_transactionDepth > 0; }

    // Record sets: True when the record set has at least one row; pRs receives it in any case.
    bool GetRs(const QString &pSQL, Recordset &pRs, int pType = CmdText, int pRsType = ReadOnly);
    bool GetRs(const QString &pSQL, const QList<Value> &params, Recordset &pRs,
               int pRsType = ReadOnly);

    // A statement whose failure the caller tolerates: False on any failure, nothing raised.
    bool ExecuteSQL(const QString &pSQL);
    bool ExecuteSQL(const QString &pSQL, const QList<Value> &params);
    // A statement that must work: raises on failure; returns the rows affected.
    int Execute(const QString &sql, const QList<Value> &params = {});

    // Stored procedures, over the one shared parameter list.
    bool ExecSP(const QString &pSP);
    Recordset ExecSPRs(const QString &pSP);
    void AddParamSP(const QString &pName, int pType, int pDirection, int pSize,
                    const Value &pValue = Value());
    void ClearParamSP();
    int paramCount() const { return int(m_params.size()); }

    // A procedure of the data layer: receives the input parameters in order (the return-value
    // parameter left out) and answers a record set (empty for procedures without rows).
    using Procedure = std::function<Recordset(CDataBase &db, const QList<Value> &inputs)>;
    static void registerProcedure(const QString &name, Procedure procedure);

    // National-language look-ups in table PTR.
    QString NatLNat(const QString &pCtpt, const QString &pCptrnat);
    qint16 NatPtr(const QString &pCtpt, const QString &pCptrnat);
    QString PtrCNat(const QString &pCtpt, qint16 pAptr);
    QString PtrLNat(const QString &pCtpt, qint16 pAptr);
    QString PtrNat(const QString &pCtpt, qint16 pAptr, QString &pCptrnat);

    // The SQL literal of a date text (dd/mm/yyyy, yyyymmdd, or empty for the operation date).
    // Rewrites pDate to the date used, as callers expect.
    QString DBDate(QString &pDate) const;
    QString OperDate() const { return m_operDate; }
    void setOperDate(const QString &date) { m_operDate = date; }

    // Validity of reference codes: valid-from on or before the date, valid-to after it.
    bool ValidaRef(const QString &pTable, const QString &pField, const QString &pFieldValue,
                   QString &pDate, const QString &pDateIni, const QString &pDateEnd,
                   Recordset &pRs);
    bool ValidaRefCompuestos(const QString &pTable, const QString &pField1,
                             const QString &pFieldValue1, const QString &pField2,
                             const QString &pFieldValue2, QString &pDate,
                             const QString &pDateIni, const QString &pDateEnd, Recordset &pRs);
    bool ValidaRefSimple(const QString &pTable, const QString &pField, const QString &pFieldValue,
                         QString &pDate, const QString &pDateIni, const QString &pDateEnd);

    // Dialect: the few texts that differ between the back ends.
    // Takes the exclusive lock of a table until the transaction ends.
    void lockTableExclusive(const QString &table);
    // Appended to a SELECT inside a transaction: the rows read stay locked until it ends.
    QString forUpdate() const;

    // The columns of a table, in order, with their types; empty when the table does not exist.
    QList<FieldInfo> columns(const QString &table) const;
    bool tableExists(const QString &table) const;
    // Every column of every table of the database, by table and position, read with one
    // query (information_schema on PostgreSQL, the table pragmas on SQLite). Raises on failure.
    QList<CatalogColumn> CatalogoColumnas();

    // The version of the schema: the highest migration applied.
    int schemaVersion() const;
    // The folder the migrations are read from: the program's own unless a test names another
    // (an older schema to fill before an upgrade, a migration that fails).
    static void setMigrationFolder(const QString &folder);
    static QString migrationFolder();

    // A name that is safe to put into SQL text as an identifier (table, column).
    static bool isIdentifier(const QString &name);

private:
    friend class Recordset;
    struct Query;

    Recordset fetch(const QString &sql, const QList<Value> &params, int kind);
    int run(const QString &sql, const QList<Value> &params);
    void runQuery(QSqlQuery &q, const QString &sql, const QList<Value> &params);
    template <typename Body>
    auto guarded(Body &&body) -> decltype(body(std::declval<QSqlQuery &>()));
    ZelError providerError(const QSqlError &error, const QString &sql);
    void exec(const QString &sql); // a fixed statement of our own; raises
    void migrate();
    // Closes the connection and raises when the schema is newer than the newest migration
    // this program carries.
    void refuseNewerSchema(int newestKnown);
    void openSqlite(const QString &database);
    void openPostgres(const QString &server, const QString &database, const QString &user,
                      const QString &password);
    // Before a statement: a server connection found dropped outside a transaction is opened
    // again (nothing was sent on it yet); inside one, or when it cannot be reopened, raises
    // with what happened and what to do.
    void aseguraConexion();
    // The server connection went away under a statement; what to tell of it.
    bool conexionCaida() const;
    ZelError conexionPerdida(const QString &detalle) const;
    bool tomaBloqueoInstalacion();
    void writeBatch(Recordset &rs);
    Recordset callProcedure(const QString &pSP);

    QString m_connectionName;
    std::unique_ptr<DbDialect> m_dialect;
    QString m_operDate;
    QList<SpParam> m_params;
    QList<ProviderError> m_providerErrors;
    int m_transactionDepth = 0;
    // The server and database of an open server connection, named in the messages of a lost
    // one; empty on the embedded database and once disconnected on purpose.
    QString m_servidor;
    QString m_baseServidor;
    QString m_instalacion; // the identifier whose session lock the connection holds
    bool m_sesionPerdida = false; // the server ended the session; the driver may not know yet
};

// A transaction that rolls back unless committed (a destructor never throws).
class Transaction
{
public:
    explicit Transaction(CDataBase &db);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;
    void commit();

private:
    CDataBase &m_db;
    bool m_done = false;
};
