// PAC/origin certification: the certification rows of each marked item, one so_art_c message
// per item.
#include "ZelOfic.h"

#include "Dialogs.h"
#include "Globals.h"
#include "MensajeSrv.h"
#include "ZelOficDb.h"
#include "ZelSrv.h"

#include <memory>

namespace ZelOfic {
namespace {

using Serializador = bool (*)(qint32 &, MensajeSrv &, const QString &, const QString &,
                              const QString &, bool);

// Sends every item of the list; stops at the first one the central system does not accept.
bool enviaItems(const QList<QString> &items, const QString &pIddt, const QString &pIddtPost)
{
    for (const QString &nart : items) {
        QString errText;
        const MensajeSrv::UnknownOutcomeWatch incierto;
        if (!EnviaCertPacItem(pIddt, nart.left(4), IdRed(), errText, false, pIddtPost)) {
            // A lost answer has said what became of it; a failure or refusal has not.
            if (!incierto.seen())
                Dialogs::message(QStringLiteral("Problemas con el servicio so_art_c - PAC"),
                                 QString::fromUtf16(ApplicationTitle), Dialogs::Icon::Critical);
            return false;
        }
    }
    return true;
}

} // namespace

bool EnviaCertPacItem(const QString &pIddt, const QString &pNart, const QString &pIdRed,
                      QString &pErrText, bool pOmiteVacio, const QString &pIddtPost)
{
    auto grid = std::make_unique<MensajeSrv>();
    grid->Limpia();
    grid->setParametro(0);
    qint32 fila = 0;
    // The check for rows looks at the whole declaration, not at the item: an item without rows
    // of its own still sends the block's header when the declaration has rows for others. The
    // marks and export documents are looked for under the open declaration, which after
    // shipment holds the typed external number, so that only the destination documents, looked
    // for under the form's local identifier, travel then.
    const QString abierta = Constantes::gIddtActual;
    const QString destino = pIddtPost.isEmpty() ? abierta : pIddtPost;
    const struct
    {
        const char16_t *tabla;
        Serializador agrega;
        const QString &busca;
    } bloques[] = {{u"MMC", AgregaMMC, abierta}, {u"CCM", AgregaCCM, abierta},
                   {u"DCM", AgregaDCM, destino}};
    for (const auto &b : bloques) {
        if (!ZelOficDb::TieneCertificacion(QString::fromUtf16(b.tabla), b.busca))
            continue;
        if (b.agrega(fila, *grid, pIddt, pNart, pIdRed, pOmiteVacio) || !pOmiteVacio)
            AgregaFinBloque(*grid, fila);
    }
    // Without any certification row there is nothing to certify, and a message without a
    // block cannot travel: the item is passed over.
    if (fila == 0)
        return true;
    // The rows replace what the central system held of the item's certification.
    grid->setUnknownOutcomeAdvice(
        QStringLiteral("la certificación de origen del ítem %1 de la declaración %2 no se da "
                       "aquí por enviada: se envía otra vez al oficializar de nuevo, y el sistema "
                       "central guarda la última que recibe.")
            .arg(pNart, pIddt));
    return ZelSrv::EjecutaServicio(QStringLiteral("so_art_c"), grid, 2100, 15, pErrText);
}

bool EnviaCertPacOri()
{
    return enviaItems(ZelOficDb::ItemsMarcados(Constantes::gIddtActual), Constantes::gIddtActual,
                      QString());
}

bool EnviaCertPacPost(const QString &pIddtPost)
{
    return enviaItems(ZelOficDb::ItemsConDestino(pIddtPost), pIddtPost, pIddtPost);
}

} // namespace ZelOfic
