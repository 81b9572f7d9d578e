// The ordinary check of a cancelled line (sd_canc).
#include "BatchFncCancelacion.h"

#include "BCompartido.h"
#include "CDataBase.h"
#include "CatalogoIdentificadores.h"
#include "CatalogoSubregimen.h"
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

#include <memory>

namespace {

// A refusal is the caller's to show, with the line it names: the reason goes back in pMsg.
bool rechazaCancelacion(int numero, QString &pMsg)
{
    pMsg = Catalogo::ObtieneMensaje(numero);
    return false;
}

// Days the open subregime adds to a due date (PTR STAVEN); 0 without a row.
int diasDeGracia(CDataBase &db)
{
    Recordset rs;
    // Only the STAVEN row of the open subregime counts. Without one the due date is not extended
    // at all.
    if (!db.GetRs(QStringLiteral("SELECT LPTRNAT FROM PTR WHERE CPTRNAT = ? AND CTPT = 'STAVEN'"),
                  {Constantes::gIstaActual}, rs))
        return 0;
    // A text that is not a whole number also reads as 0, because toInt gives 0 when it cannot
    // convert.
    return UtilFnc::LeeCampoTexto(rs.value(0)).trimmed().toInt();
}

// Doubles each apostrophe so that a value set between the quotes of a filter stays one literal:
// O'B goes in as O''B.
QString comillasFiltro(QString texto)
{
    return texto.replace(u'\'', QStringLiteral("''"));
}

} // namespace

