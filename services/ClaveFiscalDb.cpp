/*
 * Reads the two sign-in addresses of a card type from table URLZEL, with the card type passed as a
 * query parameter.
 */
#include "ClaveFiscal.h"

#include "CDataBase.h"
#include "Globals.h"
#include "Recordset.h"
#include "UtilFnc.h"

namespace ClaveFiscalDb {

bool ObtienePaginas(const QString &tipoTarjeta, QString &inicio, QString &fin)
{
    Recordset rs;
    Inicio::gDataBase->GetRs(
        QStringLiteral("SELECT curlpagini, curlpagfin FROM URLZEL WHERE curltiptrj = ?"),
        {tipoTarjeta}, rs);
    // Without a row both outputs keep the caller's values.
    if (rs.eof())
        return false;
    inicio = UtilFnc::LeeCampoTexto(rs.value(QStringLiteral("curlpagini")));
    fin = UtilFnc::LeeCampoTexto(rs.value(QStringLiteral("curlpagfin")));
    return true;
}

} // namespace ClaveFiscalDb
