/*
 * Packs the quotas of an item and the item's own data into one request row, sends it to
 * sd_valcupos and hands the answer back through six reference parameters. These are emptied on
 * entry and filled only once the reply has been accepted, so a caller never sees results of an
 * earlier check. An empty list succeeds without sending anything. A failed send and a refusal are
 * raised as ZelError inside the trapped block, which carries the method's name.
 */
#include "Cupos.h"

#include "CatalogoMensajes.h"
#include "MensajeSrv.h"
#include "UtilFnc.h"
#include "ZelError.h"
#include "ZelSrv.h"

namespace {

QString montoCupo(const Value &pValor)
{
    return UtilFnc::Redondea(pValor, 2).toDotString(2);
}

} // namespace

namespace Cupos {

bool ControlCupos(const QuelobLista &pCupos, QString &pCupoV, QString &pDescCupoV,
                  QString &pCupoL, QString &pDescCupoL, QString &pCodAcu, QString &pCodAcuV,
                  const QString &pCartuntdcl, const Value &pQartuntdcl, const Value &pConvMartFob,
                  const QString &pCuitImp, const QString &pCuit, const QString &pIespnce,
                  const QString &pImpExp)
{
    pCupoV.clear();
    pDescCupoV.clear();
    pCupoL.clear();
    pDescCupoL.clear();
    pCodAcu.clear();
    pCodAcuV.clear();
    return trapped(QStringLiteral("Cupos.ControlCupos"), [&] {
        const qint32 cantidad = pCupos.Cantidad();
        if (cantidad == 0)
            return true;
        auto msg = std::make_unique<MensajeSrv>();
        msg->Limpia();
        QuelobItemRef primero;
        pCupos.ItemPorIndice(0, primero);
        msg->PoneCelda(0, 0, primero->Clave());
        msg->PoneCelda(0, 1, primero->Valor());
        QString clave2;
        QString valor2;
        // With a single quota both texts stay empty but their cells are still sent, so the data
        // after them keep their columns.
        if (cantidad == 2) {
            QuelobItemRef segundo;
            pCupos.ItemPorIndice(1, segundo);
            clave2 = segundo->Clave();
            valor2 = segundo->Valor();
        }
        msg->PoneCelda(0, 2, clave2);
        msg->PoneCelda(0, 3, valor2);
        msg->PoneCelda(0, 4, pCartuntdcl);
        msg->PoneCelda(0, 5, montoCupo(pQartuntdcl));
        msg->PoneCelda(0, 6, montoCupo(pConvMartFob));
        msg->PoneCelda(0, 7, pCuitImp);
        msg->PoneCelda(0, 8, pCuit);
        msg->PoneCelda(0, 9, pIespnce);
        msg->PoneCelda(0, 10, pImpExp);
        const QString origen = QStringLiteral("Cupos.EsdCallSrv");
        QString errText = QStringLiteral("0");
        bool enviado = false;
        // Any exception from the call is treated as a failed send, so the caller gets the same
        // error 16 in both cases.
        try {
            enviado = ZelSrv::LlamaServicio(QStringLiteral("sd_valcupos"), msg, errText);
        } catch (...) {
            enviado = false;
        }
        // The call receives the pointer itself by reference, so it is tested again before the
        // reply is read.
        if (!enviado || !msg)
            throw ZelError(16, Catalogo::ObtieneTextoMensaje(16), origen);
        const QString estado = msg->Celda(0, 0);
        // An empty status counts as a refusal, just as "!OK" does. The reason is taken from the
        // second cell of row 0 when there is one, otherwise from catalogue message 15.
        if (estado.isEmpty() || estado == u"!OK") {
            const QString texto = msg->Columnas(0) >= 2 ? ZelSrv::MotivoRechazo(msg->Celda(0, 1))
                                                        : Catalogo::ObtieneTextoMensaje(15);
            throw ZelError(-9999, texto, origen);
        }
        // Row 1 fills the V results and row 2 the L results, with pCodAcu belonging to row 2. The
        // cells are all read before the first output is assigned, so an exception while reading
        // leaves the six empty.
        const QString cupoV = msg->Celda(1, 0), descV = msg->Celda(1, 1), acuV = msg->Celda(1, 2);
        const QString cupoL = msg->Celda(2, 0), descL = msg->Celda(2, 1), acuL = msg->Celda(2, 2);
        pCupoV = cupoV;
        pDescCupoV = descV;
        pCodAcuV = acuV;
        pCupoL = cupoL;
        pDescCupoL = descL;
        pCodAcu = acuL;
        return true;
    });
}

} // namespace Cupos
