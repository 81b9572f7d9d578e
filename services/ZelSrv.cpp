/*
 * Runs one exchange with a service of the central system and turns what goes wrong into either a
 * box or a code. LlamaServicio looks up the server and sends the grid, which then holds the reply;
 * EjecutaServicio calls it and judges the status cell. The error text passes through both as mode
 * and as result. After True it is still "" or "0", so a caller can go on asking EsInteractivo
 * which way to report.
 */
#include "ZelSrv.h"

#include "CatalogoMensajes.h"
#include "CatalogoServidor.h"
#include "Dialogs.h"
#include "Screen.h"
#include "StringTable.h"
#include "ZelError.h"

namespace ZelSrv {
namespace {

void box(const QString &text, const QString &title)
{
    Dialogs::message(text, title, Dialogs::Icon::Critical);
}

// Keeps the number and text of a ZelError; other exceptions get UnexpectedNumber and their what()
// text, read in the local 8-bit encoding.
ZelError asZelError(const std::exception &failure)
{
    if (const auto *e = dynamic_cast<const ZelError *>(&failure))
        return *e;
    return ZelError(ZelError::UnexpectedNumber, QString::fromLocal8Bit(failure.what()));
}

} // namespace

bool EsInteractivo(const QString &pErrText)
{
    return pErrText.trimmed().isEmpty();
}

bool LlamaServicio(const QString &pServicio, std::unique_ptr<MensajeSrv> &pMsg, QString &pErrText)
{
    QString host;
    QString instancia;
    QString port;
    const bool found = Catalogo::ObtieneServidor(pServicio, host, instancia, port, pErrText);
    // This also stops a call whose error text held anything but "" or "0" on entry.
    if (!found || (pErrText != u"" && pErrText != u"0")) {
        pMsg.reset();
        return false;
    }
    try {
        // Raised inside the try so that a null grid is reported by the catch below, like a failed
        // send.
        if (!pMsg)
            throw ZelError(91, QStringLiteral("Variable de objeto o bloque With no establecida"),
                           QStringLiteral("ZelSrv.LlamaServicio"));
        // The port of the row is not the grid's: the host carries it.
        pMsg->setHost(host);
        pMsg->setServicio(pServicio);
        pMsg->setInstancia(instancia);
        pMsg->Ejecuta();
        return true;
    } catch (const std::exception &failure) {
        // The grid is kept here, unlike after a failed look-up; EjecutaServicio releases it
        // through fail.
        if (EsInteractivo(pErrText))
            box(asZelError(failure).description(), StringTable::text(100));
        else
            pErrText = QStringLiteral("16");
        return false;
    }
}

bool EjecutaServicio(const QString &pServicio, std::unique_ptr<MensajeSrv> &pMsg, int pTitulo,
                     int pMsgErr, QString &pErrText)
{
    auto fail = [&](bool restorePointer) {
        pMsg.reset();
        if (restorePointer)
            Screen::setMousePointer(Screen::MousePointer::Default);
        return false;
    };

    const MensajeSrv::UnknownOutcomeWatch incierto;
    if (!LlamaServicio(pServicio, pMsg, pErrText)) {
        // A request that may have been done is no request that could not be sent: the box of
        // the exchange has said that its outcome is unknown and what to check.
        if (incierto.seen() && EsInteractivo(pErrText))
            return fail(true);
        // In silent mode "16" replaces whatever code LlamaServicio left, so a "14" from the
        // look-up does not get past this point.
        if (EsInteractivo(pErrText))
            box(Catalogo::ObtieneMensaje(16) + QStringLiteral(" - ") + pServicio,
                Catalogo::ObtieneMensaje(pTitulo));
        else
            pErrText = QStringLiteral("16");
        return fail(true);
    }
    // Without the check a reply with status "ERR" also returns True, and the caller has to look at
    // the cell itself.
    if (pMsgErr == 0)
        return true;

    try {
        const QString status = pMsg->Celda(0, 0);
        if (status.isEmpty() || status == u"!OK") {
            if (EsInteractivo(pErrText))
                box(Catalogo::ObtieneMensaje(pMsgErr), Catalogo::ObtieneMensaje(pTitulo));
            else
                pErrText = QString::number(pMsgErr);
            return fail(true);
        }
        if (status == u"ERR") {
            // In silent mode the server's text is dropped: with pMsgErr 15 the caller gets only
            // "15".
            if (EsInteractivo(pErrText))
                box(pMsg->Celda(0, 1), Catalogo::ObtieneMensaje(pTitulo));
            else
                pErrText = QString::number(pMsgErr);
            return fail(true);
        }
        return true;
    } catch (const std::exception &failure) {
        if (EsInteractivo(pErrText)) {
            const ZelError e = asZelError(failure);
            box(QStringLiteral("%1 - %2").arg(e.number()).arg(e.description()),
                Catalogo::ObtieneMensaje(pTitulo));
        } else {
            pErrText = QStringLiteral("16");
        }
        return fail(false);
    }
}

QString MotivoRechazo(const QString &pTexto)
{
    const QString texto = pTexto.trimmed();
    return texto.isEmpty()
               ? QStringLiteral("El sistema central rechazó el pedido sin decir el motivo.")
               : texto;
}

} // namespace ZelSrv
