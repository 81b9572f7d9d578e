// The SQL of the item amounts and of the item totals.
#include "AraCallDb.h"

#include "CDataBase.h"
#include "Globals.h"
#include "Recordset.h"

namespace AraCallDb {

bool LeeDDTPorIddt(const QString &pIddt, Recordset &pRs)
{
    return Inicio::baseDeDatos(QStringLiteral("AraCallDb"))
        .GetRs(QStringLiteral("SELECT * FROM DDT WHERE IDDT = ?"), {Value(pIddt)}, pRs);
}

// pRegla is written only once a valid row is found; on False the caller's value stays as it was.
bool LeeReglaMomentoImponible(const QString &pIsta, const QString &pCarttyp, Value &pRegla)
{
    Recordset rs;
    QString fecha; // the operation date
    if (!Inicio::baseDeDatos(QStringLiteral("AraCallDb"))
             .ValidaRefCompuestos(QStringLiteral("STR"), QStringLiteral("ISTA"), pIsta,
                                  QStringLiteral("CSTRTYPART"), pCarttyp, fecha,
                                  QStringLiteral("DSTREFF"), QStringLiteral("DSTRFIN"), rs))
        return false;
    pRegla = rs.value(QStringLiteral("CSTRFECIMP"));
    return true;
}

// The parameters are bound in the order of the SQL text, NART before IDDT, the reverse of the
// arguments. The recordset is opened updatable because TotalAraSBT_DB writes suffixes, settlement
// FOB and statistical value back into these rows while it walks them.
bool LeeSubitems(const QString &pIddt, const QString &pNart, Recordset &pRs)
{
    return Inicio::baseDeDatos(QStringLiteral("AraCallDb"))
        .GetRs(QStringLiteral("SELECT * FROM SBT WHERE NART = ? AND IDDT = ? ORDER BY ISBT"),
               {Value(pNart), Value(pIddt)}, pRs, CDataBase::Updatable);
}

} // namespace AraCallDb
