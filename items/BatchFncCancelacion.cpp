// The ordinary check of a cancelled line (sd_canc) and that of an entry with an intervening
// agency (sd_canito).
#include "BatchFncCancelacion.h"

#include "CDataBase.h"
#include "CancelacionRespuesta.h"
#include "CatalogoMensajes.h"
#include "Dialogs.h"
#include "Globals.h"
#include "ItemDb.h"
#include "MensajeSrv.h"
#include "Recordset.h"
#include "StringTable.h"
#include "UtilFnc.h"
#include "ZelError.h"
#include "ZelSrv.h"

#include <QDate>

#include <memory>

namespace {

// Asks the central system about a line being cancelled and judges or passes on its answer.
// ValidaCancelacion_Srv sends the line to sd_canc, hands back expiry date and balance, then
// applies its rules in a fixed order, the first that fails ending the check. ValidaCancelacionIto
// sends one line with the item's data to sd_canito and leaves the reply to the caller. Both read
// the open subregime from the globals. For the refusals made here pMsg is switch and output at
// once: blank shows the message in a box, anything else is overwritten with the text, so a caller
// that wants no box fills it beforehand.
bool rechazaCancelacion(int numero, QString &pMsg)
{
    if (pMsg.trimmed().isEmpty())
        Catalogo::MuestraError(numero);
    else
        pMsg = Catalogo::ObtieneMensaje(numero);
    return false;
}

// Text that does not fit the pattern gives an invalid QDate and no error, so the caller has to
// test isValid().
QDate fechaDdMmAaaa(const QString &texto)
{
    return QDate::fromString(texto.trimmed(), QStringLiteral("dd/MM/yyyy"));
}

// Days the open subregime adds to an expiry date (PTR STAVEN); 0 without a row.
int diasDeGracia(CDataBase &db)
{
    Recordset rs;
    if (!db.GetRs(QStringLiteral("SELECT LPTRNAT FROM PTR WHERE CTPT = 'STAVEN' AND CPTRNAT = ?"),
                  {Constantes::gIstaActual}, rs))
        return 0;
    // Text that is not a whole number counts as 0 days, the same as a missing row.
    return UtilFnc::LeeCampoTexto(rs.value(0)).trimmed().toInt();
}

} // namespace

namespace BatchFnc {

bool ValidaCancelacion_Srv(const QString &pIddApu, const QString &pNartApu, const QString &pIsbtApu,
                           QString &pVencimiento, Decimal &pDisponible, const Decimal &pCantidad,
                           const QString &pPosicionItem, QString &pIndicador,
                           QString &pPosicionApu, QString &pMsg, qint16 pTipo)
{
    if (pTipo < 0)
        return rechazaCancelacion(2055, pMsg);
    if (pTipo > 0) {
        // A number of the earlier system: the central system keeps none of its lines.
        pIndicador = QStringLiteral("X");
        return true;
    }
    CDataBase &db = Inicio::baseDeDatos();
    auto msg = std::make_unique<MensajeSrv>();
    msg->Limpia();
    msg->PoneCelda(0, 0, pIddApu);
    msg->PoneCelda(0, 1, pNartApu);
    msg->PoneCelda(0, 2, pIsbtApu);
    QString silencio = QStringLiteral("0");
    // The reply is read from the same pointer the request went out in, so it is tested for null
    // before any cell is touched.
    if (!ZelSrv::LlamaServicio(QStringLiteral("sd_canc"), msg, silencio) || !msg) {
        CancelacionSrv::Informa(Catalogo::ObtieneMensaje(16), pMsg);
        return false;
    }
    const QString estadoSrv = msg->Celda(0, 0);
    // Row 0 holds the status and, on failure, the server's text; row 1 holds the line. A good
    // status without a second row is therefore still a failure.
    if (estadoSrv.isEmpty() || estadoSrv == u"!OK" || estadoSrv == u"ERR" || msg->Filas() < 2) {
        const QString servidor = msg->Celda(0, 1);
        CancelacionSrv::Informa(servidor.isEmpty() ? Catalogo::ObtieneMensaje(16) : servidor, pMsg);
        return false;
    }
    // Set before the reply is proved readable, so pVencimiento changes even when the date turns
    // out invalid; pDisponible is written only once both values have parsed.
    pVencimiento = msg->Celda(1, 0);
    const QString posicion = msg->Celda(1, 1);
    const QString estado = msg->Celda(1, 2);
    // The reply carries two balances, and cell 5 tells which one counts: cell 3 when it equals
    // gSi, cell 4 otherwise.
    const bool primerSaldo = msg->Celda(1, 5) == Constantes::gSi;
    const std::optional<Decimal> saldo = Decimal::parseDot(msg->Celda(1, primerSaldo ? 3 : 4).trimmed());
    const QDate vencimiento = fechaDdMmAaaa(pVencimiento);
    if (!saldo || !vencimiento.isValid()) {
        CancelacionSrv::Informa(Catalogo::ObtieneMensaje(16), pMsg);
        return false;
    }
    pDisponible = *saldo;

    const QString cuit = msg->Celda(1, 6).trimmed();
    if (!cuit.isEmpty() && cuit != ItemDb::ObtieneCuitImpExp(Constantes::gIddtActual).trimmed())
        Dialogs::message(QStringLiteral("El CUIT %1 de la destinación cancelada no es el del "
                                        "importador/exportador de la declaración")
                             .arg(cuit),
                         StringTable::text(560), Dialogs::Icon::Exclamation);

    // The cancelled line's subregime is cut out of its number, the four characters after the first
    // five: "24001EC01000123A" gives "EC01".
    const qint16 regla = ItemDb::ValidaCancelacionDestinacion(Constantes::gIstaActual,
                                                              pIddApu.mid(5, 4), db.OperDate());
    if (regla != 0)
        return rechazaCancelacion(regla, pMsg);
    // An empty state is refused by itself, as it would otherwise match if the option text came
    // back empty too.
    if (estado.isEmpty() || estado != db.PtrCNat(QStringLiteral("ETADDT"), 6))
        return rechazaCancelacion(2051, pMsg);
    // The last extended day still passes: expiry 10/03/2024 with 5 days is accepted on 15/03/2024
    // and refused on 16/03/2024.
    if (vencimiento.addDays(diasDeGracia(db)) < fechaDdMmAaaa(db.OperDate()))
        return rechazaCancelacion(2052, pMsg);
    // Using up the whole balance is allowed: 100 against 100 passes, 100.01 does not.
    if (pCantidad > pDisponible)
        return rechazaCancelacion(2112, pMsg);

    pPosicionApu = posicion;
    if (posicion != pPosicionItem) {
        pIndicador = db.PtrCNat(QStringLiteral("TABON"), 1);
        const QString aviso = Catalogo::ObtieneMensaje(2064) + QStringLiteral(" - ") +
                              StringTable::text(560);
        // The warning can come back in pMsg together with true, so callers must go by the return
        // value and not by whether pMsg holds text.
        if (pMsg.trimmed().isEmpty())
            Dialogs::message(aviso, StringTable::text(560), Dialogs::Icon::Exclamation);
        else
            pMsg = aviso;
    } else {
        pIndicador = db.PtrCNat(QStringLiteral("TABON"), 2);
    }
    return true;
}

} // namespace BatchFnc

