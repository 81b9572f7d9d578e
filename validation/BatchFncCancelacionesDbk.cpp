// The drawback lines of an item form's cancellation list: the central system's reply written
// into them, and their quantities against what the item's declared quantity needs.
#include "BatchFncCancelacionesDbk.h"

#include "CCtc.h"
#include "CancelacionRespuesta.h"
#include "CancelacionesDb.h"
#include "CatalogoIdentificadores.h"
#include "Entrel.h"
#include "FItemFilas.h"
#include "Globals.h"
#include "Recordset.h"
#include "UtilFnc.h"
#include "ZelError.h"

#include <QTreeWidget>

#include <algorithm>

namespace {

// The column is shared by marking and clearing a refusal, so both must use this constant.
constexpr int ColMensajeDbk = 16;

QTreeWidget &listaCancelaciones(QWidget &form)
{
    // The list is looked up by object name on every call, so the form must own a lstCancel;
    // callers use the reference without a further test.
    auto *lista = form.findChild<QTreeWidget *>(QStringLiteral("lstCancel"));
    Q_ASSERT(lista);
    return *lista;
}

// The numeric value of a text of digits, as text: "0012" is "12"; not a number is "0".
QString numeroComoTexto(const QString &texto)
{
    bool ok = false;
    const qlonglong n = texto.trimmed().toLongLong(&ok);
    return QString::number(ok ? n : 0);
}

QString montoDbk(const QString &texto)
{
    // The reply writes amounts with a decimal point. A text that cannot be parsed goes into the
    // list unchanged, so nothing received is lost.
    const std::optional<Decimal> n = Decimal::parseDot(texto.trimmed());
    return n ? n->format(2) : texto;
}

// A list column as a number; not a number raises the conversion error.
Decimal numeroEstricto(const QString &texto)
{
    // Reads the number in the regional notation of the list, unlike montoDbk, which reads the
    // reply's.
    const std::optional<Decimal> n = UtilFnc::leeNumeroRegional(texto);
    if (!n)
        throw ZelError(13, QStringLiteral("Type mismatch"));
    return *n;
}

// An accepted agency or certificate line: its position, no drawback mark, the certificate's
// input line (empty for an agency), no tool tip and the yes tag; its reason and bold type of an
// earlier refusal stay.
void aceptaLinea(QTreeWidgetItem *fila, const QString &posicion, const QString &insumo)
{
    fila->setText(3, posicion);
    // The no mark in column 10 also keeps the row out of ValInsumoProducto, which adds up only
    // rows marked yes.
    fila->setText(10, Constantes::gNo);
    fila->setText(20, insumo);
    for (int c = 0; c < fila->columnCount(); ++c)
        fila->setToolTip(c, QString());
    FItemFilas::ponEtiqueta(fila, Constantes::gSi);
}

// The finding of a reply line that names no line of the list.
QString sinFila(const QString &declaracion, const QString &item, const QString &subitem)
{
    return QStringLiteral("La respuesta nombra la línea %1 Item:%2 Subitem:%3, que no está en "
                          "la lista")
        .arg(declaracion, item, subitem);
}

// The list row of a reply line that accepted its line; nullptr, with pRechazada set, when the
// line has no row (a finding in pSinFila) or was refused (its row marked).
QTreeWidgetItem *filaAceptada(QWidget &form, const QString &iddApu, const QString &nartApu,
                              const QString &isbtApu, const QString &ok, QStringList &pSinFila,
                              bool &pRechazada)
{
    // pRechazada is only ever set here, never reset, so one flag can gather the outcome of a whole
    // reply.
    QTreeWidget &lista = listaCancelaciones(form);
    const qint32 indice = BatchFnc::BuscaCancelacion(iddApu, nartApu, isbtApu, form);
    // The search answers row count + 1 for no match: with 3 rows, 4 means that the line is not in
    // the list.
    if (indice > lista.topLevelItemCount()) {
        pSinFila.append(sinFila(iddApu, nartApu, isbtApu));
        pRechazada = true;
        return nullptr;
    }
    // The search counts from 1, the tree widget from 0.
    QTreeWidgetItem *fila = lista.topLevelItem(indice - 1);
    // Any text other than "OK" is itself the reason for the refusal and goes into the row as it
    // came.
    if (ok != u"OK") {
        BatchFnc::MarcaErrorCancelacion(fila, ok);
        pRechazada = true;
        return nullptr;
    }
    return fila;
}

} // namespace

