/*
 * Keeps what the simulator receives about declarations in an SQLite database reached through a
 * named Qt connection. Each store owns one connection, opened first in memory and moved to a file
 * by open(). Most statements go through one helper that binds the values and throws on failure;
 * guarda prepares its own two so that it can rerun them inside a transaction. A row's cells travel
 * as one JSON text, written by one overload of celdas and read back by the other.
 */
#include "OficStore.h"

#include "SimServer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

#include <stdexcept>

namespace {

// Turns Qt's returned failure into an exception. The call being checked runs before this body, so
// lastError() still describes that call.
void compruebaSql(QSqlQuery &q, bool ok)
{
    if (!ok)
        throw std::runtime_error("velna-sim store: " + q.lastError().text().toStdString());
}

// Runs one statement on the named connection; the values fill the "?" marks in list order, so
// their count and order must match the SQL. The returned query stands before its first row, and
// callers that read must call next() first.
QSqlQuery ejecuta(const QString &connection, const QString &sql, const QVariantList &values = {})
{
    QSqlQuery q(QSqlDatabase::database(connection));
    compruebaSql(q, q.prepare(sql));
    for (const QVariant &v : values)
        q.addBindValue(v);
    compruebaSql(q, q.exec());
    return q;
}

// A JSON array keeps empty cells and needs no separator that a cell might contain: the cells a,
// nothing, b become ["a","","b"].
QString celdas(const QStringList &fila)
{
    return QString::fromUtf8(
        QJsonDocument(QJsonArray::fromStringList(fila)).toJson(QJsonDocument::Compact));
}

// The inverse of the overload above. Text that is not a JSON array gives an empty row, and an
// element that is not a string gives an empty cell.
QStringList celdas(const QString &texto)
{
    QStringList fila;
    for (const QJsonValue &v : QJsonDocument::fromJson(texto.toUtf8()).array())
        fila.append(v.toString());
    return fila;
}

} // namespace

// The UUID keeps connection names apart, so two stores in one process do not take over each
// other's database.
OficStore::OficStore(QObject *parent)
    : QObject(parent), m_connection(QStringLiteral("velna-store-") + QUuid::createUuid().toString())
{
    abre(QStringLiteral(":memory:"));
}

OficStore::~OficStore()
{
    // The handle here is a temporary that dies with this statement; removeDatabase needs that,
    // since Qt warns about a connection still in use. Passing false avoids opening the database
    // just to close it.
    QSqlDatabase::database(m_connection, false).close();
    QSqlDatabase::removeDatabase(m_connection);
}

// Finds the store among the server's direct children, so a store must have been created with the
// server as its parent before any service asks for it.
OficStore &OficStore::of(SimServer &server)
{
    auto *store = server.findChild<OficStore *>(QString(), Qt::FindDirectChildrenOnly);
    if (!store)
        throw std::logic_error("velna-sim: the server has no store");
    return *store;
}

// Serves both the constructor and open(). Closing an in-memory database discards it and nothing is
// copied across, so open() belongs before the first message.
void OficStore::abre(const QString &path)
{
    {
        QSqlDatabase db = QSqlDatabase::database(m_connection, false);
        if (db.isValid())
            db.close();
        else
            db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
        db.setDatabaseName(path);
        if (!db.open())
            throw std::runtime_error("velna-sim store: cannot open " + path.toStdString() + ": " +
                                     db.lastError().text().toStdString());
    }
    // IF NOT EXISTS lets an existing file be reopened with its rows intact. The key allows one row
    // per position within a block.
    ejecuta(m_connection, QStringLiteral("CREATE TABLE IF NOT EXISTS fila (declaracion TEXT NOT NULL, "
                                     "tabla TEXT NOT NULL, item TEXT NOT NULL, orden INTEGER NOT "
                                     "NULL, celdas TEXT NOT NULL, "
                                     "PRIMARY KEY (declaracion, tabla, item, orden))"));
    ejecuta(m_connection,
        QStringLiteral("CREATE TABLE IF NOT EXISTS registro (numero TEXT PRIMARY KEY, iddt TEXT "
                       "NOT NULL, aduana TEXT, subregimen TEXT, estado TEXT, canal TEXT, ramo "
                       "TEXT, morado TEXT, fecha TEXT, cuit TEXT, items INTEGER NOT NULL)"));
    // The pair is the key, which is what lets anotaRecibido ignore a repeated mark.
    ejecuta(m_connection,
        QStringLiteral("CREATE TABLE IF NOT EXISTS recibido (declaracion TEXT NOT NULL, servicio "
                       "TEXT NOT NULL, PRIMARY KEY (declaracion, servicio))"));
    ejecuta(m_connection,
        QStringLiteral("CREATE TABLE IF NOT EXISTS impresion_canal (numero TEXT PRIMARY KEY, "
                       "recibo TEXT NOT NULL)"));
}

