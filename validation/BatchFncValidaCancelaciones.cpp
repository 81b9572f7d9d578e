// The cancellation rules of an item: its lines against the reference tables, its certificate and
// the central system, before the item is budgeted or accepted.
#include "BatchFncValidaCancelaciones.h"

#include "BCompartido.h"
#include "BatchFncCancelacion.h"
#include "BatchFncCancelacionesDbk.h"
#include "BatchFncSubregimen.h"
#include "CAraCall.h"
#include "CCtc.h"
#include "CDataBase.h"
#include "CItos.h"
#include "CancelacionRespuesta.h"
#include "CancelacionesDb.h"
#include "CatalogoIdentificadores.h"
#include "CatalogoMensajes.h"
#include "CatalogoSubregimen.h"
#include "Dialogs.h"
#include "DrawBack.h"
#include "Entrel.h"
#include "FItem.h"
#include "FItemFilas.h"
#include "Globals.h"
#include "ItemDb.h"
#include "Recordset.h"
#include "StringTable.h"
#include "TercerorsOrgSrv.h"
#include "UtilFnc.h"
#include "ValidaCancelacionesDb.h"
#include "ZelError.h"

#include <QApplication>
#include <QTreeWidget>

namespace {

// Decides whether the cancellation lines listed in a form may stand for its item.
// ValidaCancelaciones builds a checker for one call, and corre() takes it through the gates, the
// certificate's match, the pass over the lines, the grouped service calls and the closing
// comparisons of quantities. The pass fills the totals, flags and request lists that the later
// steps read, so it must come before them. The first refusal ends the check, and an exception on
// the way becomes a plain False.
const Decimal ToleranciaSaldo = *Decimal::parseDot(QStringLiteral("0.01"));

// A list column read as a number; not a number ends the check quietly.
Decimal cantidadEstricta(const QString &texto)
{
    const std::optional<Decimal> n = UtilFnc::leeNumeroRegional(texto);
    if (!n)
        throw ZelError(13, QStringLiteral("Type mismatch"));
    return *n;
}

// An order number of a list column; a blank column is 0.
qint32 ordenDeColumna(const QString &texto)
{
    if (texto.trimmed().isEmpty())
        return 0;
    // A fraction is cut off, not rounded: an order number read as 3.7 becomes 3.
    return qint32(cantidadEstricta(texto).truncated().toLongLong());
}

Decimal absoluto(const Decimal &d)
{
    return d.sign() < 0 ? -d : d;
}

// Holds references to the form, the certificate and the permit's lines, so it must not outlive the
// call that made it. Its totals start empty and are filled once, which makes an object good for a
// single run.
class ChequeoCancelaciones
{
public:
    // The form must have a tree named lstCancel: m_lista is bound to it here and used throughout.
    ChequeoCancelaciones(QWidget &form, const QString &fecha, const QString &posicion,
                         const QString &unidad, const Decimal &cantidad, bool post,
                         const QString &cstaDbk, CCtc &ctc, const QString &tipoItem,
                         const BatchFnc::CancelacionesDelPermiso &permiso)
        : m_form(form), m_fecha(fecha), m_posicion(posicion), m_unidad(unidad),
          m_cantidad(cantidad), m_post(post), m_cstaDbk(cstaDbk), m_ctc(ctc),
          m_tipoItem(tipoItem), m_permiso(permiso), m_db(Inicio::baseDeDatos()),
          m_propio(Constantes::gIstaActual),
          m_operacion(m_db.OperDate()),
          m_lista(*form.findChild<QTreeWidget *>(QStringLiteral("lstCancel")))
    {
        const QString nombre = form.objectName();
        // This depends on the form's name, while m_post is the caller's flag. The two are tested
        // separately below and need not agree.
        m_formPost = nombre == u"FPostCar" || nombre == u"FPostItem";
        // Null when the form is not an FItem, so each use has to allow for that.
        m_item = qobject_cast<FItem *>(&form);
    }

    bool corre();

private:
    bool noCancDit();
    bool exigeCancelaciones();
    bool lineas();
    bool linea(QTreeWidgetItem *fila);
    bool saldoCuadra();
    void critico(const QString &texto, const QString &titulo)
    {
        Dialogs::message(texto, titulo, Dialogs::Icon::Critical, Dialogs::Buttons::Ok, &m_form);
    }
    void critico(const QString &texto) { critico(texto, m_form.windowTitle()); }

