#include "TercerorsOrg.h"

#include "CDataBase.h"
#include "Globals.h"
#include "UtilFnc.h"

namespace TercerorsOrg {

bool ValidaOrganismo(const QString &organism, QString &name)
{
    try {
        Recordset rs;
        const bool found = Inicio::gDataBase->GetRs(
            QStringLiteral("SELECT CAGE, LAGE FROM ORG WHERE CAGE = ?"), {organism}, rs);
        // Callers keep the name they had when the code is unknown.
        if (found)
            name = UtilFnc::LeeCampoTexto(rs.value(QStringLiteral("LAGE")));
        return found;
    } catch (ZelError &e) {
        e.appendSource(QStringLiteral("TercerorsOrg.ValidaOrganismo"));
        throw;
    }
}

} // namespace TercerorsOrg