void OficStore::open(const QString &path)
{
    abre(path);
}

// Each block is deleted and then rewritten, so a block without rows just clears its key, and of
// two blocks with the same table and item the later one stays.
void OficStore::guarda(const QString &declaracion, const QList<Bloque> &bloques)
{
    QSqlDatabase db = QSqlDatabase::database(m_connection);
    db.transaction();
    try {
        // Prepared once for all the blocks: an item's send holds some thirty rows.
        QSqlQuery borra(db);
        compruebaSql(borra, borra.prepare(QStringLiteral(
                                "DELETE FROM fila WHERE declaracion = ? AND tabla = ? AND item = ?")));
        QSqlQuery agrega(db);
        compruebaSql(agrega,
                     agrega.prepare(QStringLiteral("INSERT INTO fila (declaracion, tabla, item, "
                                                   "orden, celdas) VALUES (?, ?, ?, ?, ?)")));
        for (const Bloque &b : bloques) {
            borra.bindValue(0, declaracion);
            borra.bindValue(1, b.tabla);
            borra.bindValue(2, b.item);
            compruebaSql(borra, borra.exec());
            for (qsizetype i = 0; i < b.filas.size(); ++i) {
                agrega.bindValue(0, declaracion);
                agrega.bindValue(1, b.tabla);
                agrega.bindValue(2, b.item);
                // Positions restart at 0 for each block. When two rows replace three, 0 to 2 are
                // deleted first; otherwise the insert of 0 would break the primary key.
                agrega.bindValue(3, qint64(i));
                agrega.bindValue(4, celdas(b.filas[i]));
                compruebaSql(agrega, agrega.exec());
            }
        }
    } catch (...) {
        // Brings back the rows already deleted for earlier blocks, then passes the error on to the
        // caller.
        db.rollback();
        throw;
    }
    db.commit();
}

void OficStore::borraItem(const QString &declaracion, const QString &item)
{
    ejecuta(m_connection, QStringLiteral("DELETE FROM fila WHERE declaracion = ? AND item = ?"),
        {declaracion, item});
}

bool OficStore::tieneCabecera(const QString &declaracion) const
{
    QSqlQuery q = ejecuta(m_connection,
                      QStringLiteral("SELECT 1 FROM fila WHERE declaracion = ? AND tabla = 'DDT'"),
                      {declaracion});
    return q.next();
}

bool OficStore::tieneItem(const QString &declaracion, const QString &item) const
{
    QSqlQuery q = ejecuta(m_connection,
                      QStringLiteral("SELECT 1 FROM fila WHERE declaracion = ? AND item = ?"),
                      {declaracion, item});
    return q.next();
}

QStringList OficStore::items(const QString &declaracion) const
{
    // DISTINCT because one item may hold several ART rows. The order is that of text, which
    // matches number order while the numbers share a width: 0002 before 0010.
    return textos(QStringLiteral("SELECT DISTINCT item FROM fila WHERE declaracion = ? AND "
                                 "tabla = 'ART' AND item <> '0000' ORDER BY item"),
                  declaracion);
}

QList<QStringList> OficStore::filas(const QString &declaracion, const QString &tabla,
                                    const QString &item) const
{
    QSqlQuery q = ejecuta(m_connection,
                      QStringLiteral("SELECT celdas FROM fila WHERE declaracion = ? AND tabla = ? "
                                     "AND item = ? ORDER BY orden"),
                      {declaracion, tabla, item});
    QList<QStringList> result;
    while (q.next())
        result.append(celdas(q.value(0).toString()));
    return result;
}

QStringList OficStore::bloques(const QString &declaracion) const
{
    // ORDER BY 1 sorts by the joined text, for example ART/0001, ART/0002, DDT/0000.
    return textos(QStringLiteral("SELECT DISTINCT tabla || '/' || item FROM fila "
                                 "WHERE declaracion = ? ORDER BY 1"),
                  declaracion);
}

