// The run's twins of the item form's certificate-line and locally-bought-input checks.
#include "BatchFncCertificadosBatch.h"

#include "BCompartido.h"
#include "BCompartidoLog.h"
#include "BatchFncCtc.h"
#include "CCtc.h"
#include "CDataBase.h"
#include "CatalogoMensajes.h"
#include "CatalogoSubregimen.h"
#include "CertificadosBatchDb.h"
#include "CtcFnc.h"
#include "Globals.h"
#include "ItemDb.h"

#include <QDate>

namespace {

// The end of validity the run writes on every accepted certificate line.
const QDate FinValidezCid(2003, 12, 31);

} // namespace

namespace BatchFnc {

// Compares what the subregime asks for with the stored certificate lines, sends those lines to the
// service in one request, then saves or logs each answer.
bool ValidaCertificadosBatch(const QString &pNart, const QString &pPosicion,
                             const QString &pUnidad, QString &pMsg)
{
    const QString iddt = Constantes::gIddtActual;
    QString sinUso;
    const bool requeridos = CtcFnc::VerifIngCtc(iddt, sinUso);
    const QList<CertificadosBatchDb::LineaCid> lineas = CertificadosBatchDb::LeeCid(iddt, pNart);
    // An item without lines is refused only where certificates are required.
    if (lineas.isEmpty()) {
        if (!requeridos)
            return true;
        pMsg = Catalogo::ObtieneMensaje(152);
        return false;
    }
    if (!requeridos) {
        pMsg = Catalogo::ObtieneMensaje(153);
        return true;
    }

    QList<CtcFnc::LineaCtc> pedido;
    QList<CtcFnc::VerificacionCtc> respuesta;
    // Both lists are prepared before the request is filled; the service call then reads one and
    // fills the other.
    CtcFnc::CreaRsVerCtc(pedido, respuesta);
    for (const CertificadosBatchDb::LineaCid &l : lineas)
        CtcFnc::AgregaRegVerCtc(l.IETI, l.NIIMORDEN, pedido);
    if (!CtcFnc::SrvSdVerCtc(ItemDb::ObtieneCuitImpExp(iddt), pPosicion, pUnidad, pedido,
                             respuesta, pMsg))
        return false;

    const QDate hoy =
        QDate::fromString(Inicio::baseDeDatos().OperDate(), QStringLiteral("dd/MM/yyyy"));
    // Refusals are logged and the loop goes on, so the log names every refused line and the
    // accepted ones are still saved. The item fails only at the end.
    bool rechazos = false;
    for (const CtcFnc::VerificacionCtc &r : respuesta) {
        if (r.OK != u"OK") {
            rechazos = true;
            BCompartido::GrabaErrorLog(pNart,
                                       QStringLiteral("Certificados - Ident.CTC.: ") + r.C1 +
                                           QStringLiteral(" - Linea Ins.: ") +
                                           QString::number(r.C2),
                                       QString(), r.OK);
            continue;
        }
        // A failed save, unlike a refusal, ends the check at once; lines already saved are not
        // undone here.
        if (!CertificadosBatchDb::ActualizaCid(iddt, pNart, r.C1, r.C2, r.C3, hoy,
                                               FinValidezCid)) {
            pMsg = QStringLiteral("Errores en Certificado - CID");
            return false;
        }
    }
    if (rechazos) {
        pMsg = QStringLiteral("Errores en Certificados");
        return false;
    }
    return true;
}

// The order matters: the certificate is loaded and validated, the item's quantity is worked into
// it, and only then are the inputs judged against it.
bool ValidaCompradoEnPlazaBatch(const QString &pNart, CCtc &pCtc, const QString &pPosicion,
                                const QString &pUnidad, const Decimal &pCantidad, QString &pMsg)
{
    const QString iddt = Constantes::gIddtActual;
    const bool requerido =
        Catalogo::RequiereCtc(Inicio::baseDeDatos().OperDate(), Constantes::gIstaActual);
    const QList<CertificadosBatchDb::InsumoAfi> insumos = CertificadosBatchDb::LeeAfi(iddt, pNart);
    if (!requerido) {
        // Where no certificate is required, the item passes only if it has no locally bought
        // inputs.
        if (insumos.isEmpty())
            return true;
        pMsg = Catalogo::ObtieneMensaje(154);
        return false;
    }

    std::shared_ptr<CCtc> certificado;
    const QString ictc = BCompartido::GetICtc(iddt, pNart, certificado);
    pCtc = *certificado;
    if (ictc.isEmpty()) {
        pMsg = Catalogo::ObtieneMensaje(156);
        return false;
    }
    if (!CtcFnc::SrvSdValCtc(ictc, ItemDb::ObtieneCuitImpExp(iddt), pPosicion, pUnidad, pCtc,
                             pMsg))
        return false;
    pCtc.CalculoMinIns(pCantidad);

    bool rechazos = false;
    for (const CertificadosBatchDb::InsumoAfi &insumo : insumos) {
        pMsg = QStringLiteral("0");
        std::shared_ptr<CInsumo> linea;
        // The result is 0 for an accepted input, otherwise the number of the message to log. The
        // matching certificate line comes back in linea, which is used only after a 0.
        const int numero =
            ReglaInsumoPlaza(insumo.CAFICVEN, insumo.CAFIPARA, insumo.QAFICANC, pCtc, linea);
        if (numero != 0) {
            rechazos = true;
            BCompartido::GrabaErrorLog(pNart,
                                       QStringLiteral("Comprado en Plaza - Factura.: ") +
                                           insumo.IAFIDOC + QStringLiteral(" - PosNcm.: ") +
                                           insumo.CAFIPARA,
                                       QString(), Catalogo::ObtieneMensaje(numero));
            continue;
        }
        // Each accepted quantity is added to its certificate line before the next input is judged,
        // so inputs sharing a line draw on the same certificate quantity. Refused inputs add
        // nothing.
        pCtc.Insumos().SumaCantUtil(linea->Orden, insumo.QAFICANC);
    }
    // One refused input fails the item, though the others have been counted in pCtc.
    if (rechazos) {
        pMsg = QStringLiteral("Errores en Certificados");
        return false;
    }
    return true;
}

} // namespace BatchFnc
