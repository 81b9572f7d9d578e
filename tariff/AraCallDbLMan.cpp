// The SQL of the manual liquidation step of the calculation object.
#include "AraCallDb.h"

#include "CDataBase.h"
#include "Globals.h"
#include "Recordset.h"

namespace AraCallDb {

bool TieneCplCaratula(const QString &pIddt, const QString &pCodigo)
{
    Recordset rs;
    return Inicio::baseDeDatos().GetRs(
               QStringLiteral("SELECT * FROM CPL WHERE ICPL = ? AND NART = '0000' AND CCPL = ?"),
               {pIddt, pCodigo}, rs) &&
           !rs.eof();
}

} // namespace AraCallDb