namespace TercerorsOrg {

bool ValidaCancelacionIto(const QString &pIddApu, const QString &pNartApu, const QString &pIsbtApu,
                          const Decimal &pCantidad, RespuestaCancelacion &pRespuesta,
                          const QString &pIddt, const QString &pOrigen, const QString &pProcedencia,
                          const QString &pPosicion, const Decimal &pPrecioUnitario,
                          const QString &pUnidad, const QString &pProcDdt,
                          const Decimal &pCantOri, const Decimal &pCantDcl,
                          const QString &pUnidadEst, const Decimal &pCantEst,
                          const QString &pEstado, const QString &pSufijos, QString &pMsg)
{
    Recordset rs;
    if (!Inicio::baseDeDatos().GetRs(
            QStringLiteral("SELECT IDDTEXT, NDDTIMMIOE FROM DDT WHERE IDDT = ?"), {pIddt}, rs)) {
        pMsg = QStringLiteral("No existen datos de la declaracion");
        return false;
    }
    using CancelacionSrv::Campo;
    // The values travel without names, so their order is the message layout: first the header
    // group, then the line's own five, where pCantOri belongs.
    const bool ok = CancelacionSrv::PideLinea(
        QStringLiteral("sd_canito"),
        {UtilFnc::LeeCampoTexto(rs.value(0)), Constantes::gIstaActual,
         UtilFnc::LeeCampoTexto(rs.value(1)), pOrigen, pProcedencia, pPosicion,
         pPrecioUnitario.toDotString(), pUnidad, pProcDdt, pCantDcl.toDotString(), pUnidadEst,
         pCantEst.toDotString(), pEstado, pSufijos},
        {pIddApu, pNartApu, pIsbtApu, pCantidad.toDotString(), pCantOri.toDotString()},
        {{QStringLiteral("OK")}, {QStringLiteral("C1")}, {QStringLiteral("C2")},
         {QStringLiteral("C3")}, {QStringLiteral("C4")}},
        pRespuesta, pMsg);
    // ok says only that an answer arrived; acceptance is asked of pRespuesta. C4 is blanked on a
    // refusal so that its value is not taken for that of an accepted line.
    if (ok && !pRespuesta.aceptada())
        pRespuesta.pon(QStringLiteral("C4"), QString());
    return ok;
}

} // namespace TercerorsOrg
