// The central system's verification of certificate lines (sd_verctc) and its check of a
// cancelled line against the item's certificate (sd_canctc).
#include "CtcFnc.h"

#include "CancelacionRespuesta.h"
#include "CtcFncInforma.h"
#include "ItemDb.h"
#include "MensajeSrv.h"
#include "StringTable.h"

namespace CtcFnc {

// Both lists are emptied because SrvSdVerCtc and AgregaRegVerCtc only append.
void CreaRsVerCtc(QList<LineaCtc> &pRsIn, QList<VerificacionCtc> &pRsOut)
{
    pRsIn.clear();
    pRsOut.clear();
}

void AgregaRegVerCtc(const QString &pIctc, qint32 pNlins, QList<LineaCtc> &pRsIn)
{
    pRsIn.append({pIctc, pNlins});
}

// Builds one grid row per requested line, then turns each reply row into a VerificacionCtc. Rows
// are appended to whatever pRsOut already holds.
bool SrvSdVerCtc(const QString &pCuit, const QString &pPosicion, const QString &pUnidad,
                 const QList<LineaCtc> &pRsIn, QList<VerificacionCtc> &pRsOut, QString &pMsg)
{
    const Reloj reloj;
    const auto pon = [&](MensajeSrv &msg) {
        msg.PoneCelda(0, 0, pCuit);
        msg.PoneCelda(0, 1, pPosicion.left(10));
        msg.PoneCelda(0, 2, pUnidad);
        // Row 0 is the header, so line i goes to row i + 1: the first certificate is in row 1.
        for (int i = 0; i < pRsIn.size(); ++i) {
            msg.PoneCelda(i + 1, 0, pRsIn[i].ictc);
            msg.PoneCelda(i + 1, 1, QString::number(pRsIn[i].linea));
        }
    };
    const auto lee = [&](MensajeSrv &msg) {
        for (int fila = 1; fila < msg.Filas(); ++fila) {
            VerificacionCtc v;
            // The two kinds of row differ in layout. An accepted row has certificate, line,
            // version and residue in cells 1 to 4; a refused one has the reason in cell 1, which
            // moves certificate and line to cells 2 and 3.
            if (msg.Celda(fila, 0) == u"OK") {
                v.OK = QStringLiteral("OK");
                v.C1 = msg.Celda(fila, 1);
                v.C2 = EnteroCelda(msg.Celda(fila, 2));
                v.C3 = EnteroCelda(msg.Celda(fila, 3));
                v.C4 = DecimalCelda(msg.Celda(fila, 4));
            } else {
                // The server's reason takes the place of "OK", and C3 and C4 keep their defaults,
                // so read those two only after testing OK.
                v.OK = msg.Celda(fila, 1);
                v.C1 = msg.Celda(fila, 2);
                v.C2 = EnteroCelda(msg.Celda(fila, 3));
            }
            // Appended only once the whole row has been read: a bad cell in the third row leaves
            // the first two in pRsOut and nothing of the third.
            pRsOut.append(v);
        }
    };
    return PideServicio(QStringLiteral("sd_verctc"), pon, StringTable::text(1090), pMsg, lee);
}

// CreaRsVerCtc empties the caller's pRsOut along with the new request, so rows of an earlier check
// are lost even when this call fails.
bool VerificaCtc(const QString &pIctc, qint32 pNlins, QList<VerificacionCtc> &pRsOut,
                 const QString &pCuit, const QString &pPosicion, const QString &pUnidad,
                 QString &pMsg)
{
    QList<LineaCtc> solicitud;
    CreaRsVerCtc(solicitud, pRsOut);
    AgregaRegVerCtc(pIctc, pNlins, solicitud);
    return SrvSdVerCtc(pCuit, pPosicion, pUnidad, solicitud, pRsOut, pMsg);
}

void CreaRsCancCtc(QList<LineaCancCtc> &pRsIn, QList<RespuestaCancelacion> &pRsOut)
{
    pRsIn.clear();
    pRsOut.clear();
}

void AgregaRegCancCtc(const QString &pIddApu, const QString &pNartApu, const QString &pIsbtApu,
                      const Decimal &pQSbtApu, const Decimal &pQSbtApuOri,
                      QList<LineaCancCtc> &pRsIn)
{
    pRsIn.append({pIddApu, pNartApu, pIsbtApu, pQSbtApu, pQSbtApuOri});
}

// Formats the lines as text, then leaves the sending and the reading of the reply to
// CancelacionSrv::PideLineas.
bool SrvSdCanCtc(const QString &pCuit, const QString &pPosicion, const QString &pUnidad,
                 const QString &pIctc, const QString &pProc, const QList<LineaCancCtc> &pRsIn,
                 QList<RespuestaCancelacion> &pRsOut, QString &pMsg)
{
    using Campo = CancelacionSrv::Campo;
    const Reloj reloj;
    QList<QStringList> lineas;
    // The formatting happens before the service call, so an item or sub-item number that does not
    // read is reported here and nothing is sent.
    try {
        for (const LineaCancCtc &l : pRsIn)
            lineas.append({l.IddApu, CancelacionSrv::NumeroSinCeros(l.NartApu),
                           CancelacionSrv::NumeroSinCeros(l.IsbtApu),
                           ItemDb::FormateaNumero(l.qsbtapu, 2),
                           ItemDb::FormateaNumero(l.qsbtapu_ori, 2)});
    } catch (const ZelError &e) {
        CancelacionSrv::Informa(e.description(), pMsg);
        return false;
    }
    QList<RespuestaCancelacion> respuesta;
    const bool ok = CancelacionSrv::PideLineas(
        QStringLiteral("sd_canctc"), {pCuit, pPosicion.left(10), pUnidad, pIctc, pProc}, lineas,
        {{QStringLiteral("OK"), 100}, {QStringLiteral("C1"), 16}, {QStringLiteral("C2"), 20},
         {QStringLiteral("C3"), 10}, {QStringLiteral("C4"), 20},
         {QStringLiteral("C5"), 0, Campo::Tipo::Entero}},
        respuesta, pMsg, CancelacionSrv::LecturaDeLineas());
    // Done whatever the result, so that rows read before a failure reach the caller too.
    pRsOut.append(respuesta);
    return ok;
}

// Sends a request of a single line and copies the first reply row to the caller.
bool ValidaCancelacionCtc(const QString &pIddApu, const QString &pNartApu, const QString &pIsbtApu,
                          const Decimal &pCantidad, const QString &pIctc,
                          RespuestaCancelacion &pRespuesta, const QString &pCuit,
                          const QString &pPosicion, const QString &pUnidad,
                          const QString &pProcDdt, const Decimal &pCantOri, QString &pMsg)
{
    QList<LineaCancCtc> solicitud;
    QList<RespuestaCancelacion> respuesta;
    CreaRsCancCtc(solicitud, respuesta);
    AgregaRegCancCtc(pIddApu, pNartApu, pIsbtApu, pCantidad, pCantOri, solicitud);
    // Cleared before the call, so a failure cannot leave the answer of an earlier line in
    // pRespuesta.
    pRespuesta.limpia();
    const bool ok = SrvSdCanCtc(pCuit, pPosicion, pUnidad, pIctc, pProcDdt, solicitud, respuesta,
                                pMsg);
    // A true result with no reply row leaves pRespuesta cleared, so the caller has to look at its
    // OK text and not only at the result.
    if (ok && !respuesta.isEmpty())
        pRespuesta = respuesta.first();
    return ok;
}

} // namespace CtcFnc