namespace BatchFnc {

QString ItemSinCeros(const QString &texto)
{
    // The conversion goes through a 64-bit integer. An empty text is no number and stays empty, so
    // it does not equal "0"; a run of digits too long for the type keeps its zeros.
    bool ok = false;
    const qlonglong n = texto.trimmed().toLongLong(&ok);
    return ok ? QString::number(n) : texto.trimmed();
}

// The filter narrows the set by the three fields compared as plain text. Item and sub-item are
// compared in the loop instead, since their zero padding may differ between the stored row and the
// arguments.
Decimal CancelacionesDelPermiso::cantidad(const QString &pIddtApu, const QString &pNartApu,
                                          const QString &pNsbtApu) const
{
    if (!lineas)
        return Decimal();
    Recordset &rs = *lineas;
    // An earlier filter is dropped first, so that the emptiness test does not depend on it.
    rs.setFilter(QString());
    if (rs.recordCount() == 0)
        return Decimal();
    // The three values are filled in by one arg call, so a "%1" inside a value is not taken for a
    // placeholder.
    rs.setFilter(QStringLiteral("IDCN = '%1' AND NDCNART = '%2' AND IDCNAPU = '%3'")
                     .arg(comillasFiltro(iddt), comillasFiltro(nart), comillasFiltro(pIddtApu)));
    Decimal resultado;
    for (; !rs.eof(); rs.moveNext()) {
        if (ItemSinCeros(UtilFnc::LeeCampoTexto(rs.value(QStringLiteral("NDCNARTAPU")))) ==
                ItemSinCeros(pNartApu) &&
            ItemSinCeros(UtilFnc::LeeCampoTexto(rs.value(QStringLiteral("NDCNSBTAPU")))) ==
                ItemSinCeros(pNsbtApu)) {
            // The first matching row gives the quantity; further rows for the same line are not
            // added to it.
            resultado = UtilFnc::LeeCampoDecimal(rs.value(QStringLiteral("QDCNAPU")));
            break;
        }
    }
    rs.setFilter(QString());
    return resultado;
}

// The tests run in a fixed order and the first refusal ends the check, so outputs that are set
// further down keep the caller's values.
bool ValidaCancelacion_Srv(const QString &pIddApu, const QString &pNartApu, const QString &pIsbtApu,
                           QString &pVencimiento, Decimal &pDisponible, const Decimal &pCantidad,
                           const QString &pPosicionItem, QString &pIndicador,
                           QString &pPosicionApu, QString &pMsg, qint16 pTipo)
{
    if (pTipo < 0)
        return rechazaCancelacion(2055, pMsg);
    CDataBase &db = Inicio::baseDeDatos();
    const QString hoy = db.OperDate();
    // This branch leaves the due date, the balance and the cancelled position untouched, and the
    // quantity is not tested.
    if (pTipo > 0) {
        // A number of the earlier system: the central system keeps none of its lines.
        pIndicador = QStringLiteral("X");
        if (pIddApu.size() == 16 && Catalogo::EsIddtextNumerico(pIddApu)) {
            // The rule takes the four characters from the sixth on: "0123456789012345" gives
            // "5678". The length test before it ensures that they exist. A result other than 0 is
            // itself the message number.
            const qint16 regla =
                ItemDb::ValidaCancelacionDestinacion(Constantes::gIstaActual, pIddApu.mid(5, 4), hoy);
            if (regla != 0)
                return rechazaCancelacion(regla, pMsg);
        }
        if (TipoDest::EsZonaFranca(Constantes::gIstaActual, hoy))
            return rechazaCancelacion(2055, pMsg);
        return true;
    }

    // The same message object carries the request and then the reply: one row with declaration,
    // item and sub-item goes out, and the answer is read back through msg.
    auto msg = std::make_unique<MensajeSrv>();
    msg->Limpia();
    msg->PoneCelda(0, 0, pIddApu);
    msg->PoneCelda(0, 1, pNartApu);
    msg->PoneCelda(0, 2, pIsbtApu);
    if (!ZelSrv::LlamaServicio(QStringLiteral("sd_canc"), msg, pMsg)) {
        // The service layer left its message number (14, 16) in a silent call; an interactive
        // one has shown its own box.
        bool numero = false;
        // Only a number other than 0 is turned into its message text: "14" becomes message 14,
        // while "0" or a ready text stays as it is.
        const int falla = pMsg.trimmed().toInt(&numero);
        if (numero && falla != 0)
            pMsg = Catalogo::ObtieneMensaje(falla);
        return false;
    }
    // Row 0 of the reply holds the outcome and row 1 the data of the cancelled line, so row 1 is
    // read only after both failure states are ruled out.
    const QString estado = msg->Celda(0, 0);
    if (estado == u"ERR") {
        pMsg = msg->Celda(0, 1);
        return false;
    }
    if (estado == u"!OK")
        return rechazaCancelacion(15, pMsg);

    pVencimiento = msg->Celda(1, 3);
    // A different CUIT does not stop the check; after the box the remaining tests still run.
    if (msg->Celda(1, 9) != ItemDb::ObtieneCuitImpExp(Constantes::gIddtActual))
        Dialogs::message(QStringLiteral(" Sr. Declarante, la CUIT del Importador/Exportador "
                                        "declarada en la presente destinación no coincide con la "
                                        "CUIT declarada en la destinación que intenta cancelar"),
                         QStringLiteral("ZEL Velna -   ") + pIddApu, Dialogs::Icon::Exclamation);

    const qint16 regla =
        ItemDb::ValidaCancelacionDestinacion(Constantes::gIstaActual, msg->Celda(1, 0), hoy);
    if (regla != 0)
        return rechazaCancelacion(regla, pMsg);
    if (db.NatPtr(QStringLiteral("ETADDT"), msg->Celda(1, 1)) != 6)
        return rechazaCancelacion(2051, pMsg);
    // The last day of the extended term is still accepted: due on 10 May with 5 days, the line
    // passes on 15 May and is refused on 16 May.
    if (BCompartido::TextoAFecha(pVencimiento).addDays(diasDeGracia(db)) <
        BCompartido::TextoAFecha(hoy))
        return rechazaCancelacion(2052, pMsg);

    // Code 1 takes the balance from cell 8 of the row, any other code from cell 7.
    const bool primerSaldo = db.NatPtr(QStringLiteral("TABON"), msg->Celda(1, 6)) == 1;
    pDisponible = UtilFnc::ConvierteDecimalPunto(msg->Celda(1, primerSaldo ? 8 : 7));
    // Cancelling the whole balance is allowed: with 10 available, 10 passes and 10.01 is refused.
    if (pCantidad > pDisponible)
        return rechazaCancelacion(2112, pMsg);

    if (TipoDest::EsTipoZF2(Constantes::gIstaActual, hoy) &&
        !BCompartido::ValidaUsuarioDeposito(msg->Celda(1, 2)))
        return rechazaCancelacion(9084, pMsg);

    pPosicionApu = msg->Celda(1, 4);
    // A different position is a warning, not a refusal: the result is true with pMsg filled.
    // Callers must therefore judge by the return value and not by whether pMsg is empty.
    if (pPosicionApu != pPosicionItem) {
        pIndicador = db.PtrCNat(QStringLiteral("TABON"), 1);
        pMsg = StringTable::text(560) + QStringLiteral(" - ") + Catalogo::ObtieneMensaje(2064);
    } else {
        pIndicador = db.PtrCNat(QStringLiteral("TABON"), 2);
    }
    return true;
}

// Cells, message numbers and order of tests follow ValidaCancelacion_Srv, so a change in the
// reply's layout has to be made in both.
bool ValidaCancelacionPost_Srv(const QString &pIddApu, const QString &pNartApu,
                               const QString &pIsbtApu, QString &pVencimiento,
                               Decimal &pDisponible, const Decimal &pCantidad,
                               const QString &pPosicionItem, QString &pIndicador,
                               QString &pPosicionApu, QString &pMsg, qint16 pTipo,
                               const CancelacionesDelPermiso &pPermiso)
{
    if (pTipo < 0)
        return rechazaCancelacion(2055, pMsg);
    CDataBase &db = Inicio::baseDeDatos();
    const QString hoy = db.OperDate();
    if (pTipo > 0) {
        pIndicador = QStringLiteral("X");
        if (TipoDest::EsZonaFranca(Constantes::gIstaActual, hoy))
            return rechazaCancelacion(2055, pMsg);
        return true;
    }

    auto msg = std::make_unique<MensajeSrv>();
    msg->Limpia();
    msg->PoneCelda(0, 0, pIddApu);
    msg->PoneCelda(0, 1, pNartApu);
    msg->PoneCelda(0, 2, pIsbtApu);
    // The call gets its own empty error text, so what pMsg held on entry does not reach the
    // service.
    QString falla;
    if (!ZelSrv::LlamaServicio(QStringLiteral("sd_canc"), msg, falla)) {
        // The service client has shown why.
        pMsg.clear();
        return false;
    }
    const QString estado = msg->Celda(0, 0);
    if (estado == u"ERR") {
        pMsg = msg->Celda(0, 1);
        return false;
    }
    if (estado == u"!OK")
        return rechazaCancelacion(15, pMsg);

    pVencimiento = msg->Celda(1, 3);
    if (msg->Celda(1, 9) != ItemDb::ObtieneCuitImpExp(Constantes::gIddtActual))
        Dialogs::message(QStringLiteral(" Sr. Declarante, la CUIT del Importador/Exportador "
                                        "declarada en la presente destinación no coincide con la "
                                        "CUIT declarada en la destinación que intenta cancelar"),
                         QStringLiteral("ZEL Velna -   ") + pIddApu, Dialogs::Icon::Exclamation);
    const qint16 regla =
        ItemDb::ValidaCancelacionDestinacion(Constantes::gIstaActual, msg->Celda(1, 0), hoy);
    if (regla != 0)
        return rechazaCancelacion(regla, pMsg);
    if (db.NatPtr(QStringLiteral("ETADDT"), msg->Celda(1, 1)) != 6)
        return rechazaCancelacion(2051, pMsg);

    const bool primerSaldo = db.NatPtr(QStringLiteral("TABON"), msg->Celda(1, 6)) == 1;
    // The permit's own share comes on top of the central balance: 30 cancelled by the permit and
    // 20 left centrally allow 50, so correcting the line to 45 passes.
    pDisponible = pPermiso.cantidad(pIddApu, pNartApu, pIsbtApu) +
                  UtilFnc::ConvierteDecimalPunto(msg->Celda(1, primerSaldo ? 8 : 7));
    if (pCantidad > pDisponible)
        return rechazaCancelacion(2112, pMsg);

    if (TipoDest::EsTipoZF2(Constantes::gIstaActual, hoy) &&
        !BCompartido::ValidaUsuarioDeposito(msg->Celda(1, 2)))
        return rechazaCancelacion(9084, pMsg);
    pPosicionApu = msg->Celda(1, 4);
    // When the positions agree, pMsg is left as it was and is not cleared.
    if (pPosicionApu != pPosicionItem) {
        pIndicador = db.PtrCNat(QStringLiteral("TABON"), 1);
        pMsg = StringTable::text(560) + QStringLiteral(" - ") + Catalogo::ObtieneMensaje(2064);
    } else {
        pIndicador = db.PtrCNat(QStringLiteral("TABON"), 2);
    }
    return true;
}

} // namespace BatchFnc