namespace BatchFnc {

// Only the row's side is converted to a number. The arguments must arrive without leading zeros:
// "12" finds a row holding "0012", but "0012" finds none. An empty column reads as "0".
qint32 BuscaCancelacion(const QString &pIddApu, const QString &pNartApu, const QString &pIsbtApu,
                        QWidget &pForm)
{
    const QTreeWidget &lista = listaCancelaciones(pForm);
    const int filas = lista.topLevelItemCount();
    for (int i = 0; i < filas; ++i) {
        const QTreeWidgetItem *fila = lista.topLevelItem(i);
        if (fila->text(0) == pIddApu && pNartApu == numeroComoTexto(fila->text(1)) &&
            pIsbtApu == numeroComoTexto(fila->text(2)))
            return i + 1;
    }
    return filas + 1;
}

void MarcaErrorCancelacion(QTreeWidgetItem *pFila, const QString &pTexto)
{
    FItemFilas::marcaRechazo(pFila, ColMensajeDbk, pTexto);
}

bool ActualizaCancelacionesDbk(const QList<RespuestaCancelacion> &pRespuesta, QWidget &pForm,
                               QStringList &pSinFila)
{
    // A refused or unmatched line does not end the loop, so every reply line gets its result into
    // the list in one pass.
    bool rechazada = false;
    for (const RespuestaCancelacion &r : pRespuesta) {
        // The line the reply row answers; the reply's own C1 to C3 where it names none.
        const bool deSolicitud = !r.campo(QStringLiteral("IDDAPU")).isEmpty();
        // The request's item and sub-item are converted first, because the search compares them as
        // unpadded numbers.
        QTreeWidgetItem *fila =
            deSolicitud
                ? filaAceptada(pForm, r.campo(QStringLiteral("IDDAPU")),
                               numeroComoTexto(r.campo(QStringLiteral("NARTAPU"))),
                               numeroComoTexto(r.campo(QStringLiteral("ISBTAPU"))),
                               r.campo(QStringLiteral("OK")), pSinFila, rechazada)
                : filaAceptada(pForm, r.campo(QStringLiteral("C1")), r.campo(QStringLiteral("C2")),
                               r.campo(QStringLiteral("C3")), r.campo(QStringLiteral("OK")),
                               pSinFila, rechazada);
        if (!fila)
            continue;
        fila->setText(8, r.campo(QStringLiteral("NCMS")));
        // The yes mark selects the row for ValInsumoProducto, which later reads QETI and QIIM back
        // from columns 18 and 19.
        fila->setText(10, Constantes::gSi);
        fila->setText(11, r.campo(QStringLiteral("C1")));
        fila->setText(12, r.campo(QStringLiteral("C3")));
        fila->setText(13, montoDbk(r.campo(QStringLiteral("Q630"))));
        fila->setText(14, r.campo(QStringLiteral("TAX632")));
        fila->setText(15, montoDbk(r.campo(QStringLiteral("Q632"))));
        fila->setText(18, montoDbk(r.campo(QStringLiteral("QETI"))));
        fila->setText(19, montoDbk(r.campo(QStringLiteral("QIIM"))));
        // Unlike aceptaLinea, this path also clears the refusal left in the row by an earlier
        // reply.
        FItemFilas::limpiaRechazo(fila, ColMensajeDbk);
        FItemFilas::ponEtiqueta(fila, Constantes::gSi);
    }
    return rechazada;
}

bool ActualizaCancelacionesIto(Recordset &pResultado, QWidget &pForm, QStringList &pSinFila)
{
    bool rechazada = false;
    // The set may have been read before, so it is rewound; an empty one is left alone and the loop
    // ends at once.
    if (pResultado.recordCount() > 0)
        pResultado.moveFirst();
    for (; !pResultado.eof(); pResultado.moveNext()) {
        // The lambda holds the set by reference, so it reads whichever row the loop stands on.
        const auto campo = [&pResultado](const char *nombre) {
            return UtilFnc::LeeCampoTexto(pResultado.value(QString::fromLatin1(nombre)));
        };
        QTreeWidgetItem *fila = filaAceptada(pForm, campo("C1"), campo("C2"), campo("C3"),
                                             campo("OK"), pSinFila, rechazada);
        if (!fila)
            continue;
        // The empty input line wipes a certificate order number left in column 20 by an earlier
        // check.
        aceptaLinea(fila, campo("C4"), QString());
    }
    return rechazada;
}

bool ActualizaCancelacionesCtc(const QList<RespuestaCancelacion> &pRespuesta, QWidget &pForm,
                               CCtc &pCtc, QStringList &pSinFila)
{
    bool rechazada = false;
    for (const RespuestaCancelacion &r : pRespuesta) {
        QTreeWidgetItem *fila =
            filaAceptada(pForm, r.campo(QStringLiteral("C1")), r.campo(QStringLiteral("C2")),
                         r.campo(QStringLiteral("C3")), r.campo(QStringLiteral("OK")), pSinFila,
                         rechazada);
        if (!fila)
            continue;
        const QString insumo = r.campo(QStringLiteral("C5"));
        bool entero = false;
        // The conversion comes before the row is touched, so a C5 such as "40000", beyond 16 bits,
        // leaves its own row unchanged. Rows handled earlier keep their new values.
        const qint16 orden = insumo.trimmed().toShort(&entero);
        if (!entero)
            throw ZelError(13, QStringLiteral("Type mismatch"));
        aceptaLinea(fila, r.campo(QStringLiteral("C4")), insumo);
        // The quantity is added, not set, so going through the same reply twice with the same pCtc
        // counts it twice.
        pCtc.Insumos().SumaCantUtil(orden, Catalogo::ConvierteDecimal(fila->text(4)));
    }
    return rechazada;
}

bool ValInsumoProducto(QString &pOrden, QString &pExpte, QString &pMotivo, QWidget &pForm)
{
    return trapped(QStringLiteral("BatchFnc.ValInsumoProducto"), [&] {
        const QTreeWidget &lista = listaCancelaciones(pForm);
        // Grouped here, not in a work table that every workstation of the database shares.
        QList<CancelacionesDb::FilaGrp> grp;
        const int filas = lista.topLevelItemCount();
        for (int i = 0; i < filas; ++i) {
            const QTreeWidgetItem *fila = lista.topLevelItem(i);
            if (fila->text(10) != Constantes::gSi)
                continue;
            // The initialiser is positional: QIIM from column 19 goes in before QETI from column
            // 18, and the allowance depends on not swapping them.
            grp.append({fila->text(6), fila->text(5), numeroEstricto(fila->text(4)),
                        numeroEstricto(fila->text(19)), numeroEstricto(fila->text(18))});
        }
        // The stable sort keeps rows with equal keys in list order, so the row whose QIIM and QETI
        // set a group's allowance is the topmost one in the list.
        std::stable_sort(grp.begin(), grp.end(), [](const auto &a, const auto &b) {
            const int orden = a.orden.compare(b.orden, Qt::CaseInsensitive);
            return orden != 0 ? orden < 0 : a.expte.compare(b.expte, Qt::CaseInsensitive) < 0;
        });
        auto *cantidad = pForm.findChild<Entrel *>(QStringLiteral("AcQartuntdcl"));
        Q_ASSERT(cantidad);
        const Decimal declarada = cantidad->value().toDecimal();
        // The inner loop moves i on. It takes at least the group's first row, so the outer loop
        // always advances.
        for (qsizetype i = 0; i < grp.size();) {
            const CancelacionesDb::FilaGrp &primera = grp[i];
            Decimal suma;
            for (; i < grp.size() && grp[i].expte == primera.expte &&
                   grp[i].orden == primera.orden;
                 ++i)
                suma += grp[i].qdcnapu;
            // Tested before the division below, which needs a QETI other than 0.
            if (primera.qeti.isZero()) {
                pOrden = primera.orden;
                pExpte = primera.expte;
                pMotivo = QStringLiteral("La cantidad QETI del expediente %1 orden %2 es cero: "
                                         "no hay cantidad permitida que controlar")
                              .arg(primera.expte, primera.orden);
                return false;
            }
            // With 100 declared, QIIM 2 and QETI 5 the allowance is 40: lines of 25 and 15 pass,
            // since reaching it exactly is allowed, and 25 and 16 are refused.
            const Decimal permitido = declarada * primera.qiim / primera.qeti;
            if (permitido < suma) {
                pOrden = primera.orden;
                pExpte = primera.expte;
                // An empty reason tells the caller that the group is over its allowance, as
                // opposed to the QETI case.
                pMotivo.clear();
                return false;
            }
        }
        // A list without drawback lines also ends here and passes.
        return true;
    });
}

} // namespace BatchFnc
