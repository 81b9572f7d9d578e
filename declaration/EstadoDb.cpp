/*
 * Sets and queries the columns that say whether the parts of a declaration are still valid. The
 * writers share one path: codigo turns the flag into the stored code and escribe runs the UPDATE,
 * naming the procedure in any error. None of them opens a transaction, so a caller that changes
 * several states together must provide one. The two queries at the end answer whether gross income
 * is still pending validation and whether the subregime asks for it.
 */
#include "EstadoDb.h"

#include "CDataBase.h"
#include "Globals.h"
#include "UtilFnc.h"

namespace {

// An open database is a precondition: Q_ASSERT checks it in debug builds only, whereas
// ChequeosDb::baseDatos raises an error.
CDataBase &db()
{
    Q_ASSERT(Inicio::gDataBase);
    return *Inicio::gDataBase;
}

QString codigo(bool valido)
{
    return valido ? Constantes::gValido : Constantes::gInvalido;
}

// A state that is not written would keep saying "valid" for a part that is not: the failure
// goes to the caller, which decides (inside its transaction) what becomes of the rest.
void escribe(const char *procedure, const QString &sql, const QList<Value> &params)
{
    // The procedure name is joined to the prefix so that an error names the public function, not
    // this helper.
    trapped(QStringLiteral("BCompartido.") + QLatin1String(procedure),
            [&] { db().Execute(sql, params); });
}

} // namespace

namespace BCompartido {

void ActualizaEstadoSegGral(const QString &pIddt, bool pValido)
{
    escribe("ActualizaEstadoSegGral", QStringLiteral("UPDATE DDT SET CDDTSTUSGG = ? WHERE IDDT = ?"),
                    {codigo(pValido), pIddt});
}

void ActualizaEstadoBultos(const QString &pIddt, bool pValido)
{
    escribe("ActualizaEstadoBultos", QStringLiteral("UPDATE DDT SET CDDTSTUBUL = ? WHERE IDDT = ?"),
                    {codigo(pValido), pIddt});
}

void ActualizaEstadoPresupuesto(const QString &pIddt, bool pValido)
{
    escribe("ActualizaEstadoPresupuesto", QStringLiteral("UPDATE DDT SET CDDTSTUDEV = ? WHERE IDDT = ?"),
                    {codigo(pValido), pIddt});
}

// Changes CARTSTUDEV and CARTETA together, as ActualizaEstadoItem does for one item, so the two
// columns keep agreeing.
void InvalidaItems(const QString &pIddt)
{
    escribe("InvalidaItems", QStringLiteral("UPDATE ART SET CARTSTUDEV = ?, CARTETA = ? WHERE IDDT = ?"),
                    {Constantes::gInvalido, Constantes::gInvalido, pIddt});
}

void ActualizaEstadoItem(const QString &pIddt, const QString &pNart, bool pValido)
{
    escribe("ActualizaEstadoItem", 
        QStringLiteral("UPDATE ART SET CARTSTUDEV = ?, CARTETA = ? WHERE IDDT = ? AND NART = ?"),
        {codigo(pValido), codigo(pValido), pIddt, pNart});
}

void InvalidaIngBrutos(const QString &pIddt)
{
    escribe("InvalidaIngBrutos", QStringLiteral("UPDATE CIB SET CCIBSTUIB = ? WHERE IDDT = ?"),
                    {Constantes::gInvalido, pIddt});
}

// One valid row is enough: with three rows of which one is valid the answer is false. GetRs tells
// whether a row was found, hence the negation at the end.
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
    // mid counts from 0, so an identifier such as 24001EC01000123A gives the subregime "EC01".
    // Without an STA row in force at that date, resultado stays false, the same answer as for a
    // subregime that does not carry the yes code.
    if (db().ValidaRef(QStringLiteral("sta"), QStringLiteral("ista"), pIddt.mid(5, 4), fecha,
                       QStringLiteral("dstaeff"), QStringLiteral("dstafin"), rs))
        resultado =
            UtilFnc::LeeCampoTexto(rs.value(QStringLiteral("cstaingbt"))) == Constantes::gSi;
    rs.close();
    return resultado;
}

} // namespace BCompartido
