// Declaration models: copies of a declaration's rows under a model's name and back.
#include "ModelosDb.h"

#include "CDataBase.h"
#include "Globals.h"
#include "Recordset.h"
#include "UtilFnc.h"

#include <QSet>

namespace ModelosDb {

namespace {

// Model table, declaration table and the column that ties a row to its declaration or model.
struct ParTablas
{
    const char *modelo;
    const char *declaracion;
    const char *clave;
};

// GeneraModelo, GeneraDeclaracion and BorraModelo walk this list, so a table added here is copied
// both ways and deleted with its model. Its key column must also be among the names in
// esIdentificador, or the copied rows would keep the old identifier.
constexpr ParTablas Tablas[] = {
    {"DDT_MOD", "DDT", "IDDT"}, {"ART_MOD", "ART", "IDDT"}, {"CPL_MOD", "CPL", "ICPL"},
    {"SRG_MOD", "SRG", "ISRG"}, {"SBT_MOD", "SBT", "IDDT"},
};
// Gross income: a model's rows stay in the declaration tables under its name.
constexpr const char *IngresosBrutos[] = {"CIB", "DIB"};

// Compares in upper case, so the database may report column names in either case. IDDTEXT belongs
// to the set too, which makes IDDT and IDDTEXT of a copied header equal: a model named BASE has
// BASE in both.
bool esIdentificador(const QString &columna)
{
    static const QSet<QString> ids{
        QStringLiteral("IDDT"), QStringLiteral("IBNF"),      QStringLiteral("ICPL"),
        QStringLiteral("IDVD"), QStringLiteral("ILIQ"),      QStringLiteral("ISRG"),
        QStringLiteral("IRVI"), QStringLiteral("IDCN"),      QStringLiteral("IDBK"),
        QStringLiteral("ITDBIDDTE"), QStringLiteral("ICDB"), QStringLiteral("IDDTEXT")};
    return ids.contains(columna.toUpper());
}

CDataBase &db()
{
    return Inicio::baseDeDatos();
}

// The rows of `tabla` whose `clave` is `id`, copied into `destino` under `nuevo`.
void copia(const QString &tabla, const QString &clave, const QString &id, const QString &destino,
           const QString &nuevo)
{
    Recordset origen;
    // A table without rows for this identifier is an ordinary case, such as a declaration without
    // gross income, and adds nothing.
    if (!db().GetRs(QStringLiteral("SELECT * FROM %1 WHERE %2 = ?").arg(tabla, clave), {Value(id)},
                    origen))
        return;
    // Only new rows are written: the destination is opened without any.
    Recordset filas;
    // The result is not tested because 1 = 0 matches no row; what is needed is the updatable
    // record set with the table's columns.
    db().GetRs(QStringLiteral("SELECT * FROM %1 WHERE 1 = 0").arg(destino), filas,
               CDataBase::CmdText, CDataBase::Updatable);
    CopiaRegistros(filas, origen, nuevo);
}

} // namespace

void CopiaRegistros(Recordset &pDestino, Recordset &pOrigen, const QString &pId)
{
    if (pOrigen.eof() && pOrigen.bof())
        return;
    try {
        // Goes back to the first row, wherever the caller left pOrigen.
        for (pOrigen.moveFirst(); !pOrigen.eof(); pOrigen.moveNext()) {
            pDestino.addNew();
            for (int c = 0; c < pOrigen.fieldCount(); ++c) {
                const Value valor = pOrigen.value(c);
                // Tested before the identifier check, so an identifier column that is null in the
                // source stays unwritten instead of receiving pId.
                if (valor.isNull())
                    continue;
                const QString nombre = pOrigen.fieldInfo(c).name;
                if (esIdentificador(nombre))
                    pDestino.setValue(nombre, Value(pId));
                else if (nombre.compare(QStringLiteral("CDDTZELID"), Qt::CaseInsensitive) == 0)
                    pDestino.setValue(nombre, Value::null());
                else
                    pDestino.setValue(nombre, valor);
            }
            pDestino.update();
        }
        pDestino.updateBatch();
    } catch (...) {
        // Drops the rows still pending in the record set, then passes the same error on, so that a
        // caller's transaction ends without its commit.
        pDestino.cancelBatch();
        throw;
    }
}

QStringList Modelos(const QString &pCuit)
{
    Recordset rs;
    QStringList nombres;
    if (!db().GetRs(QStringLiteral("SELECT IDDTEXT FROM DDT_MOD WHERE CDDTAGR = ?"), {Value(pCuit)},
                    rs))
        return nombres;
    for (; !rs.eof(); rs.moveNext())
        nombres.append(UtilFnc::LeeCampoTexto(rs.value(0)));
    return nombres;
}

bool ExisteModelo(const QString &pNombre)
{
    Recordset rs;
    // Looks in both columns, so a name also counts as taken when it is only the IDDT of a model.
    return db().GetRs(QStringLiteral("SELECT IDDT FROM DDT_MOD WHERE IDDTEXT = ? OR IDDT = ?"),
                      {Value(pNombre), Value(pNombre)}, rs);
}

// Looks among the headers first and then in CIB and DIB, whose rows can stand without a DDT row.
// Models keep rows in those two tables as well, hence the exclusion of what DDT_MOD holds.
QString DeclaracionConIdentificador(const QString &pId)
{
    Recordset rs;
    if (db().GetRs(QStringLiteral("SELECT IDDTEXT, IDDT FROM DDT WHERE IDDT = ? OR IDDTEXT = ? "
                                  "ORDER BY IDDTEXT"),
                   {Value(pId), Value(pId)}, rs)) {
        const QString iddtext = UtilFnc::LeeCampoTexto(rs.value(0));
        // A header without an IDDTEXT is reported by its IDDT, because an empty result would tell
        // the caller that the identifier is free.
        return iddtext.isEmpty() ? UtilFnc::LeeCampoTexto(rs.value(1)) : iddtext;
    }
    // Gross-income rows of a declaration count, a model's do not.
    if (db().GetRs(QStringLiteral("SELECT IDDT FROM CIB WHERE IDDT = ? AND IDDT NOT IN (SELECT "
                                  "IDDT FROM DDT_MOD) UNION SELECT IDDT FROM DIB WHERE IDDT = ? "
                                  "AND IDDT NOT IN (SELECT IDDT FROM DDT_MOD)"),
                   {Value(pId), Value(pId)}, rs))
        return UtilFnc::LeeCampoTexto(rs.value(0));
    return QString();
}

QString IddtDeDeclaracion(const QString &pIddtext)
{
    Recordset rs;
    if (!db().GetRs(QStringLiteral("SELECT IDDT FROM DDT WHERE IDDTEXT = ?"), {Value(pIddtext)},
                    rs))
        return QString();
    return UtilFnc::LeeCampoTexto(rs.value(0));
}

// Rows are added and none under pNombre is replaced, so the name has to be free beforehand;
// ExisteModelo tells. Each table gets pNombre in its own key column: CPL_MOD in ICPL, SRG_MOD in
// ISRG, CIB and DIB in IDDT.
bool GeneraModelo(const QString &pIddt, const QString &pNombre)
{
    Transaction t(db());
    Recordset ddt;
    if (!db().GetRs(QStringLiteral("SELECT IDDT FROM DDT WHERE IDDT = ?"), {Value(pIddt)}, ddt))
        return false;
    for (const ParTablas &p : Tablas)
        copia(QLatin1String(p.declaracion), QLatin1String(p.clave), pIddt, QLatin1String(p.modelo),
              pNombre);
    for (const char *tabla : IngresosBrutos)
        copia(QLatin1String(tabla), QStringLiteral("IDDT"), pIddt, QLatin1String(tabla), pNombre);
    t.commit();
    return true;
}

// Both output values stay as the caller set them when the model is not found.
bool DatosModelo(const QString &pNombre, QString &pCddtbur, QString &pIsta)
{
    Recordset rs;
    if (!db().GetRs(QStringLiteral("SELECT CDDTBUR, ISTA FROM DDT_MOD WHERE IDDTEXT = ?"),
                    {Value(pNombre)}, rs))
        return false;
    pCddtbur = UtilFnc::LeeCampoTexto(rs.value(0));
    pIsta = UtilFnc::LeeCampoTexto(rs.value(1));
    return true;
}

bool GeneraDeclaracion(const QString &pNombre, const QString &pNuevo)
{
    Transaction t(db());
    Recordset modelo;
    // The model is looked up by IDDTEXT, but its rows are copied by key with the same pNombre.
    // This relies on GeneraModelo having stored the name in both columns.
    if (!db().GetRs(QStringLiteral("SELECT IDDT FROM DDT_MOD WHERE IDDTEXT = ?"), {Value(pNombre)},
                    modelo))
        return false;
    for (const ParTablas &p : Tablas)
        copia(QLatin1String(p.modelo), QLatin1String(p.clave), pNombre, QLatin1String(p.declaracion),
              pNuevo);
    for (const char *tabla : IngresosBrutos)
        copia(QLatin1String(tabla), QStringLiteral("IDDT"), pNombre, QLatin1String(tabla), pNuevo);
    // The copied header brings the states saved with the model. The update has to come after the
    // copies, since only then is there a row under pNuevo.
    db().Execute(QStringLiteral("UPDATE DDT SET CDDTSTUDEV = 'I', CDDTSTUBUL = 'I', "
                                "CDDTSTUSGG = 'I' WHERE IDDTEXT = ?"),
                 {Value(pNuevo)});
    t.commit();
    return true;
}

bool BorraModelo(const QString &pNombre)
{
    Recordset rs;
    if (!db().GetRs(QStringLiteral("SELECT IDDT FROM DDT_MOD WHERE IDDTEXT = ?"), {Value(pNombre)},
                    rs))
        return false;
    // Read before the deletes, because the header row that holds it goes too. The other tables are
    // cleared by this IDDT, and the header last, by its name.
    const QString id = UtilFnc::LeeCampoTexto(rs.value(0));
    Transaction t(db());
    for (const ParTablas &p : Tablas)
        if (QLatin1String(p.modelo) != QLatin1String("DDT_MOD"))
            db().Execute(QStringLiteral("DELETE FROM %1 WHERE %2 = ?")
                             .arg(QLatin1String(p.modelo), QLatin1String(p.clave)),
                         {Value(id)});
    // In these tables the model's rows stand beside those of declarations, and only the IDDT tells
    // them apart.
    for (const char *tabla : IngresosBrutos)
        db().Execute(QStringLiteral("DELETE FROM %1 WHERE IDDT = ?").arg(QLatin1String(tabla)),
                     {Value(id)});
    db().Execute(QStringLiteral("DELETE FROM DDT_MOD WHERE IDDTEXT = ?"), {Value(pNombre)});
    t.commit();
    return true;
}

} // namespace ModelosDb
