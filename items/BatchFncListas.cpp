/*
 * Answers whether a line is already present in a list by scanning its top-level rows. Each public
 * check hands its own comparison to one shared scan, directly or through an overload, and the
 * lists are only read.
 */
#include "BatchFncListas.h"

#include "FItem.h"

#include <QTreeWidget>

#include <functional>

namespace {

// Stops at the first row the predicate accepts; an empty list gives false.
bool algunaFila(const QTreeWidget *lista, const std::function<bool(const QTreeWidgetItem *)> &es)
{
    for (int i = 0; i < lista->topLevelItemCount(); ++i) {
        if (es(lista->topLevelItem(i)))
            return true;
    }
    return false;
}

} // namespace

namespace BatchFnc {

bool ExisteCancelacion(const FItem &frm, const QString &pIddApu, const QString &pNartApu,
                       const QString &pIsbtApu)
{
    return algunaFila(frm.lstCancel, [&](const QTreeWidgetItem *f) {
        return f->text(0) == pIddApu && f->text(1) == pNartApu && f->text(2) == pIsbtApu;
    });
}

bool ExisteCtcItem(const FItem &frm, const QString &pIctc, qint32 pLinea)
{
    return ExisteCtcItem(frm.lVCtc, pIctc, pLinea);
}

bool ExisteCtcItem(const QTreeWidget *pLista, const QString &pIctc, qint32 pLinea)
{
    // The line is compared as a number, so " 007" matches 7. Text that is not a number reads as 0
    // and would match a pLinea of 0.
    return algunaFila(pLista, [&](const QTreeWidgetItem *f) {
        return f->text(0) == pIctc && f->text(1).trimmed().toInt() == pLinea;
    });
}

bool ExisteInsumoPlaza(const FItem &frm, const QString &pFactura, const QString &pCuit,
                       const QString &pPosicion)
{
    // Two entries that differ only in pCuit count as the same line.
    Q_UNUSED(pCuit);
    return algunaFila(frm.lVInsPlz, [&](const QTreeWidgetItem *f) {
        return f->text(0) == pFactura && f->text(2) == pPosicion;
    });
}

} // namespace BatchFnc
