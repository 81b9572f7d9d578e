// The request of one cancelled line to a check of the central system.
#include "CancelacionRespuesta.h"

#include "CatalogoMensajes.h"
#include "Dialogs.h"
#include "MensajeSrv.h"
#include "StringTable.h"
#include "ZelError.h"
#include "ZelSrv.h"

#include <memory>

namespace CancelacionSrv {

// Sends a header and lines to a named service as a grid of cells and turns the reply grid into
// records of named fields. PideLinea wraps PideLineas, which uses one message object for both
// request and reply. Failures it detects go through Informa, which looks at the text pMsg holds on
// entry: blank opens a box and leaves pMsg unchanged, anything else is overwritten. Callers must
// therefore judge success by the return value, not by pMsg.
void Informa(const QString &pTexto, QString &pMsg)
{
    if (pMsg.trimmed().isEmpty())
        Dialogs::message(pTexto, StringTable::text(145), Dialogs::Icon::Critical);
    else
        pMsg = pTexto;
}

bool PideLineas(const QString &pServicio, const QStringList &pCabecera,
                const QList<QStringList> &pLineas, const QList<Campo> &pCampos,
                QList<RespuestaCancelacion> &pRespuestas, QString &pMsg)
{
    pRespuestas.clear();
    // A ZelError thrown anywhere in the exchange is reported like the other failures; other
    // exception types pass through to the caller.
    try {
    auto msg = std::make_unique<MensajeSrv>();
    msg->Limpia();
    for (int c = 0; c < pCabecera.size(); ++c)
        msg->PoneCelda(0, c, pCabecera[c]);
    for (int r = 0; r < pLineas.size(); ++r) {
        for (int c = 0; c < pLineas[r].size(); ++c)
            msg->PoneCelda(r + 1, c, pLineas[r][c]);
    }
    // The client reports in its own code; the check reports message 16 or the server's text.
    QString silencio = QStringLiteral("0");
    if (!ZelSrv::LlamaServicio(pServicio, msg, silencio) || !msg) {
        Informa(Catalogo::ObtieneMensaje(16), pMsg);
        return false;
    }
    const QString estado = msg->Celda(0, 0);
    // Cell (0,0) carries the state of the whole request; a refusal of a single line arrives in
    // that line's own "OK" field instead.
    if (estado.isEmpty() || estado == u"!OK" || estado == u"ERR") {
        const QString servidor = msg->Celda(0, 1);
        Informa(servidor.isEmpty() ? Catalogo::ObtieneMensaje(16) : servidor, pMsg);
        return false;
    }
    // Row 0 is the state row, so success guarantees at least one reply record. PideLinea relies on
    // this when it calls first().
    if (msg->Filas() < 2) {
        Informa(Catalogo::ObtieneMensaje(16), pMsg);
        return false;
    }
    for (int r = 1; r < msg->Filas(); ++r) {
        RespuestaCancelacion respuesta;
        for (int c = 0; c < pCampos.size(); ++c) {
            const QString valor = msg->Celda(r, c);
            // Fields are matched by column position, so the order of pCampos must follow the
            // reply. A largo of 1 cuts "AB" to "A"; 0 keeps it whole.
            respuesta.pon(pCampos[c].nombre,
                          pCampos[c].largo > 0 ? valor.left(pCampos[c].largo) : valor);
        }
        pRespuestas.append(respuesta);
    }
    return true;
    } catch (const ZelError &e) {
        Informa(e.description(), pMsg);
        return false;
    }
}

bool PideLinea(const QString &pServicio, const QStringList &pCabecera, const QStringList &pLinea,
               const QList<Campo> &pCampos, RespuestaCancelacion &pRespuesta, QString &pMsg)
{
    pRespuesta.limpia();
    QList<RespuestaCancelacion> respuestas;
    if (!PideLineas(pServicio, pCabecera, {pLinea}, pCampos, respuestas, pMsg))
        return false;
    pRespuesta = respuestas.first();
    return true;
}

} // namespace CancelacionSrv
