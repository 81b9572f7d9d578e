// The run's item: its inputs into the calculation object, its budget results stored and the
// item sent.
#include "BatchFncTotal.h"

#include "BatchFncMontos.h"
#include "BatchFncResultados.h"
#include "CAraCall.h"
#include "CDataBase.h"
#include "CMarcarDesp.h"
#include "CMsgDesp.h"
#include "CatalogoMensajes.h"
#include "ErrorTexto.h"
#include "EstadoDb.h"
#include "Globals.h"
#include "ItemDb.h"
#include "KillPoint.h"
#include "Recordset.h"
#include "StringTable.h"
#include "UtilFnc.h"
#include "ValidacionDb.h"
#include "ZelError.h"
#include "ZelOfic.h"

namespace BatchFnc {

// Moves one item between its stored row, the calculation object and the central system. The row's
// columns are first copied into the object as inputs; once it is budgeted, its results go back to
// the row and the dependent tables in one transaction; the send then works by declaration and item
// number, so it takes nothing from the object. The open declaration comes from the globals
// gIddtActual and gIstaActual, which must stay the same through these calls. The last function
// works on the whole declaration and settles small freight and insurance differences between it
// and its items.
void LoadAraProperties(const Recordset &pRs, CAraCall &pAra, Tarvel &pAraPresup, qint32 pHwnd)
{
    try {
        // Both readers take the column by name, so the row set must supply every name used below,
        // including Lista, which is the source of CArtAcu.
        const auto texto = [&pRs](const char *c) {
            return UtilFnc::LeeCampoTexto(pRs.value(QString::fromLatin1(c)));
        };
        const auto monto = [&pRs](const char *c) {
            return Value(UtilFnc::LeeCampoDecimal(pRs.value(QString::fromLatin1(c))));
        };
        // The subregime is taken from the open declaration, not from the item's row.
        pAra.Ista = Constantes::gIstaActual;
        pAra.Iespnce = texto("iespnce");
        pAra.Iespnalgat = texto("iespnalgat");
        pAra.CArtAcu = texto("Lista");
        pAra.Cartpayori = texto("cartpayori");
        pAra.Cartuso = texto("cartuso");
        pAra.Cartpayprc = texto("cartpayprc");
        pAra.Qartuntdcl = monto("qartuntdcl");
        pAra.Cartuntdcl = texto("cartuntdcl");
        pAra.Qartkgrnet = monto("qartkgrnet");
        pAra.Martcoefic = monto("martcoefic");
        pAra.Qartunde = monto("qartde");
        pAra.QartuntEst = monto("qartuntest");
        pAra.Nartprdfin = texto("nartprdfin");
        pAra.Carttyp = texto("carttyp");
        pAra.Martinstmp = monto("martinstmp");
        pAra.Martinscon = monto("martinscon");
        pAra.CartcodEan = texto("CARTCODEAN");
        pAra.MARTFOB = monto("MARTFOB");
        pAra.MARTAJUINC = monto("MARTAJUINC");
        pAra.MArtAjuDed = monto("MARTAJUDED");
        pAra.MARTFLE = monto("MARTFLE");
        pAra.MARTASS = monto("MARTASS");
        pAra.Nart = texto("nart");
        pAra.nartext = texto("nartext");
        pAra.CartPagReg = texto("cartpagreg");
        pAra.CartCalDst = texto("cartcaldst");
        // The object keeps the address of the caller's control and does not own it here, so the
        // control must live as long as the object uses it.
        pAra.AraObj = &pAraPresup;
        pAra.hWnd = pHwnd;
    } catch (...) {
        rethrowWithSource(QStringLiteral("BatchFnc.LoadAraProperties"));
    }
}

namespace {

// Gives the number in brackets and then the description, the same shape as the "[0] " texts the
// save uses for steps that report no number of their own.
QString textoError(const std::exception &e)
{
    return QStringLiteral("[%1] %2").arg(ErrorTexto::numero(e)).arg(ErrorTexto::descripcion(e));
}

} // namespace

// The row is opened first and kept in fila while the dependent tables are written; its own changes
// are stored last. Some steps take the declaration and item from gIddtActual and pNart, others
// from pAra.Iddt and pAra.Nart, so both pairs must name the same item or the results would be
// split between two.
bool GuardaItemPresupuestado(CAraCall &pAra, const QString &pNart, QString &pErrText)
{
    const QString iddt = Constantes::gIddtActual;
    const QString tablas = StringTable::text(598);
    try {
        // The position's suffixes come from the central system: asked before anything is
        // written, so that no exchange waits inside the transaction.
        Recordset fila;
        if (!ValidacionDb::AbreItem(iddt, pNart, fila)) {
            pErrText = QStringLiteral("Error en la tabla ART");
            return false;
        }
        if (pAra.PosTieneSuf) {
            QString sinTexto;
            if (!ItemDb::ActualizaSUFVAL(
                    UtilFnc::LeeCampoTexto(fila.value(QStringLiteral("IESPNCE"))), sinTexto)) {
                pErrText = tablas + QStringLiteral(" - SUFVAL");
                return false;
            }
        }

        CDataBase &db = Inicio::baseDeDatos();
        Transaction tx(db);
        // The earlier results go inside the same transaction as the new ones, so a later failure
        // brings them back.
        ValidacionDb::sp_BorraBatch(iddt, pNart);
        CopiaResultadosART(pAra, fila);
        // IBNF and ICPL mark whether the item has rows of that kind: the declaration's number when
        // the object holds at least one, Null when it holds none.
        fila.setValue(QStringLiteral("IBNF"),
                      pAra.Beneficios()->Cantidad() > 0 ? Value(iddt) : Value::null());
        if (!pAra.ActualizaBNF() || !pAra.ActualizaLQA())
            return false;
        fila.setValue(QStringLiteral("ICPL"),
                      pAra.InfoCpl()->Cantidad() > 0 ? Value(iddt) : Value::null());
        if (!pAra.ActualizaInfCpl())
            return false;
        if (!Actualiza_DSC(pAra)) {
            pErrText = tablas + QStringLiteral(" - DSC");
            return false;
        }
        // Suffix values are written just for a position that has suffixes, the same condition
        // under which they were asked for above.
        if (pAra.PosTieneSuf && !Actualiza_SVL(pAra.Iddt, pAra.Nart)) {
            pErrText = tablas + QStringLiteral(" - SVL");
            return false;
        }
        if (!pAra.MarcaDesp().ActualizaMarcas(pAra.Iddt, pAra.Nart) ||
            !pAra.MarcaDesp().ActualizaReglas(pAra.Iddt, pAra.Nart) ||
            !pAra.MsgsDeclarante().ActualizaMsgs(pAra.Iddt, pAra.Nart) ||
            !pAra.ActualizarModelos()) {
            pErrText = QStringLiteral("[0] ");
            return false;
        }
        // Answers true or raises: its failure reaches the handler below with its number.
        QString crc;
        ActualizaInfCatalogada(pAra.Iddt, pAra.Nart, crc);
        fila.setValue(QStringLiteral("CARTCATAL"),
                      pAra.CArtCatal ? Constantes::gSi : Constantes::gNo);
        // The check value is stored only for a catalogued item; otherwise the column is cleared,
        // so no value of an earlier run remains.
        fila.setValue(QStringLiteral("CARTCRC"), pAra.CArtCatal ? Value(crc) : Value::null());
        if (!Actualiza_DCP(pAra)) {
            pErrText = QStringLiteral("[0] ");
            return false;
        }
        // The row is written after every dependent table has succeeded, and the commit comes last.
        // A return before this point leaves the transaction uncommitted.
        fila.update();
        fila.updateBatch();
        tx.commit();
        return true;
    } catch (const std::exception &e) {
        // Nothing of this item's results stays: the transaction is undone.
        pErrText = textoError(e);
        return false;
    }
}

// The send comes first and outside the transaction opened below, so no store is held open while
// the central system answers. The result is that of the send alone. Nothing is caught here: an
// error raised by the send leaves the item's mark as it was.
bool EnviaItemServidor(const QString &pNart, const QString &pIdRed, QString &pErrText,
                       bool pBorraLiquidacion)
{
    KillPoint::reached("validation.before-send");
    pErrText = QStringLiteral("0");
    const bool ok = ZelOfic::EnviaOficializacion(Constantes::gIddtActual, pNart, ZelOfic::OficItem,
                                                 pIdRed, pErrText, false, true);
    KillPoint::reached("validation.after-send");
    {
        // A settlement made before this item changed must not outlive its mark, nor go while
        // nothing was sent.
        Transaction marca(Inicio::baseDeDatos());
        if (pBorraLiquidacion) {
            ItemDb::BorraDatosLiq(Constantes::gIddtActual);
            KillPoint::reached("validation.settlement-deleted");
        }
        BCompartido::ActualizaEstadoItem(Constantes::gIddtActual, pNart, ok);
        marca.commit();
    }
    KillPoint::reached("validation.after-mark");
    return ok;
}

QString TextoEnvioFallido(const QString &pErrText, bool pIncierto)
{
    // An uncertain outcome takes precedence over the number. Otherwise pErrText must hold a
    // number, since a text that is not one is read as 0.
    if (!pIncierto)
        return Catalogo::ObtieneMensaje(pErrText.toInt());
    return QStringLiteral("No se sabe si el sistema central recibió el ítem: queda marcado para "
                          "enviar y la próxima validación lo envía otra vez.");
}

bool ValidaTotalesFleteSeguro(const Value &pFob, const Value &pFlete, const Value &pSeguro,
                              const Decimal &pTolerancia)
{
    (void)pFlete;
    (void)pSeguro;
    const QString iddt = Constantes::gIddtActual;
    const ValidacionDb::Sumas sumas = ValidacionDb::SumasItems(iddt);
    // The FOB sums must match to the last decimal; the tolerance applies to freight and insurance
    // alone.
    if (sumas.fob != UtilFnc::LeeCampoDecimal(pFob))
        return false;
    Decimal flete, seguro;
    if (!ValidacionDb::FleteSeguroDeclaracion(iddt, flete, seguro))
        return false;
    // The remainders keep their sign: 100.00 declared against items adding up to 99.97 gives 0.03,
    // and items adding up to 100.02 give -0.02.
    const Decimal restoFlete = flete - sumas.flete;
    const Decimal restoSeguro = seguro - sumas.seguro;
    // An excess of the items is as much a difference as a shortfall.
    const auto grande = [&pTolerancia](const Decimal &d) {
        // A remainder equal to the tolerance passes: with 0.05, both 0.05 and -0.05 are accepted
        // and -0.06 is not.
        return (d < Decimal() ? -d : d) > pTolerancia;
    };
    if (grande(restoFlete) || grande(restoSeguro))
        return false;
    return ValidacionDb::SumaRestosPrimerItem(iddt, restoFlete, restoSeguro);
}

} // namespace BatchFnc
