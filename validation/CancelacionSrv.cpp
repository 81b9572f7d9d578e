// The request of one cancelled line to a check of the central system.
#include "CancelacionRespuesta.h"

#include "CatalogoMensajes.h"
#include "Decimal.h"
#include "Dialogs.h"
#include "MensajeSrv.h"
#include "StringTable.h"
#include "ZelError.h"
#include "ZelSrv.h"

#include <algorithm>
#include <memory>
#include <optional>

namespace CancelacionSrv {

namespace {

// Within PideLineas this error is caught and reported through Informa. From NumeroSinCeros it
// reaches the caller, who has to handle it.
[[noreturn]] void tipoNoCoincide()
{
    throw ZelError(13, QStringLiteral("No coinciden los tipos"));
}

QString recorta(const QString &valor, const Campo &campo)
{
    return campo.largo > 0 ? valor.left(campo.largo) : valor;
}

QString leeCelda(const QString &valor, const Campo &campo)
{
    switch (campo.tipo) {
    case Campo::Tipo::Decimal: {
        const std::optional<Decimal> n = Decimal::parseDot(valor);
        if (!n)
            tipoNoCoincide();
        return n->toDotString();
    }
    case Campo::Tipo::Entero: {
        bool ok = false;
        // Blanks around the number are dropped, so " 007 " is stored as "7". An empty cell or a
        // value beyond 32 bits is a conversion error.
        const qint32 n = valor.trimmed().toInt(&ok);
        if (!ok)
            tipoNoCoincide();
        return QString::number(n);
    }
    case Campo::Tipo::Texto:
        break;
    }
    return recorta(valor, campo);
}

} // namespace

Lectura LecturaDeLineas()
{
    Lectura l;
    l.errEsRespuesta = true;
    l.literal = true;
    l.camposRechazo = 4;
    l.tituloRechazo = Catalogo::ObtieneMensaje(16);
    l.conMensaje = true;
    return l;
}

void Informa(const QString &pTexto, QString &pMsg, const QString &pTitulo)
{
    // pMsg is both switch and result: blank on entry means show a box and leave pMsg alone. The
    // text "0" is not blank, so it silences the box and is replaced by the failure text.
    if (pMsg.trimmed().isEmpty())
        Dialogs::message(pTexto, pTitulo.isEmpty() ? StringTable::text(145) : pTitulo,
                         Dialogs::Icon::Critical);
    else
        pMsg = pTexto;
}

QString NumeroSinCeros(const QString &pNumero)
{
    bool ok = false;
    // A number outside the 16-bit range, such as "40000", makes toShort fail rather than wrap
    // around.
    const short n = pNumero.trimmed().toShort(&ok);
    if (!ok)
        tipoNoCoincide();
    return QString::number(n);
}

bool PideLineas(const QString &pServicio, const QStringList &pCabecera,
                const QList<QStringList> &pLineas, const QList<Campo> &pCampos,
                QList<RespuestaCancelacion> &pRespuestas, QString &pMsg, const Lectura &pLectura)
{
    pRespuestas.clear();
    try {
        auto msg = std::make_unique<MensajeSrv>();
        msg->Limpia();
        for (int c = 0; c < pCabecera.size(); ++c)
            msg->PoneCelda(0, c, pCabecera[c]);
        for (int r = 0; r < pLineas.size(); ++r) {
            for (int c = 0; c < pLineas[r].size(); ++c)
                msg->PoneCelda(r + 1, c, pLineas[r][c]);
        }
        // A local text keeps the service's own error away from pMsg, whose value on entry must
        // still tell Informa whether to show a box.
        QString silencio = QStringLiteral("0");
        QString &error = pLectura.conMensaje ? pMsg : silencio;
        // The service works on the pointer itself, so afterwards msg holds the reply, or may be
        // empty, which counts as a failed call.
        if (!ZelSrv::LlamaServicio(pServicio, msg, error) || !msg) {
            Informa(Catalogo::ObtieneMensaje(16), pMsg);
            return false;
        }
        const QString estado = msg->Celda(0, 0);
        // Cell (0,0) is the status of the whole request. An empty one is treated as a refusal.
        if (estado.isEmpty() || estado == u"!OK" || (estado == u"ERR" && !pLectura.errEsRespuesta)) {
            const QString servidor = msg->Celda(0, 1);
            // A refusal whose text is blank still says that the request failed.
            Informa(servidor.trimmed().isEmpty() ? Catalogo::ObtieneMensaje(16) : servidor,
                    pMsg, pLectura.tituloRechazo);
            return false;
        }
        if (msg->Filas() < 2 && !pLectura.literal) {
            Informa(Catalogo::ObtieneMensaje(16), pMsg);
            return false;
        }
        for (int r = 1; r < msg->Filas(); ++r) {
            RespuestaCancelacion respuesta;
            // Each line carries its own status in its first cell, so accepted and refused lines
            // can stand in one reply.
            const bool aceptada = msg->Celda(r, 0) == u"OK";
            // With camposRechazo 4 and ten fields, a refused line reads 4 cells and an accepted
            // one 10. The minimum keeps the index inside a shorter field list.
            const qsizetype campos = aceptada || pLectura.camposRechazo == 0
                                         ? pCampos.size()
                                         : std::min<qsizetype>(pLectura.camposRechazo, pCampos.size());
            for (qsizetype c = 0; c < campos; ++c) {
                const Campo &campo = pCampos[c];
                const QString valor = msg->Celda(r, int(c));
                // Cells of a refused line are only cut to length, so text in a numeric field does
                // not raise the conversion error there.
                respuesta.pon(campo.nombre, aceptada ? leeCelda(valor, campo) : recorta(valor, campo));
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
               const QList<Campo> &pCampos, RespuestaCancelacion &pRespuesta, QString &pMsg,
               const Lectura &pLectura)
{
    pRespuesta.limpia();
    QList<RespuestaCancelacion> respuestas;
    if (!PideLineas(pServicio, pCabecera, {pLinea}, pCampos, respuestas, pMsg, pLectura))
        return false;
    // An answer without lines, possible with literal, still returns true. pRespuesta then stays
    // cleared and its aceptada() is false.
    if (!respuestas.isEmpty())
        pRespuesta = respuestas.first();
    return true;
}

} // namespace CancelacionSrv
