/*
 * Reads the local tables that feed the tariff calculation, leaving the rows in the caller's
 * recordset and handing back the database object's own result. Identifiers and codes travel as
 * bound parameters; only the operation date of the jurisdiction query is placed in the SQL text.
 * Nothing is kept between calls.
 */
#include "AraCallFncDb.h"

#include "CDataBase.h"
#include "Globals.h"
#include "Recordset.h"

namespace AraCallFncDb {

bool LeeDDT(const QString &pIddt, Recordset &pRs)
{
    return Inicio::baseDeDatos().GetRs(QStringLiteral("SELECT * FROM DDT WHERE IDDT = ?"),
                                       {Value(pIddt)}, pRs);
}

bool LeeCIB(const QString &pIddt, Recordset &pRs)
{
    return Inicio::baseDeDatos().GetRs(
        QStringLiteral("SELECT CCIBEXENTO, CCIBINSCON FROM CIB WHERE IDDT = ?"), {Value(pIddt)},
        pRs);
}

bool LeeJurisdicciones(const QString &pIddt, Recordset &pRs)
{
    CDataBase &db = Inicio::baseDeDatos();
    QString date; // the operation date
    const QString when = db.DBDate(date);
    // The declaration is matched in the join, not in the WHERE, so a jurisdiction without a DIB
    // row still comes out, with a null coefficient. The date fills both %1 marks: a jurisdiction
    // counts from DJRDEFF on and no longer when DJRDFIN equals the date.
    return db.GetRs(QStringLiteral("SELECT cjrd, qdibcoefic FROM JRD LEFT OUTER JOIN DIB "
                                   "ON DIB.cdibjuris = JRD.cjrd AND DIB.IDDT = ? "
                                   "WHERE DJRDEFF <= %1 AND DJRDFIN > %1")
                        .arg(when),
                    {Value(pIddt)}, pRs);
}

bool LeeSTA(const QString &pIsta, Recordset &pRs)
{
    QString date; // the operation date
    return Inicio::baseDeDatos().ValidaRef(QStringLiteral("STA"), QStringLiteral("ISTA"), pIsta,
                                           date, QStringLiteral("DSTAEFF"),
                                           QStringLiteral("DSTAFIN"), pRs);
}

bool LeeCplGral(const QString &pIddt, Recordset &pRs)
{
    return Inicio::baseDeDatos().GetRs(
        QStringLiteral("SELECT * FROM CPL WHERE ICPL = ? AND NART = '0000' AND ICPLDIF = 'D'"),
        {Value(pIddt)}, pRs);
}

// Rows of every origin come back, unlike LeeCplGral, so the caller has to split them by ICPLDIF.
bool LeeCpl(const QString &pIddt, const QString &pNart, Recordset &pRs)
{
    return Inicio::baseDeDatos().GetRs(
        QStringLiteral("SELECT * FROM CPL WHERE ICPL = ? AND NART = ?"),
        {Value(pIddt), Value(pNart)}, pRs);
}

bool LeeSRG(const QString &pIddt, const QString &pNart, Recordset &pRs)
{
    return Inicio::baseDeDatos().GetRs(
        QStringLiteral("SELECT * FROM SRG WHERE ISRG = ? AND NART = ?"),
        {Value(pIddt), Value(pNart)}, pRs);
}

bool CancelacionNcm(const QString &pIddt, const QString &pSi)
{
    Recordset rs;
    return Inicio::baseDeDatos().GetRs(
        QStringLiteral("SELECT IDCN FROM DCN WHERE IDCN = ? AND CDCNNCM = ?"),
        {Value(pIddt), Value(pSi)}, rs);
}

} // namespace AraCallFncDb
