// The gross-income tables: CIB, DIB and VIB.
#include "IngBrutosDb.h"

#include "CDataBase.h"
#include "Globals.h"
#include "Recordset.h"
#include "UtilFnc.h"
#include "ZelError.h"

namespace IngBrutosDb {

namespace {

CDataBase &db()
{
    // All the functions here share the application's database and none opens or commits a
    // transaction, so a caller that needs several writes to succeed together must provide it.
    return Inicio::baseDeDatos();
}

QString texto(const Recordset &rs, const char *columna)
{
    return UtilFnc::LeeCampoTexto(rs.value(QLatin1String(columna)));
}

QList<Distribucion> leeDistribucion(const QString &sql, const QString &clave, const char *codigo,
                                    const char *coeficiente, const char *ven)
{
    QList<Distribucion> filas;
    Recordset rs;
    db().GetRs(sql, {clave}, rs);
    // An empty result skips the loop and gives an empty list. The column names are parameters
    // because DIB and VIB hold the same data under different names.
    for (; !rs.eof(); rs.moveNext())
        filas.append({texto(rs, codigo), UtilFnc::LeeCampoDecimal(rs.value(QLatin1String(coeficiente))),
                      texto(rs, ven)});
    rs.close();
    return filas;
}

Value venDe(const QString &pVen)
{
    // Only the yes code is stored; any other value is written as NULL.
    return pVen == Constantes::gSi ? Value(pVen) : Value::null();
}

// A jurisdiction's JRD row valid at the operation date.
bool jurisdiccion(const QString &pCodigo, Recordset &rs)
{
    QString fecha = db().OperDate();
    // On success the callers read further columns from rs, so it is left open and closing it is
    // their task.
    return db().ValidaRef(QStringLiteral("JRD"), QStringLiteral("CJRD"), pCodigo, fecha,
                          QStringLiteral("DJRDEFF"), QStringLiteral("DJRDFIN"), rs);
}

} // namespace

std::optional<Registro> LeeCib(const QString &pIddt)
{
    Recordset rs;
    // No value means that the declaration has no CIB row, which differs from a row with empty
    // texts.
    if (!db().GetRs(QStringLiteral("SELECT * FROM CIB WHERE IDDT = ?"), {pIddt}, rs))
        return std::nullopt;
    Registro r{texto(rs, "CCIBEXENTO"), texto(rs, "CCIBINSCON"), texto(rs, "CCIBNUMINS")};
    rs.close();
    return r;
}

QString LeeNroImpExp(const QString &pIddt)
{
    Recordset rs;
    // Without a DDT row the result is an empty text, which the caller cannot tell from an empty
    // number.
    if (!db().GetRs(QStringLiteral("SELECT NDDTIMMIOE FROM DDT WHERE IDDTEXT = ?"), {pIddt}, rs))
        return QString();
    return texto(rs, "NDDTIMMIOE");
}

QList<Distribucion> LeeDib(const QString &pIddt)
{
    return leeDistribucion(QStringLiteral("SELECT * FROM DIB WHERE IDDT = ? ORDER BY CDIBJURIS"),
                           pIddt, "CDIBJURIS", "QDIBCOEFIC", "CDIBVEN");
}

QList<Distribucion> LeeVib(const QString &pNroImpExp)
{
    // Keyed by the number and not by the declaration, so declarations with the same number share
    // these rows; cmdDef_Click loads them as the default distribution.
    return leeDistribucion(
        QStringLiteral("SELECT * FROM VIB WHERE CVIBIPR = ? ORDER BY CVIBJURIS"), pNroImpExp,
        "CVIBJURIS", "QVIBCOEFIC", "CVIBVEN");
}

void GrabaCib(const QString &pIddt, const Registro &pRegistro)
{
    // Replaces the row by deleting and inserting, so both statements belong in one transaction;
    // otherwise a failed insert would lose the old data.
    db().Execute(QStringLiteral("DELETE FROM CIB WHERE IDDT = ?"), {pIddt});
    // Each save writes the invalid state, even over a row that was valid, until MarcaValido
    // changes it.
    db().Execute(QStringLiteral("INSERT INTO CIB (IDDT, CCIBEXENTO, CCIBINSCON, CCIBNUMINS, "
                                "CCIBSTUIB) VALUES (?, ?, ?, ?, ?)"),
                 {pIddt, pRegistro.exento, pRegistro.inscon, pRegistro.numins,
                  Constantes::gInvalido});
}

void GrabaDib(const QString &pIddt, const QList<Distribucion> &pFilas, const QString &pVen)
{
    // Clearing first also drops jurisdictions no longer in the list; an empty pFilas leaves the
    // declaration with none.
    db().Execute(QStringLiteral("DELETE FROM DIB WHERE IDDT = ?"), {pIddt});
    // Each row gets the same pVen mark; the one carried by the row itself is not used.
    for (const Distribucion &f : pFilas)
        db().Execute(QStringLiteral("INSERT INTO DIB (IDDT, CDIBJURIS, QDIBCOEFIC, CDIBVEN) "
                                    "VALUES (?, ?, ?, ?)"),
                     {pIddt, f.jurisdiccion, f.coeficiente, venDe(pVen)});
}

void GrabaVib(const QString &pNroImpExp, const QList<Distribucion> &pFilas, const QString &pVen)
{
    // Replaces the distribution for the number as a whole, so later declarations with that number
    // see the new one.
    db().Execute(QStringLiteral("DELETE FROM VIB WHERE CVIBIPR = ?"), {pNroImpExp});
    for (const Distribucion &f : pFilas)
        db().Execute(QStringLiteral("INSERT INTO VIB (CVIBIPR, CVIBJURIS, QVIBCOEFIC, CVIBVEN) "
                                    "VALUES (?, ?, ?, ?)"),
                     {pNroImpExp, f.jurisdiccion, f.coeficiente, venDe(pVen)});
}

void MarcaValido(const QString &pIddt)
{
    // Changes nothing when the declaration has no CIB row, so GrabaCib must have run before.
    db().Execute(QStringLiteral("UPDATE CIB SET CCIBSTUIB = ? WHERE IDDT = ?"),
                 {Constantes::gValido, pIddt});
}

bool ExisteIngBrutosInvalido(const QString &pIddt)
{
    Recordset rs;
    // A missing state counts as invalid and needs its own test, since NULL never equals a
    // parameter in SQL. A declaration without a CIB row gives false.
    const bool existe = db().GetRs(
        QStringLiteral("SELECT * FROM CIB WHERE IDDT = ? AND (CCIBSTUIB = ? OR CCIBSTUIB IS NULL)"),
        {pIddt, Constantes::gInvalido}, rs);
    rs.close();
    return existe;
}

bool EsJurisdiccionNoAdherida(const QString &pCodigo)
{
    Recordset rs;
    // The flag is read only when a valid row was found; an unknown or expired code therefore
    // answers false, as an adhered one does.
    const bool noAdherida =
        jurisdiccion(pCodigo, rs) && texto(rs, "CJRDINDADH") == Constantes::gNo;
    rs.close();
    return noAdherida;
}

bool JurisdiccionVigente(const QString &pCodigo)
{
    Recordset rs;
    // Adhesion plays no part: a non-adhered jurisdiction within its dates is valid too.
    const bool vigente = jurisdiccion(pCodigo, rs);
    rs.close();
    return vigente;
}

} // namespace IngBrutosDb

namespace IngBrutosDb {

QString SqlJurisdicciones(QList<Value> &pParams)
{
    QString fecha = db().OperDate();
    const QString d = db().DBDate(fecha);
    // The query has a single placeholder, for the adhered flag, so pParams should arrive empty; a
    // value already there would take its place.
    pParams.append(Constantes::gSi);
    // The date goes into the text as a literal, and one arg call fills both %1 marks.
    return QStringLiteral("SELECT LJRD, CJRD FROM JRD WHERE DJRDEFF <= %1 AND DJRDFIN > %1 AND "
                          "CJRDINDADH = ? ORDER BY LJRD")
        .arg(d);
}

} // namespace IngBrutosDb
