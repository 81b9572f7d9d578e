/*
 * Reads the rows of IMP_FILE by folder, or by declaration and kinds, and deletes them by
 * declaration and kinds. Both reads end in lee, which turns each row into a Registro.
 * DeDeclaracion and Borra build the IN list with marcas and its values with valores, so both
 * helpers must get the same list of kinds.
 */
#include "ImpArchivoDb.h"

#include "CDataBase.h"
#include "Recordset.h"
#include "UtilFnc.h"

namespace ImpArchivoDb {

namespace {

QList<Registro> lee(CDataBase &db, const QString &sql, const QList<Value> &params)
{
    Recordset rs;
    db.GetRs(sql, params, rs);
    QList<Registro> out;
    for (; !rs.eof(); rs.moveNext())
        out.append({UtilFnc::LeeCampoTexto(rs.value(QStringLiteral("iddt"))),
                    UtilFnc::LeeCampoTexto(rs.value(QStringLiteral("tipo"))),
                    UtilFnc::LeeCampoTexto(rs.value(QStringLiteral("nombre"))),
                    UtilFnc::LeeCampoTexto(rs.value(QStringLiteral("path"))),
                    UtilFnc::LeeCampoTexto(rs.value(QStringLiteral("descri")))});
    return out;
}

// "?, ?, ?" for the kinds, which travel bound.
QString marcas(const QStringList &tipos)
{
    QStringList m;
    for (qsizetype i = 0; i < tipos.size(); ++i)
        m << QStringLiteral("?");
    return m.join(QStringLiteral(", "));
}

// The declaration goes first because its placeholder precedes the IN list: two kinds give three
// values for "iddt = ? AND tipo IN (?, ?)".
QList<Value> valores(const QString &iddt, const QStringList &tipos)
{
    QList<Value> v{iddt};
    for (const QString &t : tipos)
        v.append(t);
    return v;
}

} // namespace

QList<Registro> DeCarpeta(CDataBase &db, const QString &path)
{
    return lee(db,
               QStringLiteral("SELECT iddt, tipo, nombre, path, descri FROM IMP_FILE "
                              "WHERE path = ? ORDER BY nombre"),
               {path});
}

QList<Registro> DeDeclaracion(CDataBase &db, const QString &iddt, const QStringList &tipos)
{
    // Callers must pass at least one kind: an empty list would give "IN ()", which is not standard
    // SQL, and Q_ASSERT is compiled out of release builds.
    Q_ASSERT(!tipos.isEmpty());
    return lee(db,
               QStringLiteral("SELECT iddt, tipo, nombre, path, descri FROM IMP_FILE "
                              "WHERE iddt = ? AND tipo IN (%1)")
                   .arg(marcas(tipos)),
               valores(iddt, tipos));
}

int Borra(CDataBase &db, const QString &iddt, const QStringList &tipos)
{
    Q_ASSERT(!tipos.isEmpty());
    return db.Execute(
        QStringLiteral("DELETE FROM IMP_FILE WHERE iddt = ? AND tipo IN (%1)").arg(marcas(tipos)),
        valores(iddt, tipos));
}

} // namespace ImpArchivoDb
