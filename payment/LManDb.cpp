// The reads of the manual liquidation windows, every value bound.
#include "LManDb.h"

#include "CDataBase.h"
#include "Entrel.h"
#include "Globals.h"
#include "Recordset.h"
#include "StringTable.h"
#include "UtilFnc.h"

namespace LManDb {

void ListaPtr(Entrel &pCampo, EntrelListRequest &pRequest, const QString &pTipo, int pAnchoCodigo,
              int pAnchoDesc)
{
    CDataBase &db = Inicio::baseDeDatos();
    pCampo.setListConnection(db.Connection());
    pRequest.sql = QStringLiteral("SELECT LPTRNAT, CPTRNAT FROM PTR WHERE CTPT = ? ORDER BY APTR");
    pRequest.params = {pTipo};
    pRequest.codeColumn = 1;
    pRequest.descColumn = 0;
    pRequest.columns = {EntrelColumn{StringTable::text(159), pAnchoDesc, 0, QString()},
                        EntrelColumn{StringTable::text(158), pAnchoCodigo, 0, QString()}};
}

void LeeDocumentosVigentes(Recordset &pRs)
{
    CDataBase &db = Inicio::baseDeDatos();
    QString fecha = db.OperDate();
    const QString dia = db.DBDate(fecha);
    db.GetRs(QStringLiteral("SELECT LDOCDESC, CDOC, CDOCINT  FROM DOC WHERE DDOCINI <= ") + dia +
                 QStringLiteral(" AND DDOCFIN > ") + dia + QStringLiteral(" ORDER BY LDOCDESC"),
             pRs);
}

bool LeeDocumentosCaratula(const QString &pIddt, Recordset &pRs)
{
    return Inicio::baseDeDatos().GetRs(QStringLiteral("SELECT * FROM DVD WHERE IDVD = ?"),
                                       {pIddt}, pRs) &&
           !pRs.eof();
}

bool LeeItem(const QString &pIddt, const QString &pNartext, Recordset &pRs)
{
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
    pImpExp = UtilFnc::LeeCampoTexto(rs.value(0));
    return true;
}

} // namespace LManDb
