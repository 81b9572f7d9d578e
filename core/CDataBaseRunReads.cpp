// The reference rows kept for a run (LecturasDeCorrida) and the write counts per table
// (escriturasDeTabla): every statement that may write a table counts and forgets what was kept
// of it.
#include "CDataBase.h"

#include "CDataBasePrivate.h"
#include "EscriturasDeTablas.h"
#include "LecturasDeCorrida.h"

#include <QHash>
#include <QMutex>
#include <QRegularExpression>
#include <QSet>

#include <map>

namespace {

struct Referencias
{
    int scopes = 0;
    quint64 corrida = 0;
    std::map<QString, Recordset> rows; // by statement and values
    QSet<QString> tables;              // upper case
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

} // namespace

namespace CDataBasePrivate {

void anotaCambioDeTodo()
{
    anotaEscritura(QStringLiteral("*"));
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

} // namespace CDataBasePrivate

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

namespace CDataBasePrivate {

// A look-up of reference rows, answered from the run's kept rows when a run keeps them.
bool leeReferencia(CDataBase &db, const QString &table, const QString &clave,
                   const std::function<Recordset()> &leer, Recordset &pRs,
                   Recordset (*copia)(const Recordset &))
{
    Referencias *r = referenciasDe(&db);
    if (!r) {
        pRs = leer();
    } else if (const auto it = r->rows.find(clave); it != r->rows.end()) {
        pRs = copia(it->second);
    } else {
        Recordset leido = leer();
        r->rows.emplace(clave, copia(leido));
        r->tables.insert(table.toUpper());
        pRs = std::move(leido);
    }
    return !(pRs.eof() && pRs.bof());
}

bool leeReferencia(CDataBase &db, const QString &table, const QString &sql,
                   const QList<Value> &params, Recordset &pRs,
                   Recordset (*copia)(const Recordset &))
{
    return leeReferencia(
        db, table, claveDeLectura(sql, params),
        [&] {
            Recordset leido;
            db.GetRs(sql, params, leido);
            return leido;
        },
        pRs, copia);
}

QString claveDeLectura(const QString &texto, const QList<Value> &params)
{
    QString clave = texto;
    for (const Value &v : params) {
        clave += QChar(0x1f);
        clave += v.isNull() ? QStringLiteral("\x1e") : v.toText();
    }
    return clave;
}

} // namespace CDataBasePrivate
