// Label look-ups of a subregime in table RSR.
#include "TercerorsOrg.h"

#include "Globals.h"
#include "Recordset.h"
#include "UtilFnc.h"
#include "ZelError.h"

namespace TercerorsOrg {

// Looks the code up in RSR by subregime and label together, within the validity dates DRSREFF to
// DRSRFIN.
bool ValidaRotulo(const QString &subregime, const QString &date, const QString &code,
                  QString &description)
{
    return trapped(QStringLiteral("TercerorsOrg.ValidaRotulo"), [&] {
        // Cleared before the look-up, so neither a code that is not found nor an error leaves the
        // caller with the description of an earlier label.
        description.clear();
        QString day = date;
        Recordset rs;
        if (!Inicio::baseDeDatos().ValidaRefCompuestos(
                QStringLiteral("RSR"), QStringLiteral("ISTA"), subregime,
                QStringLiteral("CRSRROT"), code, day, QStringLiteral("DRSREFF"),
                QStringLiteral("DRSRFIN"), rs))
            return false;
        description = UtilFnc::LeeCampoTexto(rs.value(QStringLiteral("CRSRDROT")));
        return true;
    });
}

} // namespace TercerorsOrg
