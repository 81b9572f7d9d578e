// The central system's verification of certificate lines (sd_verctc) and its check of a
// cancelled line against the item's certificate (sd_canctc).
#include "CtcFnc.h"

#include "CancelacionRespuesta.h"
#include "CatalogoMensajes.h"
#include "CtcFncInforma.h"
#include "Dialogs.h"
#include "ItemDb.h"
#include "MensajeSrv.h"
#include "Screen.h"
#include "StringTable.h"
#include "ZelError.h"
#include "ZelSrv.h"


#include <memory>

namespace {

class RelojVerCtc
{
public:
    RelojVerCtc() { Screen::setMousePointer(Screen::MousePointer::Busy); }
    ~RelojVerCtc() { Screen::setMousePointer(Screen::MousePointer::Default); }
    RelojVerCtc(const RelojVerCtc &) = delete;
    RelojVerCtc &operator=(const RelojVerCtc &) = delete;
};

} // namespace

namespace CtcFnc {

bool SrvSdVerCtc(const QString &pCuit, const QString &pPosicion, const QString &pUnidad,
                 const QList<LineaCtc> &pLineas, QList<VerificacionCtc> &pRespuesta,
                 QString &pMsg)
{
    const RelojVerCtc reloj;
    pRespuesta.clear();
    try {
        auto msg = std::make_unique<MensajeSrv>();
        msg->Limpia();
        msg->PoneCelda(0, 0, pCuit);
        msg->PoneCelda(0, 1, pPosicion.left(10));
        msg->PoneCelda(0, 2, pUnidad);
        for (int i = 0; i < pLineas.size(); ++i) {
            msg->PoneCelda(i + 1, 0, pLineas[i].ictc);
            msg->PoneCelda(i + 1, 1, QString::number(pLineas[i].linea));
        }
        QString silencio = QStringLiteral("0");
        if (!ZelSrv::LlamaServicio(QStringLiteral("sd_verctc"), msg, silencio) || !msg) {
            CtcFnc::InformaFalla(Catalogo::ObtieneMensaje(16), StringTable::text(1090), pMsg);
            return false;
        }
        const QString estado = msg->Celda(0, 0);
        if (estado.isEmpty() || estado == u"!OK") {
            CtcFnc::InformaFalla(msg->Celda(0, 1), Catalogo::ObtieneMensaje(16), pMsg);
            return false;
        }
        for (int fila = 1; fila < msg->Filas(); ++fila) {
            VerificacionCtc v;
            if (msg->Celda(fila, 0) == u"OK") {
                v.OK = QStringLiteral("OK");
                v.C1 = msg->Celda(fila, 1);
                v.C2 = msg->Celda(fila, 2);
                bool entero = false;
                v.C3 = msg->Celda(fila, 3).trimmed().toInt(&entero);
                const std::optional<Decimal> residuo =
                    Decimal::parseDot(msg->Celda(fila, 4).trimmed());
                if (!entero || !residuo)
                    throw ZelError(13, QStringLiteral("No coinciden los tipos"),
                                   QStringLiteral("CtcFnc.SrvSdVerCtc"));
                v.C4 = *residuo;
            } else {
                v.OK = msg->Celda(fila, 1);
                v.C1 = msg->Celda(fila, 2);
                v.C2 = msg->Celda(fila, 3);
            }
            pRespuesta.append(v);
        }
        return true;
    } catch (const ZelError &e) {
        CtcFnc::InformaFalla(e.description(), StringTable::text(145), pMsg);
        return false;
    }
}

bool VerificaCtc(const QString &pIctc, qint32 pLinea, QList<VerificacionCtc> &pRespuesta,
                 const QString &pCuit, const QString &pPosicion, const QString &pUnidad,
                 QString &pMsg)
{
    return SrvSdVerCtc(pCuit, pPosicion, pUnidad, {{pIctc, pLinea}}, pRespuesta, pMsg);
}

bool ValidaCancelacionCtc(const QString &pIddApu, const QString &pNartApu, const QString &pIsbtApu,
                          const Decimal &pCantidad, const QString &pIctc,
                          RespuestaCancelacion &pRespuesta, const QString &pCuit,
                          const QString &pPosicion, const QString &pUnidad,
                          const QString &pProcDdt, const Decimal &pCantOri, QString &pMsg)
{
    using Campo = CancelacionSrv::Campo;
    pRespuesta.limpia();
    QStringList linea;
    try {
        linea = {pIddApu, CancelacionSrv::NumeroSinCeros(pNartApu),
                 CancelacionSrv::NumeroSinCeros(pIsbtApu), ItemDb::FormateaNumero(pCantidad, 2),
                 ItemDb::FormateaNumero(pCantOri, 2)};
    } catch (const ZelError &e) {
        CancelacionSrv::Informa(e.description(), pMsg);
        return false;
    }
    return CancelacionSrv::PideLinea(
        QStringLiteral("sd_canctc"), {pCuit, pPosicion.left(10), pUnidad, pIctc, pProcDdt}, linea,
        {{QStringLiteral("OK"), 100}, {QStringLiteral("C1"), 16}, {QStringLiteral("C2"), 20},
         {QStringLiteral("C3"), 10}, {QStringLiteral("C4"), 20},
         {QStringLiteral("C5"), 0, Campo::Tipo::Entero}},
        pRespuesta, pMsg, CancelacionSrv::LecturaDeLineas());
}

} // namespace CtcFnc
