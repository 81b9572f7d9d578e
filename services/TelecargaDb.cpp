/*
 * Carries a downloaded reply into the local database: reply text becomes typed values, and these
 * go into the tables through a prepared INSERT. For the news, the caller takes the columns from
 * ColumnasLocales, builds an Insercion, opens its transaction, converts cells with ValorDeCampo,
 * inserts row by row, calls termina and stores the new sequence number before committing. No
 * function here begins, commits or rolls back a transaction, so a raised ZelError leaves that
 * decision to the caller. Names spliced into SQL pass through nombre first, because a placeholder
 * can stand for a value but not for a table or column.
 */
#include "TelecargaDb.h"

#include "CDataBase.h"
#include "CatalogoIdentificadores.h"
#include "DbDialect.h"
#include "Decimal.h"
#include "ZelError.h"

#include <QSet>
#include <QSqlError>
#include <QSqlQuery>

namespace TelecargaDb {
namespace {

// A name that reaches a statement's text: refused outright when it is not an identifier,
// whatever the caller checked.
const QString &nombre(const QString &name)
{
    if (!CDataBase::isIdentifier(name))
        throw ZelError(5, QStringLiteral("Nombre de tabla o columna no válido: «%1»").arg(name),
                       QStringLiteral("TelecargaDb"));
    // The result is the argument itself, which lets the check sit inside an arg() call.
    return name;
}

// Tables that hold the program's own work: what the backup saves (declarations, models,
// counters) and the bookkeeping of the download, the versions and the schema.
const QSet<QString> &tablasDelPrograma()
{
    // Built on the first call and kept for the life of the process. Entries are in capitals, so a
    // lookup must convert its name first, as DestinoDeTabla does.
    static const QSet<QString> tables = [] {
        QStringList list;
        QStringList keys;
        Catalogo::ListaTablas(list, keys, 3);
        list << QStringLiteral("INI") << QStringLiteral("VER") << QStringLiteral("SECPOS")
             << QStringLiteral("SECSUF") << QStringLiteral("NOVPOS") << QStringLiteral("NOVSUF")
             << QStringLiteral("ZEL_SCHEMA");
        QSet<QString> set;
        for (const QString &t : std::as_const(list))
            set.insert(t.toUpper());
        return set;
    }();
    return tables;
}

// A type missing from this list and from the other branches of ValorDeCampo is treated there as
// text.
bool esEntero(int type)
{
    switch (type) {
    case AdType::SmallInt:
    case AdType::Integer:
    case AdType::TinyInt:
    case AdType::BigInt:
    case 17: // unsigned tiny int
    case 18: // unsigned small int
    case 19: // unsigned int
    case 21: // unsigned big int
        return true;
    default:
        return false;
    }
}

// dd/mm/yyyy (day and month of one or two digits) or yyyymmdd; invalid for anything else.
QDate fecha(QStringView text)
{
    // Reads the half-open range [from, to) as ASCII digits. An empty range, a sign or a space
    // fails, so "/11/2023" is refused for its missing day.
    auto number = [&](qsizetype from, qsizetype to, int &out) {
        if (from >= to)
            return false;
        out = 0;
        for (qsizetype i = from; i < to; ++i) {
            const char16_t c = text.at(i).unicode();
            if (c < u'0' || c > u'9')
                return false;
            out = out * 10 + (c - u'0');
        }
        return true;
    };
    int day = 0, month = 0, year = 0;
    const qsizetype first = text.indexOf(u'/');
    if (first < 0) {
        // "20240315" is cut into 2024, 03 and 15. A month of 13 passes the digit test but gives an
        // invalid QDate, which the caller must check.
        if (text.size() != 8 || !number(0, 4, year) || !number(4, 6, month) || !number(6, 8, day))
            return QDate();
        return QDate(year, month, day);
    }
    const qsizetype second = text.indexOf(u'/', first + 1);
    // With "5/11/2023", first is 1 and second is 4: the gap of 3 means a two-digit month, and 9 -
    // 4 = 5 means a slash and a four-digit year. A two-digit year is therefore refused.
    if (second < 0 || first > 2 || second - first > 3 || text.size() - second != 5 ||
        !number(0, first, day) || !number(first + 1, second, month) ||
        !number(second + 1, text.size(), year))
        return QDate();
    return QDate(year, month, day);
}

} // namespace

QHash<QString, FilaIni> LeeIni(CDataBase &db)
{
    Recordset rs;
    db.GetRs(QStringLiteral("SELECT tabini, fecini, aduini FROM INI"), {}, rs);
    QHash<QString, FilaIni> rows;
    for (; !rs.eof(); rs.moveNext()) {
        FilaIni row{rs.value(0).toText(), rs.value(1), rs.value(2)};
        // The key is in capitals while row.tabla keeps the stored spelling. If two rows differ
        // only in case, the one read last stays.
        rows.insert(row.tabla.toUpper(), row);
    }
    return rows;
}

void AgregaIni(CDataBase &db, const QString &tabla, const QString &aduana)
{
    db.Execute(QStringLiteral("INSERT INTO INI (tabini, fecini, aduini) VALUES (?, NULL, ?)"),
               {tabla, aduana});
}

void GrabaVersion(CDataBase &db, const QString &tabla, const QDate &fecha, const QString &aduana)
{
    // A count of 0 updated rows means the table has no INI row yet, so one is inserted. The bound
    // values change order between the two statements: tabla comes last in the first and first in
    // the second.
    if (db.Execute(QStringLiteral("UPDATE INI SET fecini = ?, aduini = ? WHERE tabini = ?"),
                   {fecha, aduana, tabla}) == 0)
        db.Execute(QStringLiteral("INSERT INTO INI (tabini, fecini, aduini) VALUES (?, ?, ?)"),
                   {tabla, fecha, aduana});
}

Destino DestinoDeTabla(CDataBase &db, const QString &tabla)
{
    if (!CDataBase::isIdentifier(tabla))
        return Destino::NoExiste;
    // Tested before existence, so a program table is reported as DelPrograma even if the database
    // lacks it. "ini" becomes "INI" and is caught.
    if (tablasDelPrograma().contains(tabla.toUpper()))
        return Destino::DelPrograma;
    return db.tableExists(tabla) ? Destino::Referencia : Destino::NoExiste;
}

QList<FieldInfo> ColumnasLocales(CDataBase &db, const QString &tabla)
{
    return db.columns(nombre(tabla));
}

void VaciaTabla(CDataBase &db, const QString &tabla, const QString &columnaAduana,
                const QString &aduana)
{
    // Without an office column the whole table is emptied and aduana is ignored.
    if (columnaAduana.isEmpty())
        db.Execute(QStringLiteral("DELETE FROM %1").arg(nombre(tabla)));
    else
        db.Execute(
            QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(nombre(tabla), nombre(columnaAduana)),
            {aduana});
}

QString TextoInsert(const QString &tabla, const QStringList &columnas)
{
    QStringList marks;
    for (const QString &c : columnas) {
        // Called for its check alone; the names are joined unchanged below. Columns A and B of
        // table T give "INSERT INTO T (A, B) VALUES (?,?)".
        nombre(c);
        marks.append(QStringLiteral("?"));
    }
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
        .arg(nombre(tabla), columnas.join(QStringLiteral(", ")), marks.join(u','));
}

struct Insercion::Impl
{
    QSqlQuery query;
    QString source;
    // Reference rows repeat a few dates (validity from, validity to): each is formatted once.
    QHash<qint64, QVariant> fechas;
};

Insercion::Insercion(CDataBase &db, const QString &tabla, const QStringList &columnas)
    : m(std::make_unique<Impl>(
          Impl{QSqlQuery(db.Connection()),
               db.isPostgres() ? QStringLiteral("PostgreSQL") : QStringLiteral("SQLite"),
               {}}))
{
    const QString texto = TextoInsert(tabla, columnas);
    // A statement the database cannot prepare raises here, so inserta never runs on an unprepared
    // query.
    if (!m->query.prepare(texto))
        throw ZelError(CDataBase::ProviderFailureNumber, m->query.lastError().text(), m->source);
}

Insercion::~Insercion() = default;

void Insercion::termina()
{
    // finish() ends the current execution but keeps the statement prepared; its release waits for
    // the destructor, after the transaction.
    m->query.finish();
}

void Insercion::inserta(const QList<Value> &valores)
{
    // Binding is by position, so the values must match the constructor's columns in order and
    // number. GrabaNovedades compares the counts before it calls.
    for (qsizetype i = 0; i < valores.size(); ++i) {
        const Value &v = valores[i];
        if (v.type() == Value::Type::Date) {
            // Dates travel as the text both back ends read, as the database object binds them.
            const QDateTime d = v.toDateTime();
            // The instant in milliseconds is the key, so equal dates in different rows or columns
            // share one formatted text while this object lives.
            const qint64 key = d.toMSecsSinceEpoch();
            auto it = m->fechas.constFind(key);
            if (it == m->fechas.constEnd())
                it = m->fechas.insert(key, DbDialect::dateText(d));
            m->query.bindValue(int(i), *it);
        } else {
            m->query.bindValue(int(i), v.toQVariant());
        }
    }
    if (!m->query.exec()) {
        const QSqlError e = m->query.lastError();
        // The database's own message is preferred; the general Qt text serves when the driver
        // supplies none.
        throw ZelError(CDataBase::ProviderFailureNumber,
                       e.databaseText().isEmpty() ? e.text() : e.databaseText(), m->source);
    }
}

Value ValorDeCampo(QStringView texto, int tipo, const QString &columna)
{
    // Tested before trimming: a single blank is not Null. It stays a blank in a text column and
    // raises error 13 in a numeric or date column.
    if (texto.isEmpty())
        return Value::null();
    const QStringView t = texto.trimmed();
    bool ok = false;
    if (esEntero(tipo)) {
        // Only the 64-bit range is tested here, not the narrower range of a small column. "12.0"
        // is refused because of its point.
        const qint64 n = t.toLongLong(&ok);
        if (ok)
            return Value(n);
    } else if (tipo == AdType::Numeric || tipo == AdType::Decimal || tipo == AdType::Currency) {
        if (const auto d = Decimal::parseDot(t.toString()))
            return Value(*d);
    } else if (tipo == AdType::Double || tipo == AdType::Single) {
        const double d = t.toDouble(&ok);
        if (ok)
            return Value(d);
    } else if (tipo == AdType::Date || tipo == AdType::DBDate || tipo == AdType::DBTimeStamp) {
        const QDate d = fecha(t);
        if (d.isValid())
            return Value(d);
    } else {
        // Returns the original text, not the trimmed view, so leading and trailing blanks are
        // kept.
        return Value(texto.toString());
    }
    // Reached when the branch chosen by the type could not read the text, for example "31/02/2024"
    // in a date column.
    throw ZelError(
        13, QStringLiteral("El valor «%1» no es válido para la columna %2.").arg(texto, columna),
        QStringLiteral("TelecargaDb.ValorDeCampo"));
}

QString LeeSecuencia(CDataBase &db, const QString &tabla, const QString &columna)
{
    Recordset rs;
    // GrabaNovedades compares this "-1" again to choose between inserting and updating the
    // sequence row, so both places must keep the same text.
    if (!db.GetRs(QStringLiteral("SELECT %1 FROM %2").arg(nombre(columna), nombre(tabla)), {}, rs))
        return QStringLiteral("-1");
    return rs.value(0).toText(); // a Null number is an error: nothing tells where to go on
}

void GrabaSecuencia(CDataBase &db, const QString &tabla, const QString &columna,
                    const Value &numero, bool primera)
{
    // The UPDATE has no WHERE because the table holds one row. On an empty table it would change
    // nothing and raise no error, so primera must reflect what LeeSecuencia found.
    if (primera)
        db.Execute(
            QStringLiteral("INSERT INTO %1 (%2) VALUES (?)").arg(nombre(tabla), nombre(columna)),
            {numero});
    else
        db.Execute(QStringLiteral("UPDATE %1 SET %2 = ?").arg(nombre(tabla), nombre(columna)),
                   {numero});
}

} // namespace TelecargaDb
