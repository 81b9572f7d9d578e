#include "EstadoDb.h"

#include "CDataBase.h"
#include "Globals.h"
#include "UtilFnc.h"

namespace {

CDataBase &db()
{
    Q_ASSERT(Inicio::gDataBase);
    return *Inicio::gDataBase;
}

QString codigo(bool valido)
{
    return valido ? Constantes::gValido : Constantes::gInvalido;
}

} // namespace

namespace BCompartido {

void ActualizaEstadoSegGral(const QString &pIddt, bool pValido)
{
    db().ExecuteSQL(QStringLiteral("UPDATE DDT SET CDDTSTUSGG = ? WHERE IDDT = ?"),
                    {codigo(pValido), pIddt});
}

void ActualizaEstadoBultos(const QString &pIddt, bool pValido)
{
    db().ExecuteSQL(QStringLiteral("UPDATE DDT SET CDDTSTUBUL = ? WHERE IDDT = ?"),
                    {codigo(pValido), pIddt});
}

void ActualizaEstadoPresupuesto(const QString &pIddt, bool pValido)
{
    db().ExecuteSQL(QStringLiteral("UPDATE DDT SET CDDTSTUDEV = ? WHERE IDDT = ?"),
                    {codigo(pValido), pIddt});
}

void InvalidaItems(const QString &pIddt)
{
    db().ExecuteSQL(QStringLiteral("UPDATE ART SET CARTSTUDEV = ?, CARTETA = ? WHERE IDDT = ?"),
                    {Constantes::gInvalido, Constantes::gInvalido, pIddt});
}

void ActualizaEstadoItem(const QString &pIddt, const QString &pNart, bool pValido)
{
    db().ExecuteSQL(
        QStringLiteral("UPDATE ART SET CARTSTUDEV = ?, CARTETA = ? WHERE IDDT = ? AND NART = ?"),
        {codigo(pValido), codigo(pValido), pIddt, pNart});
}

void InvalidaIngBrutos(const QString &pIddt)
{
    db().ExecuteSQL(QStringLiteral("UPDATE CIB SET CCIBSTUIB = ? WHERE IDDT = ?"),
                    {Constantes::gInvalido, pIddt});
}

bool IngBrutosNoValido(const QString &pIddt)
{
    Recordset rs;
    const bool valido =
        db().GetRs(QStringLiteral("SELECT * FROM CIB WHERE IDDT = ? AND CCIBSTUIB = ?"),
                   {pIddt, Constantes::gValido}, rs);
    rs.close();
    return !valido;
}

bool SubregimenConIngBrutos(const QString &pIddt)
{
    QString fecha = db().OperDate();
    Recordset rs;
    bool resultado = false;
    if (db().ValidaRef(QStringLiteral("sta"), QStringLiteral("ista"), pIddt.mid(5, 4), fecha,
                       QStringLiteral("dstaeff"), QStringLiteral("dstafin"), rs))
        resultado =
            UtilFnc::LeeCampoTexto(rs.value(QStringLiteral("cstaingbt"))) == Constantes::gSi;
    rs.close();
    return resultado;
}

} // namespace BCompartido
