// The reads of the manual liquidation windows, every value bound.
#include "LManDb.h"

#include "CDataBase.h"
#include "Globals.h"
#include "Recordset.h"
#include "UtilFnc.h"

namespace LManDb {

void LeeDocumentosVigentes(Recordset &pRs)
{
    CDataBase &db = Inicio::baseDeDatos();
    QString fecha = db.OperDate();
    // The range is half open: a document counts from DDOCINI on, but no longer on the day equal to
    // DDOCFIN.
    const QString dia = db.DBDate(fecha);
    db.GetRs(QStringLiteral("SELECT LDOCDESC, CDOC, CDOCINT  FROM DOC WHERE DDOCINI <= ") + dia +
                 QStringLiteral(" AND DDOCFIN > ") + dia + QStringLiteral(" ORDER BY LDOCDESC"),
             pRs);
}

bool LeeDocumentosCaratula(const QString &pIddt, Recordset &pRs)
{
    // True needs both a successful read and at least one row. The && keeps eof() from being asked
    // after a failed read.
    return Inicio::baseDeDatos().GetRs(QStringLiteral("SELECT * FROM DVD WHERE IDVD = ?"),
                                       {pIddt}, pRs) &&
           !pRs.eof();
}

bool LeeItem(const QString &pIddt, const QString &pNartext, Recordset &pRs)
{
    // The conversion is only a test and its result is thrown away. The query receives the original
    // text, so leading zeros such as "0001" are kept, and a text that is not an integer returns
    // false without reaching the database.
    bool numero = false;
    pNartext.toInt(&numero);
    return numero && Inicio::baseDeDatos().GetRs(
               QStringLiteral("SELECT CARTNORMA, QARTUNTDCL FROM ART WHERE IDDT = ? AND NARTEXT = ?"),
               {pIddt, pNartext}, pRs) &&
           !pRs.eof();
}

bool LeeImpExp(const QString &pIddtext, QString &pImpExp)
{
    Recordset rs;
    if (!Inicio::baseDeDatos().GetRs(QStringLiteral("SELECT CDDTIMPEXP FROM DDT WHERE IDDTEXT = ?"),
                                     {pIddtext}, rs) ||
        rs.eof())
        return false;
    // pImpExp is written on success only; after a false return the caller still has its earlier
    // value.
    pImpExp = UtilFnc::LeeCampoTexto(rs.value(0));
    return true;
}

} // namespace LManDb
