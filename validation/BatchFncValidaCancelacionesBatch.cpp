// The cancellation rules over an item's stored lines in the total validation run: no form, no
// box; the failing rule's message comes back for the run's log.
#include "BatchFncValidaCancelaciones.h"

#include "BCompartido.h"
#include "BCompartidoLog.h"
#include "BatchFncCancelacion.h"
#include "BatchFncSubregimen.h"
#include "CCtc.h"
#include "CDataBase.h"
#include "CItos.h"
#include "CancelacionRespuesta.h"
#include "CatalogoMensajes.h"
#include "CatalogoSubregimen.h"
#include "DrawBack.h"
#include "DrawBackGraba.h"
#include "Globals.h"
#include "ItemDb.h"
#include "Screen.h"
#include "UtilFnc.h"
#include "ValidaCancelacionesDb.h"
#include "ZelError.h"

namespace {
// Named apart: unity builds put this file beside the item form's rules.
namespace lote {

using ValidaCancelacionesDb::LineaDcn;

// The check in corre uses a strict less-than, so a difference of exactly 0.01 still passes and
// 0.02 does not.
const Decimal ToleranciaSaldo = *Decimal::parseDot(QStringLiteral("0.01"));

// A stored item or sub-item number as a whole number; not one raises the conversion error.
qint16 entero(const QString &texto)
{
    // A blank number counts as 0, so a line without a sub-item does not raise the error.
    if (texto.trimmed().isEmpty())
        return 0;
    bool ok = false;
    // The 16-bit range applies as well: "40000" raises the error just as "12A" does. Nothing in
    // this class catches it, so it leaves through ValidaCancelacionesBatch to the caller.
    const qint16 n = texto.trimmed().toShort(&ok);
    if (!ok)
        throw ZelError(13, QStringLiteral("Type mismatch"));
    return n;
}

QString campo(const RespuestaCancelacion &r, const char *nombre)
{
    return r.campo(QString::fromLatin1(nombre));
}

// Unlike entero, a blank or unreadable amount in the reply becomes 0 and raises nothing. The
// decimal separator is the point.
Decimal monto(const RespuestaCancelacion &r, const char *nombre)
{
    return Decimal::parseDot(campo(r, nombre).trimmed()).value_or(Decimal());
}

Decimal absoluto(const Decimal &d)
{
    return d.sign() < 0 ? -d : d;
}

// One run over one item. corre takes the stored lines through linea, which adds to the totals
// below and collects the drawback request; drawBack then sends that request, and the totals are
// compared last. The totals are not reset, so an object serves for one corre. The certificate and
// the message are the caller's own objects, held by reference.
class ChequeoBatch
{
public:
    ChequeoBatch(const QString &nart, const QString &subregimen, const Decimal &cantidad,
                 const QString &posicion, const QString &unidad, const QString &cstaDbk,
                 const QString &tipoItem, CCtc &ctc, QString &msg)
        : m_nart(nart), m_propio(subregimen), m_cantidad(cantidad), m_posicion(posicion),
          m_unidad(unidad), m_cstaDbk(cstaDbk), m_tipoItem(tipoItem), m_ctc(ctc), m_msg(msg),
          m_db(Inicio::baseDeDatos()), m_iddt(Constantes::gIddtActual),
          m_operacion(m_db.OperDate())
    {
    }

    bool corre();

private:
    // Returns False in every case, so a rule can set its message and leave in one statement.
    bool falla(const QString &texto)
    {
        m_msg = texto;
        return false;
    }
    bool exigeCancelaciones();
    bool linea(const LineaDcn &l);
    bool drawBack();
    bool reescribeDrawBack(const RespuestaCancelacion &r);

    const QString m_nart;
    const QString m_propio;
    const Decimal m_cantidad;
    const QString m_posicion;
    const QString m_unidad;
    const QString m_cstaDbk;
    const QString m_tipoItem;
    CCtc &m_ctc;
    QString &m_msg;
    // Must stay declared before m_operacion: members are initialised in declaration order, and the
    // operation date is read through this reference.
    CDataBase &m_db;
    const QString m_iddt;
    const QString m_operacion;

