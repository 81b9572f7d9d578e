// The checks of a guarantee line of the general budget.
#include "BPrgnGarantias.h"

#include "BPresGralDb.h"
#include "BPrgnMotivos.h"
#include "CDataBase.h"
#include "CatalogoIdentificadores.h"
#include "CatalogoMensajes.h"
#include "CatalogoSubregimen.h"
#include "Dialogs.h"
#include "Globals.h"
#include "MensajeSrv.h"
#include "ZelSrv.h"

namespace BPrgn {

bool MotivoGarantiaVigente(const QString &pMotivo)
{
    CDataBase &db = Inicio::baseDeDatos(QStringLiteral("BPrgn"));
    QString fecha = db.OperDate();
    return db.ValidaRefSimple(QStringLiteral("MGA"), QStringLiteral("CMGA"), pMotivo, fecha,
                              QStringLiteral("DMGAEFF"), QStringLiteral("DMGAFIN"));
}

std::optional<QString> DestinoDeLaLiquidacion(const QString &pIddt)
{
    const QString destino = pIddt.mid(5, 4);
    if (Inicio::baseDeDatos().NatPtr(QStringLiteral("LIQMAN"), destino) != 0)
        return destino;
    // A LIQMAN code of option 0 marks a settlement, so the type comes from the same four
    // characters of the document it refers to.
    const auto referido = BPresGralDb::DocumentoReferidoLiq(pIddt);
    if (!referido) {
        Catalogo::MuestraError(7027);
        return std::nullopt;
    }
    return referido->mid(5, 4);
}

// The motive memory is written last, so a line refused by an earlier check reserves nothing. For a
// motive that is not exempt, True means the file has already changed: a second call for the same
// line reserves its amount again.
bool ValidaGarantia(const LineaGarantiaNueva &pLinea)
{
    CDataBase &db = Inicio::baseDeDatos(QStringLiteral("BPrgn"));
    const auto destino = DestinoDeLaLiquidacion(pLinea.iddt.isEmpty() ? Constantes::gIddtActual : pLinea.iddt);
    if (!destino)
        return false;
    // Characters 3 to 5 of the number must equal gAduana: one starting with 24001 passes only when
    // gAduana is 001.
    if (pLinea.numero.mid(2, 3) != Constantes::gAduana) {
        Catalogo::MuestraError(9106);
        return false;
    }
    auto msg = std::make_unique<MensajeSrv>();
    msg->PoneCelda(0, 0, pLinea.numero);
    QString error;
    if (!ZelSrv::EjecutaServicio(QStringLiteral("sd_gar"), msg, 2100, 4022, error))
        return false;
    // The message object that carried the request now holds the reply. The guarantee is read from
    // row 1, so a reply of one row has none.
    if (msg->Filas() == 1) {
        Dialogs::message(Catalogo::ObtieneMensaje(4042), Catalogo::ObtieneMensaje(58),
                         Dialogs::Icon::Critical);
        return false;
    }
    if (msg->Celda(1, 0) != pLinea.cuitImp) {
        Catalogo::MuestraError(4044);
        return false;
    }
    const bool globalDeOperador = db.NatPtr(QStringLiteral("TIPGAR"), msg->Celda(1, 2)) == 12;
    const bool propia = msg->Celda(1, 1) == Inicio::gCuit;
    // With TieneCstaGoper, a type 12 guarantee passes whoever holds it and the others must match
    // gCuit. Without it the match is required, and type 12 is refused even then.
    if (TipoDest::TieneCstaGoper(*destino, db.OperDate())) {
        if (!globalDeOperador && !propia) {
            Catalogo::MuestraError(4045);
            return false;
        }
    } else if (!propia) {
        Catalogo::MuestraError(4045);
        return false;
    } else if (globalDeOperador) {
        Catalogo::MuestraError(4052);
        return false;
    }
    if (msg->Celda(1, 5) != pLinea.tipcmaDol) {
        Catalogo::MuestraError(4049);
        return false;
    }
    if (msg->Celda(1, 3) != pLinea.motivo) {
        Catalogo::MuestraError(4046);
        return false;
    }
    const Decimal importeGarantia =
        Catalogo::ConvierteDecimal(msg->Celda(1, 4).replace(u'.', u','));
    if (pLinea.monto > importeGarantia) {
        Catalogo::MuestraError(4047);
        return false;
    }
    // The limit itself is accepted: with 100 pending, 100 passes and 100.01 is refused.
    if (pLinea.monto > pLinea.pendiente) {
        Catalogo::MuestraError(4048);
        return false;
    }
    const qint16 estado = db.NatPtr(QStringLiteral("ETAGAR"), msg->Celda(1, 8));
    if (!MotivoExentoDeMemoria(pLinea.motivo)) {
        // ReservaMotivoGarantia refuses a flagged guarantee, but looks for the motive's row first,
        // so a missing row shows 7024 rather than 7021.
        const bool globalNoVigente =
            db.NatPtr(QStringLiteral("CLAGAR"), msg->Celda(1, 7)) == 2 && estado != 1;
        return ReservaMotivoGarantia(pLinea.motivo, pLinea.monto, globalNoVigente);
    }
    // Nothing is reserved for an exempt motive; here the state alone decides.
    if (estado == 1 || estado == 2)
        return true;
    Catalogo::MuestraError(7022);
    return false;
}

} // namespace BPrgn
