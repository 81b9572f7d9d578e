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

// Answers four separate questions about cancellations: whether an item takes part in them at all,
// whether one subregime may cancel another, which agency stands behind an entry subregime, and
// whether the stored lines keep within their quantity limit. The functions share no state beyond
// the database and the open declaration. The cancellation check of the forms uses the first as a
// gate and the next two on its lines. For type "G", a subregime without a CSTRCANDDT value still
// takes part, since just an explicit "N" excludes it.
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
        // The reply is read from the same pointer that carried the request, so it is tested before
        // its cell is read. A refusal by the service returns False without touching pNroError,
        // which lets a caller tell it from a failed call by setting a value beforehand.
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

bool ValidaCantidadesDCN(const QString &pNart, const Decimal &pCantDcl, QString &pOrden,
                         QString &pExpte, QString &pMotivo)
{
    Recordset rs;
    Inicio::baseDeDatos().GetRs(
        QStringLiteral("SELECT QDCNAPU, QIIM, QETI, CDCNEXPAPU, NDCNORDEN FROM DCN "
                       "WHERE IDCN = ? AND NDCNART = ? ORDER BY CDCNEXPAPU, NDCNORDEN"),
        {Constantes::gIddtActual, pNart}, rs);
    // File and order number together identify a group. The query sorts by the same two columns, so
    // the rows of a group come together and one forward pass is enough.
    const auto clave = [&rs] {
        return std::pair{UtilFnc::LeeCampoTexto(rs.value(QStringLiteral("CDCNEXPAPU"))),
                         UtilFnc::LeeCampoTexto(rs.value(QStringLiteral("NDCNORDEN")))};
    };
    while (!rs.eof()) {
        const auto grupo = clave();
        // The ratio is taken from the group's first line, before the inner loop moves on; later
        // lines add only their quantity.
        const Value qiim = rs.value(QStringLiteral("QIIM"));
        const Value qeti = rs.value(QStringLiteral("QETI"));
        // A Null anywhere leaves the sum or the limit unknown, and an unknown one passes.
        bool conNulo = qiim.isNull() || qeti.isNull();
        Decimal suma;
        for (; !rs.eof() && clave() == grupo; rs.moveNext()) {
            const Value q = rs.value(QStringLiteral("QDCNAPU"));
            if (q.isNull())
                conNulo = true;
            else
                suma += q.toDecimal();
        }
        // The inner loop has already moved to the next group, so going on here cannot repeat this
        // one.
        if (conNulo)
            continue;
        // Tested before the division below. The reason is given in pMotivo, which tells this case
        // from an exceeded limit.
        if (qeti.toDecimal().isZero()) {
            pExpte = grupo.first;
            pOrden = grupo.second;
            pMotivo = QStringLiteral("La cantidad QETI del expediente %1 orden %2 es cero: no "
                                     "hay límite que controlar")
                          .arg(grupo.first, grupo.second);
            return false;
        }
        // With 100 declared, a QIIM of 2 and a QETI of 4 the limit is 50: a group adding up to 50
        // passes, one of 51 is refused.
        if (suma > pCantDcl * qiim.toDecimal() / qeti.toDecimal()) {
            pExpte = grupo.first;
            pOrden = grupo.second;
            pMotivo.clear();
            return false;
        }
    }
    return true;
}

} // namespace BatchFnc
