/*
 * Looks up organisms and label codes and gives back their descriptions. Both functions answer
 * false for an unknown code and let errors out with their own name added, but they treat the
 * output differently: one keeps the old text, the other clears it.
 */
#include "TercerorsOrg.h"

#include "CDataBase.h"
#include "Globals.h"
#include "Recordset.h"
#include "UtilFnc.h"
#include "ZelError.h"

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
        // The exception is caught by reference, so the bare throw passes on the same object with
        // the source added.
        e.appendSource(QStringLiteral("TercerorsOrg.ValidaOrganismo"));
        throw;
    }
}

bool ValidaRotulo(const QString &subregime, const QString &date, const QString &code,
                  QString &description)
{
    return trapped(QStringLiteral("TercerorsOrg.ValidaRotulo"), [&] {
        // Cleared before the lookup, so a refusal or an error leaves it empty.
        description.clear();
        // The lookup works on a local copy, and the caller's date stays as it was.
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
