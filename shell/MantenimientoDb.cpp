/*
 * Builds and runs the statements that empty, refill, read and invalidate local tables. A table
 * name cannot be bound as a parameter, so names that become part of a statement go through
 * tabla(), while data goes in as bound values. Nothing here opens a transaction or catches an
 * error: a refill of several rows is all or nothing only if the caller wraps it in one.
 * LlenaEspeciales just inserts, so the old rows have to be removed before it, as VaciaTabla does.
 */
#include "MantenimientoDb.h"

#include "CDataBase.h"
#include "CatalogoServidor.h"
#include "Decimal.h"
#include "Version.h"
#include "ZelError.h"

#include <QDateTime>

namespace MantenimientoDb {

namespace {

// Returns its argument so that the check can stand inside the expression that builds the
// statement. A name that is no identifier raises error 5 before any SQL runs.
const QString &tabla(const QString &name)
{
    if (!CDataBase::isIdentifier(name))
        throw ZelError(5, QStringLiteral("Nombre de tabla no válido: «%1»").arg(name),
                       QStringLiteral("MantenimientoDb"));
    return name;
}

// The servers a new database starts with, as its migrations leave them: every node reaches
// the central system of the workstation's setting for every service through its fallback
// row. The offices below point at these nodes.
struct Servidor
{
    const char *nodo;
    const char *instancia;
};
const Servidor Servidores[] = {
    {"NODO1", "PRUEBA"},
    {"NODO2", "PRUEBA"},
    {"NODO3", "INTERIOR"},
};

struct Aduana
{
    const char *codigo;
    const char *nombre;
    const char *nodo;
};
// Each nodo must be one of Servidores: office 001 points at NODO2, whose default row has the
// instance PRUEBA.
const Aduana Aduanas[] = {
    {"001", "ADUANA CAPITAL", "NODO2"}, {"073", "EZEIZA", "NODO1"},
    {"008", "CAMPANA", "NODO3"},        {"019", "PUERTO DESEADO", "NODO3"},
    {"031", "JUJUY", "NODO3"},          {"033", "LA PLATA", "NODO3"},
};

} // namespace

bool ExisteTabla(CDataBase &db, const QString &nombre)
{
    return db.tableExists(tabla(nombre));
}

void VaciaTabla(CDataBase &db, const QString &nombre)
{
    db.Execute(QStringLiteral("DELETE FROM %1").arg(tabla(nombre)));
}

void BorraIni(CDataBase &db, const QString &nombre)
{
    // Here the table name is a value compared with TABINI, so it is bound and needs no identifier
    // check.
    db.Execute(QStringLiteral("DELETE FROM INI WHERE TABINI = ?"), {nombre});
}

void LlenaEspeciales(CDataBase &db, const QString &nombre)
{
    // The comparison is exact, capitals included; any other name falls through without writing.
    if (nombre == u"VER") {
        // The version text must parse as a decimal number; otherwise error 13 is raised before the
        // insert, and a VER already emptied stays so unless the caller rolls back.
        const auto version = Decimal::parseDot(Version::ObtieneVersion());
        if (!version)
            throw ZelError(13, QStringLiteral("La versión del programa no es un número."),
                           QStringLiteral("MantenimientoDb"));
        db.Execute(QStringLiteral("INSERT INTO VER (nverint, nvernro, dverpcnx) VALUES (1, ?, ?)"),
                   {Value(*version), Value::null()});
    } else if (nombre == u"SRV") {
        for (const Servidor &s : Servidores)
            db.Execute(QStringLiteral("INSERT INTO SRV (mainhost, service, srvhost, port, instance) "
                                      "VALUES (?, 'default', ?, '', ?)"),
                       {QString::fromLatin1(s.nodo), Catalogo::HostCentral,
                        QString::fromLatin1(s.instancia)});
    } else if (nombre == u"BUR") {
        // Every default office gets the same wide validity period, from 1990 to the end of 3000.
        const Value desde(QDateTime(QDate(1990, 1, 1), QTime(0, 0)));
        const Value hasta(QDateTime(QDate(3000, 12, 31), QTime(0, 0)));
        for (const Aduana &a : Aduanas)
            db.Execute(QStringLiteral("INSERT INTO BUR (cbur, lbur, cburnodo, dbureff, dburfin) "
                                      "VALUES (?, ?, ?, ?, ?)"),
                       {QString::fromLatin1(a.codigo), QString::fromLatin1(a.nombre),
                        QString::fromLatin1(a.nodo), desde, hasta});
    }
}

bool LeeTabla(CDataBase &db, const QString &nombre, Recordset &rs)
{
    return db.GetRs(QStringLiteral("SELECT * FROM %1").arg(tabla(nombre)), rs);
}

QStringList Columnas(CDataBase &db, const QString &nombre)
{
    QStringList nombres;
    for (const FieldInfo &f : db.columns(tabla(nombre)))
        nombres.append(f.name);
    return nombres;
}

void InvalidaItems(CDataBase &db, const QString &nombre, const QString &estado)
{
    // The same code is bound twice, once for each state column, and there is no WHERE, so the
    // whole table changes.
    db.Execute(QStringLiteral("UPDATE %1 SET CARTCIRVIS = 'X', CARTSTUDEV = ?, CARTETA = ?")
                   .arg(tabla(nombre)),
               {estado, estado});
}

void InvalidaDeclaraciones(CDataBase &db, const QString &nombre, const QString &estado)
{
    db.Execute(QStringLiteral("UPDATE %1 SET CDDTCIRVIS = 'X', CDDTSTUDEV = ?").arg(tabla(nombre)),
               {estado});
}

void InvalidaEstados(CDataBase &db, Estados estados, const QString &iddt)
{
    QString sql;
    // Declaracion sets the columns of Bultos and Presupuesto as well as cddtstusgg, so neither
    // needs to be called after it. There is no default: a new group needs its own case, or sql
    // stays empty. Each statement must keep exactly one placeholder, for the iddt bound below.
    switch (estados) {
    case Estados::Declaracion:
        sql = QStringLiteral("UPDATE DDT SET cddtstusgg = 'I', cddtstubul = 'I', cddtstudev = 'I' "
                             "WHERE IDDT = ?");
        break;
    case Estados::Bultos:
        sql = QStringLiteral("UPDATE DDT SET cddtstubul = 'I' WHERE IDDT = ?");
        break;
    case Estados::Presupuesto:
        sql = QStringLiteral("UPDATE DDT SET cddtstudev = 'I' WHERE IDDT = ?");
        break;
    case Estados::Items:
        sql = QStringLiteral("UPDATE ART SET carteta = 'I', cartstudev = 'I' WHERE IDDT = ?");
        break;
    case Estados::IngresosBrutos:
        sql = QStringLiteral("UPDATE CIB SET CCIBSTUIB = 'I' WHERE IDDT = ?");
        break;
    }
    db.Execute(sql, {iddt});
}

} // namespace MantenimientoDb