    // Set by corre before the first line, because linea needs it to decide whether a line counts
    // as an agency one.
    bool m_salida = false;
    Decimal m_suspensivo;
    // Kept apart from the sum, since a sum of 0 does not tell whether there was a suspensive line.
    bool m_conSuspensivo = false;
    CItos m_itos;
    QList<DrawBack::LineaDbk> m_solicitudDbk;
    QList<RespuestaCancelacion> m_respuestaDbk;
    bool m_conDbk = false;
};

bool ChequeoBatch::corre()
{
    QString idal;
    // An item that is neither suspensive nor under a cancellable idal passes before its lines are
    // read. Only the yes or no of the idal lookup matters here; the text it fills in is not used.
    if (!Catalogo::EsDestSuspensiva(m_operacion, m_propio, true) &&
        !ItemDb::ObtieneIdalCancelable(idal))
        return true;
    if (!BatchFnc::ItemCancela(m_tipoItem, m_propio))
        return true;
    m_salida = TipoDest::EsSubregimenSalida(m_propio, m_operacion);

    const QList<LineaDcn> lineas = ValidaCancelacionesDb::LeeLineas(m_iddt, m_nart);
    if (lineas.isEmpty() && !exigeCancelaciones())
        return falla(Catalogo::ObtieneMensaje(6005));

    const bool sinCtc = m_ctc.ICTC.isEmpty();
    if (sinCtc && Catalogo::RequiereCtc(m_operacion, m_propio) &&
        Catalogo::ComparaCstaQItemC(m_operacion, m_propio, 2))
        return falla(Catalogo::ObtieneMensaje(157));
    // Only the first 10 characters of the position are compared, so "8471.30.12.100" matches a
    // certificate for "8471.30.12". The unit must match whole.
    if (!sinCtc && (m_ctc.PosNCM != m_posicion.left(10) || m_ctc.UniMed != m_unidad))
        return falla(Catalogo::ObtieneMensaje(158));

    DrawBack::CreaRsDbk(m_solicitudDbk, m_respuestaDbk);
    const QString estado = m_db.PtrCNat(QStringLiteral("TIPECA"), 1);
    for (const LineaDcn &l : lineas) {
        // Preset for each line and replaced further on, so the message may hold "-1" or "0"
        // without any refusal. It has meaning only when the result is False.
        m_msg = QStringLiteral("-1");
        if (!linea(l))
            return false;
        // A drawback line is stamped at this point too, before sd_dbk has been asked about it.
        ValidaCancelacionesDb::Sella(m_iddt, m_nart, l, estado, m_operacion);
    }

    // Waits until the loop has ended, so that the single request carries all the drawback lines.
    if (m_conDbk && !drawBack())
        return false;

    // With an item quantity of 100, lines of 60 and 39.99 differ by 0.01 and pass; 60 and 39.98
    // differ by 0.02 and give 6006. Under a cancellable idal the comparison is made even without
    // suspensive lines, against a sum of 0.
    if (((m_conSuspensivo && !m_conDbk && sinCtc) || ItemDb::ObtieneIdalCancelable(idal)) &&
        ToleranciaSaldo < absoluto(m_cantidad - m_suspensivo))
        return falla(Catalogo::ObtieneMensaje(6006));

    if (m_salida && !m_itos.VerifCantidad(m_cantidad))
        return falla(QStringLiteral("Las cantidades declaradas no coinciden con las "
                                    "declaraciones de terceros organismos"));
    return true;
}

// An item without stored lines need not cancel when it is no suspensive one, a drawback one,
// an exempt one carrying NOCANCDIT, or one free of the control (SINCTRL).
bool ChequeoBatch::exigeCancelaciones()
{
    // True means the item may stand without lines; corre refuses with 6005 on False.
    if (m_cstaDbk == u"S" || !Catalogo::EsDestSuspensiva(m_operacion, m_propio, false))
        return true;
    if (ItemDb::ExistePTR(QStringLiteral("STAEXC"), m_propio, QString()) &&
        ValidaCancelacionesDb::TieneNoCancDit(m_iddt, m_nart))
        return true;
    return ItemDb::ExistePTR(QStringLiteral("SINCTRL"), m_propio, QString());
}

bool ChequeoBatch::linea(const LineaDcn &l)
{
    // Characters 6 to 9 of the identifier are the cancelled subregime: "24001IT04000123X" gives
    // "IT04".
    const QString cancelado = l.IDCNAPU.mid(5, 4);
    QString sinOrganismo;
    const bool agencia =
        TipoDest::ObtieneOrganismo(cancelado, m_operacion, sinOrganismo) && m_salida;
    // A line counts in one total at most: an agency line goes to its agency's quantities and stays
    // out of the suspensive sum.
    if (agencia) {
        m_itos.Update(BatchFnc::getOrganismo(cancelado, m_operacion), l.QDCNAPU);
    } else if (TipoDest::ComparaSuspension(cancelado, m_operacion)) {
        m_suspensivo += l.QDCNAPU;
        m_conSuspensivo = true;
    }
    const qint16 tipo = BCompartido::ValidaDestinacionCancelada(Constantes::gAduana, l.IDCNAPU);

    if (agencia) {
        qint32 numero = -1;
        if (!BatchFnc::ValidaSCT_Srv(m_propio, cancelado, numero))
            return falla(numero == 16 ? Catalogo::ObtieneMensaje(16, QStringLiteral("sd_cansal"))
                                      : m_propio + QStringLiteral(" No está habilitado a cancelar ") +
                                            cancelado);
    }

    // An empty answer means the factor is accepted. Otherwise it is the refusal text, whose line
    // breaks are removed to keep the message on one line.
    const QString factor = UtilFnc::ValidaFactorPonderacion(l.CDCNRESOL, true);
    if (!factor.isEmpty())
        return falla(QString(factor).remove(QStringLiteral("\r\n")));

    QString sinMensaje = QStringLiteral("0");
    if (DrawBack::EsCancelDbk(m_cstaDbk, l.IDCNAPU, tipo, sinMensaje)) {
        m_conDbk = true;
        // The line is only queued here; drawBack has it checked with the others, so the
        // single-line query below is skipped for it.
        DrawBack::AgregaRegDbk(l.IDCNAPU, l.NDCNARTAPU, l.NDCNSBTAPU, l.QDCNAPU, l.CDCNEXPAPU,
                               entero(l.NDCNORDEN), l.CDCNRESOL, l.QDCNAPU, m_solicitudDbk);
        return true;
    }
    m_msg = QStringLiteral("0");
    // Agency lines were already checked above, and with a certificate no line is queried one by
    // one.
    if (agencia || !m_ctc.ICTC.isEmpty())
        return true;
    QString vencimiento;
    Decimal saldo;
    QString indicador;
    QString posicionApu;
    // Passing the numbers through entero normalises them: "0012" is sent as "12" and a blank one
    // as "0". The date, balance, indicator and position that come back are dropped; the result and
    // the message are what count.
    return BatchFnc::ValidaCancelacion_Srv(
        l.IDCNAPU, QString::number(entero(l.NDCNARTAPU)), QString::number(entero(l.NDCNSBTAPU)),
        vencimiento, saldo, l.QDCNAPU, m_posicion, indicador, posicionApu, m_msg, tipo);
}

// The item's drawback lines in one request; each refused reply line logged, each accepted one's
// drawback rows written anew; then the lines' quantities against the certificate's inputs.
bool ChequeoBatch::drawBack()
{
    m_msg = QStringLiteral("0");
    if (!DrawBack::SrvSdDbk(ItemDb::ObtieneCuitImpExp(m_iddt), m_posicion, m_unidad, m_cantidad,
                            m_db.PtrCNat(QStringLiteral("PROCDDT"), 1), m_solicitudDbk,
                            m_respuestaDbk, m_msg))
        return false;
    bool rechazos = false;
    // A refusal does not stop the loop, so each refused line reaches the log and accepted lines
    // are still rewritten, although the item then fails. A failed rewrite does stop it.
    for (const RespuestaCancelacion &r : m_respuestaDbk) {
        if (!r.aceptada()) {
            rechazos = true;
            BCompartido::GrabaErrorLog(m_nart,
                                       QStringLiteral("Draw Back - IddtApu: ") + campo(r, "C1") +
                                           QStringLiteral(" - NartApu: ") + campo(r, "C2") +
                                           QStringLiteral(" - IsbtApu: ") + campo(r, "C3"),
                                       QString(), campo(r, "OK"));
            continue;
        }
        if (!reescribeDrawBack(r))
            return false;
    }
    if (rechazos)
        return falla(QStringLiteral("Errores en Cancelaciones"));

    QString orden;
    QString expte;
    QString motivo;
    // The reason given by the check takes precedence; message 1067 stands in when it gives none.
    if (!BatchFnc::ValidaCantidadesDCN(m_nart, m_cantidad, orden, expte, motivo))
        return falla((motivo.isEmpty() ? Catalogo::ObtieneMensaje(1067) : motivo) +
                     QStringLiteral(" - Orden: ") + orden + QStringLiteral(" - Expediente: ") +
                     expte);
    return true;
}

// The accepted line's DBK and TDB rows, removed and written again as one unit: a failure
// leaves the rows it had.
bool ChequeoBatch::reescribeDrawBack(const RespuestaCancelacion &r)
{
    LineaDcn l;
    // The reply line is tied back to its stored line by identifier, item and sub-item. One without
    // an identifier, or without a stored match, is refused before any row is touched.
    if (campo(r, "IDDAPU").isEmpty() ||
        !ValidaCancelacionesDb::LeeLinea(m_iddt, m_nart, campo(r, "IDDAPU"), campo(r, "NARTAPU"),
                                         campo(r, "ISBTAPU"), l))
        return falla(QStringLiteral("Errores en Draw Back - DCN"));
    const qint16 nartApu = entero(l.NDCNARTAPU);
    const qint16 isbtApu = entero(l.NDCNSBTAPU);
    // Opened per reply line, after the number conversions that may throw. Rows committed for
    // earlier reply lines stay when a later one fails.
    Transaction t(m_db);
    if (!ValidaCancelacionesDb::BorraDrawBack(m_iddt, m_nart, l.IDCNAPU, nartApu, isbtApu)) {
        Screen::setMousePointer(Screen::MousePointer::Default);
        return false;
    }
    if (!DrawBack::GrabaDBK(m_iddt, m_nart, l.IDCNAPU, nartApu, isbtApu, l.IDCNESPNCE,
                            campo(r, "C3"), monto(r, "Q630"), campo(r, "TAX632"), monto(r, "Q632"),
                            m_msg))
        return falla(QStringLiteral("Errores en Draw Back - DBK"));
    if (!DrawBack::GrabaTDB(m_iddt, m_nart, l.IDCNAPU, campo(r, "C1"), nartApu, isbtApu,
                            campo(r, "C2"), l.QDCNAPU, monto(r, "Q630"), monto(r, "Q630"),
                            m_unidad, m_cantidad, m_posicion, false))
        return falla(QStringLiteral("Errores en Draw Back - TDB"));
    t.commit();
    return true;
}

} // namespace lote
} // namespace

namespace BatchFnc {

bool ValidaCancelacionesBatch(const QString &pNart, const QString &pSubregimen,
                              const Decimal &pCantidad, const QString &pPosicion,
                              const QString &pUnidad, const QString &pCStaDbk,
                              const QString &pTipoItem, CCtc &pCtc, QString &pMsg)
{
    // The checker is a temporary, so each call starts with empty totals and an empty drawback
    // request.
    return lote::ChequeoBatch(pNart, pSubregimen, pCantidad, pPosicion, pUnidad, pCStaDbk, pTipoItem,
                        pCtc, pMsg)
        .corre();
}

} // namespace BatchFnc
