// The SQL of the item amounts and of the item totals.
#include "AraCallDb.h"

#include "CDataBase.h"
#include "Globals.h"
#include "Recordset.h"
#include "ZelError.h"

namespace AraCallDb {
namespace {

CDataBase &baseMontos()
{
    if (!Inicio::gDataBase)
        throw ZelError(91, QStringLiteral("Variable de tipo objeto no establecida"),
                       QStringLiteral("AraCallDb"));
    return *Inicio::gDataBase;
}

} // namespace

bool LeeDDTPorIddt(const QString &pIddt, Recordset &pRs)
{
    return baseMontos().GetRs(QStringLiteral("SELECT * FROM DDT WHERE IDDT = ?"), {Value(pIddt)},
                              pRs);
}

bool LeeReglaMomentoImponible(const QString &pIsta, const QString &pCarttyp, Value &pRegla)
{
    Recordset rs;
    QString fecha; // the operation date
    if (!baseMontos().ValidaRefCompuestos(QStringLiteral("STR"), QStringLiteral("ISTA"), pIsta,
                                          QStringLiteral("CSTRTYPART"), pCarttyp, fecha,
                                          QStringLiteral("DSTREFF"), QStringLiteral("DSTRFIN"),
                                          rs))
        return false;
    pRegla = rs.value(QStringLiteral("CSTRFECIMP"));
    return true;
}

bool LeeSubitems(const QString &pIddt, const QString &pNart, Recordset &pRs)
{
    return baseMontos().GetRs(
        QStringLiteral("SELECT * FROM SBT WHERE NART = ? AND IDDT = ? ORDER BY ISBT"),
        {Value(pNart), Value(pIddt)}, pRs, CDataBase::Updatable);
}

} // namespace AraCallDb
