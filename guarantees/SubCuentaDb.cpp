// The reference look-ups of the sub-account windows.
#include "SubCuentaDb.h"

#include "CDataBase.h"
#include "Globals.h"
#include "Recordset.h"
#include "UtilFnc.h"

namespace SubCuentaDb {
namespace {

// Looks up a means of deposit among the rows valid at the operation date. Both public functions go
// through this search; on true, the recordset stands on a readable row.
bool buscaMedio(const QString &pMedio, Recordset &pRs)
{
    CDataBase &db = Inicio::baseDeDatos(QStringLiteral("SubCuentaDb"));
    QString fecha = db.OperDate();
    return db.ValidaRef(QStringLiteral("MPA"), QStringLiteral("CMPA"), pMedio, fecha,
                        QStringLiteral("DMPAEFF"), QStringLiteral("DMPAFIN"), pRs) &&
           !pRs.eof();
}

} // namespace

QString AbreviaturaMedio(const QString &pMedio)
{
    Recordset rs;
    // The field is read only after a successful search, since otherwise there is no current row.
    return buscaMedio(pMedio, rs) ? UtilFnc::LeeCampoTexto(rs.value(QStringLiteral("LMPAABR")))
                                  : QString();
}

bool MedioVigente(const QString &pMedio)
{
    Recordset rs;
    return buscaMedio(pMedio, rs);
}

} // namespace SubCuentaDb
