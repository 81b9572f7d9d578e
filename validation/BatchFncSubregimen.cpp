// Which subregimes take part in an item's cancellations, and with whom.
#include "BatchFncSubregimen.h"

#include "CDataBase.h"
#include "CancelacionesDb.h"
#include "Globals.h"
#include "MensajeSrv.h"
#include "Recordset.h"
#include "UtilFnc.h"
#include "ZelError.h"
#include "ZelSrv.h"

#include <memory>

namespace BatchFnc {

bool ItemCancela(const QString &pTipoItem, const QString &pSubregimen)
{
    return trapped(QStringLiteral("BatchFnc.ItemCancela"), [&] {
        if (pTipoItem == u"D")
            return false;
        if (pTipoItem != u"G")
            return true;
        QString canDdt;
        return !(CancelacionesDb::LeeCanDdt(pSubregimen, pTipoItem, canDdt) && canDdt == u"N");
    });
}

bool ValidaSCT_Srv(const QString &pCancela, const QString &pCancelado, qint32 &pNroError)
{
    return trapped(QStringLiteral("BatchFnc.ValidaSCT_Srv"), [&] {
        auto msg = std::make_unique<MensajeSrv>();
        msg->Limpia();
        msg->PoneCelda(0, 0, pCancela);
        msg->PoneCelda(0, 1, pCancelado);
        QString error = QStringLiteral("0");
        if (!ZelSrv::LlamaServicio(QStringLiteral("sd_cansal"), msg, error) || !msg) {
            pNroError = error.toInt();
            return false;
        }
        return msg->Celda(0, 0) == u"OK";
    });
}

QString getOrganismo(const QString &pSubregimen, const QString &pFecha)
{
    return trapped(QStringLiteral("BatchFnc.getOrganismo"), [&] {
        CDataBase &db = Inicio::baseDeDatos();
        QString fecha = pFecha;
        Recordset rs;
        if (!db.ValidaRef(QStringLiteral("STA"), QStringLiteral("ISTA"), pSubregimen, fecha,
                          QStringLiteral("DSTAEFF"), QStringLiteral("DSTAFIN"), rs))
            return QString();
        if (UtilFnc::LeeCampoTexto(rs.value(QStringLiteral("CSTAENT"))) != Constantes::gSi)
            return QString();
        return UtilFnc::LeeCampoTexto(rs.value(QStringLiteral("CSTAORG")));
    });
}

} // namespace BatchFnc