// The SQL must hold exactly one "?", which takes the declaration.
QStringList OficStore::textos(const QString &sql, const QString &declaracion) const
{
    QSqlQuery q = ejecuta(m_connection, sql, {declaracion});
    QStringList result;
    while (q.next())
        result.append(q.value(0).toString());
    return result;
}

namespace {

// Shared by the insert and both selects. Its order must agree with the indexes in leeRegistro and
// the value list in registra, so a new column means changing all three and the table.
const QString RegistroColumnas = QStringLiteral(
    "numero, iddt, aduana, subregimen, estado, canal, ramo, morado, fecha, cuit, items");

// The query must already stand on a row; a NULL column reads as an empty string.
OficStore::Registro leeRegistro(const QSqlQuery &q)
{
    OficStore::Registro r;
    r.numero = q.value(0).toString();
    r.iddt = q.value(1).toString();
    r.aduana = q.value(2).toString();
    r.subregimen = q.value(3).toString();
    r.estado = q.value(4).toString();
    r.canal = q.value(5).toString();
    r.ramo = q.value(6).toString();
    r.morado = q.value(7).toString();
    r.fecha = q.value(8).toString();
    r.cuit = q.value(9).toString();
    r.items = q.value(10).toInt();
    return r;
}

} // namespace

// A repeated pair is ignored. Load notices carry their sequence in the service text, so each one
// is a row of its own and can be counted.
void OficStore::anotaRecibido(const QString &declaracion, const QString &servicio)
{
    ejecuta(m_connection,
        QStringLiteral("INSERT OR IGNORE INTO recibido (declaracion, servicio) VALUES (?, ?)"),
        {declaracion, servicio});
}

QStringList OficStore::recibidos(const QString &declaracion) const
{
    QSqlQuery q = ejecuta(m_connection,
        QStringLiteral("SELECT servicio FROM recibido WHERE declaracion = ? ORDER BY servicio"),
        {declaracion});
    QStringList result;
    while (q.next())
        result.append(q.value(0).toString());
    return result;
}

void OficStore::registra(const Registro &r)
{
    ejecuta(m_connection,
        QStringLiteral("INSERT OR REPLACE INTO registro (%1) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
            .arg(RegistroColumnas),
        {r.numero, r.iddt, r.aduana, r.subregimen, r.estado, r.canal, r.ramo, r.morado, r.fecha,
         r.cuit, r.items});
}

std::optional<OficStore::Registro> OficStore::registro(const QString &numero) const
{
    QSqlQuery q = ejecuta(m_connection,
        QStringLiteral("SELECT %1 FROM registro WHERE numero = ?").arg(RegistroColumnas), {numero});
    if (!q.next())
        return std::nullopt;
    return leeRegistro(q);
}

QList<OficStore::Registro> OficStore::registros() const
{
    QSqlQuery q = ejecuta(m_connection,
        QStringLiteral("SELECT %1 FROM registro ORDER BY numero").arg(RegistroColumnas));
    QList<Registro> result;
    while (q.next())
        result.append(leeRegistro(q));
    return result;
}

// Numbers receipts by counting those given: with two rows kept, the next is CCN000003. This class
// deletes no rows from that table, so the count only grows.
QString OficStore::reciboImpresionConCanal(const QString &numero)
{
    // Answering a repeated request here keeps its receipt the same and keeps the insert below from
    // meeting the primary key.
    if (const QString dado = reciboDado(numero); !dado.isEmpty())
        return dado;
    QSqlQuery q = ejecuta(m_connection, QStringLiteral("SELECT COUNT(*) FROM impresion_canal"));
    q.next();
    const QString recibo =
        QStringLiteral("CCN%1").arg(q.value(0).toInt() + 1, 6, 10, QLatin1Char('0'));
    ejecuta(m_connection,
        QStringLiteral("INSERT INTO impresion_canal (numero, recibo) VALUES (?, ?)"),
        {numero, recibo});
    return recibo;
}

QString OficStore::reciboDado(const QString &numero) const
{
    QSqlQuery q = ejecuta(m_connection,
        QStringLiteral("SELECT recibo FROM impresion_canal WHERE numero = ?"), {numero});
    return q.next() ? q.value(0).toString() : QString();
}
