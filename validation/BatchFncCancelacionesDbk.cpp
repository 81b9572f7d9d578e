// The drawback lines of an item form's cancellation list: the central system's reply written
// into them, and their quantities against what the item's declared quantity needs.
#include "BatchFncCancelacionesDbk.h"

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

constexpr int ColMensajeDbk = 16;

QTreeWidget &listaCancelaciones(QWidget &form)
{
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
    const std::optional<Decimal> n = Decimal::parseDot(texto.trimmed());
    return n ? n->format(2) : texto;
}

// A list column as a number; not a number raises the conversion error.
Decimal numeroEstricto(const QString &texto)
{
    const std::optional<Decimal> n = UtilFnc::leeNumeroRegional(texto);
    if (!n)
        throw ZelError(13, QStringLiteral("Type mismatch"));
    return *n;
}

// The finding of a reply line that names no line of the list.
QString sinFila(const QString &declaracion, const QString &item, const QString &subitem)
{
    return QStringLiteral("La respuesta nombra la línea %1 Item:%2 Subitem:%3, que no está en "
                          "la lista")
        .arg(declaracion, item, subitem);
}

} // namespace

namespace BatchFnc {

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
    QTreeWidget &lista = listaCancelaciones(pForm);
    bool rechazada = false;
    for (const RespuestaCancelacion &r : pRespuesta) {
        // The line the reply row answers; the reply's own C1 to C3 where it names none.
        const bool deSolicitud = !r.campo(QStringLiteral("IDDAPU")).isEmpty();
        const qint32 indice =
            deSolicitud ? BuscaCancelacion(r.campo(QStringLiteral("IDDAPU")),
                                           numeroComoTexto(r.campo(QStringLiteral("NARTAPU"))),
                                           numeroComoTexto(r.campo(QStringLiteral("ISBTAPU"))),
                                           pForm)
                        : BuscaCancelacion(r.campo(QStringLiteral("C1")),
                                           r.campo(QStringLiteral("C2")),
                                           r.campo(QStringLiteral("C3")), pForm);
        if (indice > lista.topLevelItemCount()) {
            pSinFila.append(deSolicitud ? sinFila(r.campo(QStringLiteral("IDDAPU")),
                                                  r.campo(QStringLiteral("NARTAPU")),
                                                  r.campo(QStringLiteral("ISBTAPU")))
                                        : sinFila(r.campo(QStringLiteral("C1")),
                                                  r.campo(QStringLiteral("C2")),
                                                  r.campo(QStringLiteral("C3"))));
            rechazada = true;
            continue;
        }
        QTreeWidgetItem *fila = lista.topLevelItem(indice - 1);
        if (!r.aceptada()) {
            MarcaErrorCancelacion(fila, r.campo(QStringLiteral("OK")));
            rechazada = true;
            continue;
        }
        fila->setText(8, r.campo(QStringLiteral("NCMS")));
        fila->setText(10, Constantes::gSi);
        fila->setText(11, r.campo(QStringLiteral("C1")));
        fila->setText(12, r.campo(QStringLiteral("C3")));
        fila->setText(13, montoDbk(r.campo(QStringLiteral("Q630"))));
        fila->setText(14, r.campo(QStringLiteral("TAX632")));
        fila->setText(15, montoDbk(r.campo(QStringLiteral("Q632"))));
        fila->setText(18, montoDbk(r.campo(QStringLiteral("QETI"))));
        fila->setText(19, montoDbk(r.campo(QStringLiteral("QIIM"))));
        FItemFilas::limpiaRechazo(fila, ColMensajeDbk);
        FItemFilas::ponEtiqueta(fila, Constantes::gSi);
    }
    return rechazada;
}

bool ActualizaCancelacionesIto(Recordset &pResultado, QWidget &pForm, QStringList &pSinFila)
{
    QTreeWidget &lista = listaCancelaciones(pForm);
    bool rechazada = false;
    if (pResultado.recordCount() > 0)
        pResultado.moveFirst();
    for (; !pResultado.eof(); pResultado.moveNext()) {
        const auto campo = [&pResultado](const char *nombre) {
            return UtilFnc::LeeCampoTexto(pResultado.value(QString::fromLatin1(nombre)));
        };
        const qint32 indice = BuscaCancelacion(campo("C1"), campo("C2"), campo("C3"), pForm);
        if (indice > lista.topLevelItemCount()) {
            pSinFila.append(sinFila(campo("C1"), campo("C2"), campo("C3")));
            rechazada = true;
            continue;
        }
        QTreeWidgetItem *fila = lista.topLevelItem(indice - 1);
        if (campo("OK") != u"OK") {
            MarcaErrorCancelacion(fila, campo("OK"));
            rechazada = true;
            continue;
        }
        fila->setText(3, campo("C4"));
        fila->setText(10, Constantes::gNo);
        fila->setText(20, QString());
        for (int c = 0; c < fila->columnCount(); ++c)
            fila->setToolTip(c, QString());
        FItemFilas::ponEtiqueta(fila, Constantes::gSi);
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
            grp.append({fila->text(6), fila->text(5), numeroEstricto(fila->text(4)),
                        numeroEstricto(fila->text(19)), numeroEstricto(fila->text(18))});
        }
        std::stable_sort(grp.begin(), grp.end(), [](const auto &a, const auto &b) {
            const int orden = a.orden.compare(b.orden, Qt::CaseInsensitive);
            return orden != 0 ? orden < 0 : a.expte.compare(b.expte, Qt::CaseInsensitive) < 0;
        });
        auto *cantidad = pForm.findChild<Entrel *>(QStringLiteral("AcQartuntdcl"));
        Q_ASSERT(cantidad);
        const Decimal declarada = cantidad->value().toDecimal();
        for (qsizetype i = 0; i < grp.size();) {
            const CancelacionesDb::FilaGrp &primera = grp[i];
            Decimal suma;
            for (; i < grp.size() && grp[i].expte == primera.expte &&
                   grp[i].orden == primera.orden;
                 ++i)
                suma += grp[i].qdcnapu;
            if (primera.qeti.isZero()) {
                pOrden = primera.orden;
                pExpte = primera.expte;
                pMotivo = QStringLiteral("La cantidad QETI del expediente %1 orden %2 es cero: "
                                         "no hay cantidad permitida que controlar")
                              .arg(primera.expte, primera.orden);
                return false;
            }
            const Decimal permitido = declarada * primera.qiim / primera.qeti;
            if (permitido < suma) {
                pOrden = primera.orden;
                pExpte = primera.expte;
                pMotivo.clear();
                return false;
            }
        }
        return true;
    });
}

} // namespace BatchFnc
