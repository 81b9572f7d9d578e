// Re-keying an IC05 declaration under preparation as IC04.
#include "PasajeIC05Db.h"

#include "CDataBase.h"
#include "DepuraCabecera.h"
#include "Globals.h"
#include "Recordset.h"
#include "UtilFnc.h"
#include "ZelError.h"

namespace PasajeIC05Db {

namespace {

CDataBase &db()
{
    return Inicio::baseDeDatos();
}

} // namespace

QList<Declaracion> Declaraciones()
{
    QList<Declaracion> lista;
    Recordset rs;
    // CDDTETA is tested for null and for empty text, since in SQL a comparison with '' does not
    // match a null.
    if (!db().GetRs(QStringLiteral("SELECT IDDTEXT, NDDTIMMIOE, LDDTNOMFOD FROM DDT WHERE ISTA = "
                                   "'IC05' AND (CDDTETA IS NULL OR CDDTETA = '')"),
                    rs))
        return lista;
    for (; !rs.eof(); rs.moveNext())
        lista.append({UtilFnc::LeeCampoTexto(rs.value(0)), UtilFnc::LeeCampoTexto(rs.value(1)),
                      UtilFnc::LeeCampoTexto(rs.value(2))});
    return lista;
}

// Swaps only characters 6 to 9: 24001IC05000042@ becomes 24001IC04000042@. The first five
// characters and the seven from the tenth on, number and final character, are kept.
QString NuevoIdentificador(const QString &pViejo)
{
    return pViejo.left(5) + QStringLiteral("IC04") + pViejo.mid(9, 7);
}

// A header's IDDT and IDDTEXT can differ, so an identifier is free only when neither column holds
// it.
bool Existe(const QString &pIddt)
{
    Recordset rs;
    return db().GetRs(QStringLiteral("SELECT IDDT FROM DDT WHERE IDDT = ? OR IDDTEXT = ?"),
                      {Value(pIddt), Value(pIddt)}, rs);
}

void CambiaIdentificador(const char *pTabla, const char *pColumna, const QString &pNuevo,
                         const QString &pViejo)
{
    // Table and column names cannot be bound as parameters, so they go into the text and must be
    // fixed names from the code. Matching no row is not an error here: a declaration may have none
    // in that table.
    db().Execute(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %2 = ?")
                     .arg(QLatin1String(pTabla), QLatin1String(pColumna)),
                 {Value(pNuevo), Value(pViejo)});
}

void Actualiza(const QString &pNuevo, const QString &pViejo)
{
    // From 24001IC04000042@ this takes IC04, and mid(9, 6) below takes 000042 for NDDTSEQ.
    const QString tipo = pNuevo.mid(5, 4);
    Transaction t(db());
    // Execute returns the number of rows changed, which is how a missing header is noticed. The
    // error raised for 0 leaves before commit().
    const int cabeceras = db().Execute(
        QStringLiteral("UPDATE DDT SET IDDTEXT = ?, IDDT = ?, ISTA = ?, CDDTTYPDEC = ?, NDDTSEQ = ?, "
                       "CDDTLTECLE = '@', CDDTPRD = ?, CDDTSTUBUL = 'I', CDDTSTUDEV = 'I', "
                       "CDDTSTUSGG = 'I' WHERE IDDT = ?"),
        {Value(pNuevo), Value(pNuevo), Value(tipo), Value(tipo), Value(pNuevo.mid(9, 6)),
         Value(LeeArchivo::ObtieneCddtprd(tipo)), Value(pViejo)});
    // A listed declaration whose identifier differs from the one it is listed by moves nothing.
    if (cabeceras == 0)
        throw ZelError(ZelError::DomainNumber,
                       QStringLiteral("La declaración %1 no está en la base.").arg(pViejo),
                       QStringLiteral("PasajeIC05Db.Actualiza"));
    db().Execute(QStringLiteral("UPDATE ART SET IDDT = ?, IDVD = ?, ISRG = ?, IBNF = ?, "
                                "CARTETA = 'I', CARTSTUDEV = 'I' WHERE IDDT = ?"),
                 {Value(pNuevo), Value(pNuevo), Value(pNuevo), Value(pNuevo), Value(pViejo)});
    // Each table is paired with the column that holds its declaration identifier; the updates run
    // inside the transaction opened above.
    for (const auto &[tabla, columna] :
         {std::pair{"SBT", "IDDT"}, std::pair{"TRC", "IDDT"}, std::pair{"DVD", "IDVD"},
          std::pair{"SRG", "ISRG"}, std::pair{"CPL", "ICPL"}})
        CambiaIdentificador(tabla, columna, pNuevo, pViejo);
    // MMC and MRK rows are dropped instead of re-keyed. Clearing pNuevo as well removes rows
    // already stored under the new identifier.
    for (const QString &id : {pViejo, pNuevo})
        for (const char *tabla : {"MMC", "MRK"})
            db().Execute(QStringLiteral("DELETE FROM %1 WHERE IDDT = ?").arg(QLatin1String(tabla)),
                         {Value(id)});

    // The packages follow the declaration unless the old destination type cancels them.
    QString fecha = db().OperDate();
    Recordset sta;
    // Characters 6 to 9 of pViejo, IC05 for a listed declaration, choose the STA row; the new
    // destination type plays no part in what happens to the packages.
    if (db().ValidaRef(QStringLiteral("STA"), QStringLiteral("ISTA"), pViejo.mid(5, 4), fecha,
                       QStringLiteral("DSTAEFF"), QStringLiteral("DSTAFIN"), sta)) {
        const QString si = db().PtrCNat(QStringLiteral("TABON"), 1);
        // The separate null test keeps a null CSTACANDSO, once read as text, from being taken for
        // the yes code.
        if (UtilFnc::LeeCampoTexto(sta.value(QStringLiteral("CSTACANDSO"))) == si &&
            !sta.value(QStringLiteral("CSTACANDSO")).isNull())
            db().Execute(QStringLiteral("DELETE FROM BUL WHERE IDDT = ?"), {Value(pViejo)});
        else
            db().Execute(QStringLiteral("UPDATE BUL SET IDDT = ? WHERE IDDT = ?"),
                         {Value(pNuevo), Value(pViejo)});
    }
    t.commit();
}

} // namespace PasajeIC05Db