    QWidget &m_form;
    const QString m_fecha;
    const QString m_posicion;
    const QString m_unidad;
    const Decimal m_cantidad;
    const bool m_post;
    const QString m_cstaDbk;
    CCtc &m_ctc;
    const QString m_tipoItem;
    const BatchFnc::CancelacionesDelPermiso &m_permiso;
    // Must stay declared before m_operacion, which is initialised from it.
    CDataBase &m_db;
    const QString m_propio;
    const QString m_operacion;
    QTreeWidget &m_lista;
    bool m_formPost = false;
    FItem *m_item = nullptr;

    bool m_salida = false;
    Decimal m_suspensivo;
    // Tells a suspensive total of zero from having no suspensive line at all.
    bool m_conSuspensivo = false;
    // Quantities of the lines that name the item's own destination, m_destino, against those of
    // the other lines. Both stay at zero when m_destino is empty.
    Decimal m_propioTotal;
    Decimal m_otrosTotal;
    CItos m_itos;
    QString m_destino;
    QList<DrawBack::LineaDbk> m_solicitudDbk;
    QList<RespuestaCancelacion> m_respuestaDbk;
    bool m_conDbk = false;
    // Unchecked lines of entries with an intervening agency, sent together to sd_canito.
    Recordset m_lineasIto;
    Recordset m_resultadoIto;
    bool m_conIto = false;
    // Set once some line has fed a certificate input; a certificate that none has fed is refused.
    bool m_insumosCtc = false;
};

bool ChequeoCancelaciones::corre()
{
    // The suspension gate.
    QString idal;
    // A subregime that is not suspensive, with no cancellable destination found either, has
    // nothing to control and passes. The value read into idal is not used.
    if (!Catalogo::EsDestSuspensiva(m_fecha, m_propio, true) &&
        !ItemDb::ObtieneIdalCancelable(idal))
        return true;
    // Needed before the lines are read, because it decides whether a line counts as an agency's.
    m_salida = TipoDest::EsSubregimenSalida(m_propio, m_operacion);
    if (!BatchFnc::ItemCancela(m_tipoItem, m_propio))
        return true;
    if (!exigeCancelaciones())
        return false;

    const bool sinCtc = m_ctc.ICTC.isEmpty();
    if (sinCtc && Catalogo::RequiereCtc(m_fecha, m_propio) &&
        Catalogo::ComparaCstaQItemC(m_fecha, m_propio, 2)) {
        // The box is read with the ordinary pointer, whatever the caller's wait.
        QApplication::restoreOverrideCursor();
        Catalogo::MuestraError(157);
        return false;
    }
    // The certificate covers the first ten characters of the position: 1234.56.78.900X is compared
    // as 1234.56.78. The unit must match in full.
    if (!sinCtc && (m_ctc.PosNCM != m_posicion.left(10) || m_ctc.UniMed != m_unidad)) {
        Catalogo::MuestraError(158);
        return false;
    }

    // The request and reply sets are prepared before the pass over the lines, which adds to them.
    DrawBack::CreaRsDbk(m_solicitudDbk, m_respuestaDbk);
    TercerorsOrg::CreaRsCanIto(m_lineasIto, m_resultadoIto);
    if (!lineas())
        return false;

    // The lines gathered under the certificate go in one request, after all of them have passed
    // their own checks.
    if (m_conDbk) {
        QString mensaje;
        if (!DrawBack::SrvSdDbk(ItemDb::ObtieneCuitImpExp(Constantes::gIddtActual), m_posicion,
                                m_unidad, m_cantidad,
                                m_db.PtrCNat(QStringLiteral("PROCDDT"),
                                             m_form.objectName() == u"FPostItem" ? 3 : 1),
                                m_solicitudDbk, m_respuestaDbk, mensaje))
            return false;
        QStringList sinFila;
        // True is the refusal here, unlike the calls around it; sinFila adds its entries below the
        // message.
        if (BatchFnc::ActualizaCancelacionesDbk(m_respuestaDbk, m_form, sinFila)) {
            critico((QStringList{StringTable::text(865)} + sinFila).join(u'\n'));
            return false;
        }
    }

    // The flag is raised only where m_item is set, which is why the pointer is used here without a
    // test.
    if (m_conIto) {
        QString mensaje = QStringLiteral("0");
        if (!TercerorsOrg::CallSrvCanIto(m_item->DatosIto(m_db.PtrCNat(QStringLiteral("PROCDDT"), 1)),
                                         m_lineasIto, m_resultadoIto, mensaje)) {
            critico(mensaje);
            return false;
        }
        QStringList sinFila;
        if (BatchFnc::ActualizaCancelacionesIto(m_resultadoIto, m_form, sinFila)) {
            critico((QStringList{StringTable::text(865)} + sinFila).join(u'\n'));
            return false;
        }
    }

    QString orden;
    QString expte;
    QString motivo;
    // When the rule gives a reason of its own it is shown; an empty one means the general message
    // 1067.
    if (!BatchFnc::ValInsumoProducto(orden, expte, motivo, m_form)) {
        critico((motivo.isEmpty() ? Catalogo::ObtieneMensaje(1067) : motivo) +
                QStringLiteral(" - Orden: ") + orden + QStringLiteral(" - Expediente: ") + expte);
        return false;
    }

    if (!sinCtc) {
        if (!m_insumosCtc) {
            critico(StringTable::text(1102));
            return false;
        }
        // Value 1 has the certificate's inputs verified against the product, value 2 accepts them
        // without that step, and anything else is refused with message 165.
        if (Catalogo::ComparaCstaEcnc(m_fecha, m_propio, 1)) {
            int numero = 0;
            if (!m_ctc.VerifInsProd(numero)) {
                critico(Catalogo::ObtieneMensaje(numero) + QStringLiteral(" - CTC: ") + m_ctc.ICTC);
                return false;
            }
        } else if (!Catalogo::ComparaCstaEcnc(m_fecha, m_propio, 2)) {
            critico(Catalogo::ObtieneMensaje(165) + QStringLiteral(" - CTC: ") + m_ctc.ICTC);
            return false;
        }
    }

    if (!saldoCuadra()) {
        Catalogo::MuestraError(6006);
        return false;
    }

    // Applies to exit subregimes alone, the same condition under which linea() adds agency
    // quantities to m_itos.
    if (m_salida && !m_itos.VerifCantidad(m_cantidad)) {
        critico(QStringLiteral("Las cantidades declaradas no coinciden con las declaraciones "
                               "de terceros organismos"));
        return false;
    }
    return true;
}

// An exempt subregime whose item carries the advantage NOCANCDIT need not cancel.
bool ChequeoCancelaciones::noCancDit()
{
    // The advantage counts only for a subregime listed under STAEXC; for others it is not even
    // looked up.
    if (!ItemDb::ExistePTR(QStringLiteral("STAEXC"), m_propio, QString()))
        return false;
    // In the item form the list on screen decides, so an advantage entered but not yet stored
    // already counts, and one taken off no longer does.
    if (m_form.objectName() == u"FItem" && m_item) {
        QTreeWidget *ventajas = m_item->LVVen;
        for (int i = 0; i < ventajas->topLevelItemCount(); ++i) {
            if (ventajas->topLevelItem(i)->text(0) == u"NOCANCDIT")
                return true;
        }
        return false;
    }
    // The post-shipment forms hold no advantages list: the item's stored advantages decide.
    if (m_formPost)
        return ValidaCancelacionesDb::TieneNoCancDit(m_permiso.iddt, m_permiso.nart);
    const CAraCall &ara = *(m_item ? *m_item : FItem::Default()).gAraCall;
    return ValidaCancelacionesDb::TieneNoCancDit(ara.Iddt, ara.Nart);
}

// A suspensive item must list what it cancels, unless its subregime is free of the control.
bool ChequeoCancelaciones::exigeCancelaciones()
{
    const bool nocancdit = noCancDit();
    if (m_lista.topLevelItemCount() > 0 || !Catalogo::EsDestSuspensiva(m_fecha, m_propio, false) ||
        m_cstaDbk == u"S" || nocancdit)
        return true;
    // The SINCTRL exemption does not reach the two post-shipment forms, which still need lines.
    if (ItemDb::ExistePTR(QStringLiteral("SINCTRL"), m_propio, QString()) && !m_formPost)
        return true;
    Catalogo::MuestraError(6005);
    if (auto *campo = m_form.findChild<Entrel *>(QStringLiteral("acIddtApu")))
        campo->SetFocus();
    return false;
}

bool ChequeoCancelaciones::lineas()
{
    // Post-shipment forms leave m_destino empty, so their lines are not split into own and other
    // quantities.
    if (!m_formPost && m_item)
        CancelacionesDb::LeeIdalDeDestinacion(m_item->gAraCall->Iddt, m_destino);
    const int filas = m_lista.topLevelItemCount();
    for (int i = 0; i < filas; ++i) {
        if (!linea(m_lista.topLevelItem(i)))
            return false;
    }
    return true;
}

bool ChequeoCancelaciones::linea(QTreeWidgetItem *fila)
{
    const QString texto = fila->text(0);
    // The cancelled subregime is the four characters after the first five: 24001EC01000123A gives
    // EC01.
    const QString cancelado = texto.mid(5, 4);
    QString sinOrganismo;
    // A line is an agency's only when the item's own subregime is an exit one as well.
    const bool agencia =
        TipoDest::ObtieneOrganismo(cancelado, m_operacion, sinOrganismo) && m_salida;

    // The tallies.
    if (agencia) {
        // The tallies come before any early return, so verified and unverified lines count alike.
        // An agency line is kept out of the suspensive total.
        m_itos.Update(BatchFnc::getOrganismo(cancelado, m_operacion),
                      cantidadEstricta(fila->text(4)));
    } else if (TipoDest::ComparaSuspension(cancelado, m_operacion)) {
        m_suspensivo += cantidadEstricta(fila->text(4));
        m_conSuspensivo = true;
    }
    if (!m_destino.isEmpty()) {
        if (texto == m_destino)
            m_propioTotal += cantidadEstricta(fila->text(4));
        else
            m_otrosTotal += cantidadEstricta(fila->text(4));
    }

    if (!m_post) {
        const QString error = UtilFnc::ValidaFactorPonderacion(fila->text(7), true);
        if (!error.isEmpty()) {
            critico(error, QStringLiteral("Error"));
            return false;
        }
    }

    const QString titulo = m_form.windowTitle() + QStringLiteral(" - ") + texto;
    if (agencia) {
        // Starts at -1, which ValidaSCT_Srv leaves alone when the service answers with a refusal.
        // A 16 means that no answer came and gets its own message, so it is not shown as a lack of
        // permission.
        qint32 numero = -1;
        if (!BatchFnc::ValidaSCT_Srv(m_propio, cancelado, numero)) {
            if (numero == 16)
                Catalogo::MuestraError(16, QStringLiteral(" [sd_cansal]"));
            else
                critico(m_propio + QStringLiteral(" No está habilitado a cancelar ") + cancelado,
                        titulo);
            return false;
        }
    }

    const bool verificada = FItemFilas::etiqueta(fila) == Constantes::gSi;
    const bool dbk = fila->text(10) == Constantes::gSi;
    if (!verificada) {
        const Decimal cantidad = Catalogo::ConvierteDecimal(fila->text(4));
        const qint16 tipo = BCompartido::ValidaDestinacionCancelada(Constantes::gAduana, texto);
        // A line marked in column 10 needs no balance check; it has been tallied and its subregime
        // checked by now.
        if (dbk)
            return true;
        if (agencia) {
            // The item form sends them after the lines; other forms leave them as they are.
            if (m_item) {
                TercerorsOrg::AgregaLineaApu(texto, fila->text(1), fila->text(2),
                                             cantidadEstricta(fila->text(4)),
                                             cantidadEstricta(fila->text(4)), m_lineasIto);
                m_conIto = true;
            }
            return true;
        }
        // With a certificate, the lines of the ordinary forms are not asked one by one: they are
        // collected for the single request that corre() sends after the pass.
        if (!m_ctc.ICTC.isEmpty() && !m_formPost) {
            m_conDbk = true;
            // The last quantity sent is the lesser of the current one and that of column 17: with
            // 10 now and 4 before it is 4, with 3 now it is 3.
            const Decimal anterior = Catalogo::ConvierteDecimal(fila->text(17));
            DrawBack::AgregaRegDbk(texto, fila->text(1), fila->text(2),
                                   cantidadEstricta(fila->text(4)), fila->text(5),
                                   ordenDeColumna(fila->text(6)), fila->text(7),
                                   cantidad <= anterior ? cantidad : anterior, m_solicitudDbk);
            return true;
        }
        // After shipment only the increase over column 17 is asked for: 10 now and 4 before leaves
        // 6. FPostItem passes the whole quantity instead, together with the permit's lines.
        const Decimal aVerificar =
            m_post ? cantidad - Catalogo::ConvierteDecimal(fila->text(17)) : cantidad;
        QString mensaje;
        QString vencimiento;
        Decimal saldo = cantidad;
        QString indicador;
        QString posicionApu;
        const QString item = BatchFnc::ItemSinCeros(fila->text(1));
        const QString subitem = BatchFnc::ItemSinCeros(fila->text(2));
        // The post-shipment item's lines: what the permit itself cancelled on the line is part
        // of the balance they may take, read from the permit's lines, since a line taken off
        // and typed back carries no permit quantity of its own.
        const bool correcto =
            m_form.objectName() == u"FPostItem"
                ? BatchFnc::ValidaCancelacionPost_Srv(texto, item, subitem, vencimiento, saldo,
                                                      cantidad, m_posicion, indicador,
                                                      posicionApu, mensaje, tipo, m_permiso)
                : BatchFnc::ValidaCancelacion_Srv(texto, item, subitem, vencimiento, saldo,
                                                  aVerificar, m_posicion, indicador, posicionApu,
                                                  mensaje, tipo);
        if (!correcto) {
            critico(mensaje + QStringLiteral(" - ") + texto + QStringLiteral(" Item:") + item +
                        QStringLiteral(" Subitem:") + subitem,
                    titulo);
            return false;
        }
        // The mark makes a later run take this line as verified and skip the balance request.
        if (m_post)
            FItemFilas::ponEtiqueta(fila, Constantes::gSi);
        if (m_formPost && !m_ctc.ICTC.isEmpty()) {
            // A post-shipment line feeds the certificate input its column 20 names; an empty
            // column names none.
            m_insumosCtc = true;
            m_ctc.Insumos().SumaCantUtil(ordenDeColumna(fila->text(20)), cantidad);
        }
        return true;
    }

    // A verified line feeds the certificate's inputs.
    if (!m_ctc.ICTC.isEmpty() && !dbk &&
        !TipoDest::ObtieneOrganismo(cancelado, m_operacion, sinOrganismo)) {
        m_insumosCtc = true;
        m_ctc.Insumos().SumaCantUtil(ordenDeColumna(fila->text(20)),
                           Catalogo::ConvierteDecimal(fila->text(4)));
    }
    return true;
}

// The cancelled quantities against the declared one.
bool ChequeoCancelaciones::saldoCuadra()
{
    QString idal;
    const bool hayLineas =
        !m_propioTotal.isZero() || !m_otrosTotal.isZero() || m_conSuspensivo;
    // The balance is compared when lines were tallied and no certificate is involved, or whenever
    // a cancellable destination is found. In other cases it passes.
    if (!((hayLineas && !m_conDbk && m_ctc.ICTC.isEmpty()) || ItemDb::ObtieneIdalCancelable(idal)))
        return true;
    auto *campo = m_form.findChild<Entrel *>(QStringLiteral("AcQartuntdcl"));
    // A form without the quantity field is compared as if it declared zero.
    const Decimal q = campo ? campo->value().toDecimal() : Decimal();
    const Decimal &o = m_propioTotal;
    const Decimal &t = m_otrosTotal;
    const auto difiere = [](const Decimal &a, const Decimal &b) {
        // The tolerance itself is allowed: a difference of 0.01 passes and one of 0.02 does not.
        return ToleranciaSaldo < absoluto(a - b);
    };
    if (ItemDb::ExistePTR(QStringLiteral("CANBI"), m_propio, QStringLiteral("S"))) {
        // The declared quantity must match the own lines, and the other lines must match them too
        // when there are any: 100 declared with 100 own passes with 0 or 100 of others, but not
        // with 99.
        if (TipoDest::EsSuspensionDestActual(m_propio, m_operacion))
            return !(difiere(q, o) || (t.sign() > 0 && difiere(o, t)));
        return !difiere(o, t);
    }
    // Outside CANBI the suspensive total must equal the declared quantity exactly, with no
    // tolerance.
    return q == m_suspensivo;
}

} // namespace

namespace BatchFnc {

// False covers both a rule that refused, usually after its message, and an error that was raised,
// which shows none; the caller cannot tell them apart from the result.
bool ValidaCancelaciones(QWidget &pForm, const QString &pFecha, const QString &pPosicion,
                         const QString &pUnidad, const Decimal &pCantidad, bool pPostembarque,
                         const QString &pCStaDbk, CCtc &pCtc, const QString &pTipoItem,
                         const CancelacionesDelPermiso &pPermiso)
{
    try {
        return ChequeoCancelaciones(pForm, pFecha, pPosicion, pUnidad, pCantidad, pPostembarque,
                                    pCStaDbk, pCtc, pTipoItem, pPermiso)
            .corre();
    } catch (const std::exception &) {
        // A line that cannot be read, or a failing read or service: refused without a message.
        return false;
    }
}

} // namespace BatchFnc
