#pragma once

#include <QString>

class FItem;
class QTreeWidget;

// Whether a line is already in one of the item form's lists.
namespace BatchFnc {

// A row of lstCancel with exactly these texts in its columns 0, 1 and 2.
bool ExisteCancelacion(const FItem &frm, const QString &pIddApu, const QString &pNartApu,
                       const QString &pIsbtApu);
// A row of lVCtc with this certificate whose line, read as an integer, is pLinea.
bool ExisteCtcItem(const FItem &frm, const QString &pIctc, qint32 pLinea);
// The same over any certificate list whose columns 0 and 1 hold certificate and line.
bool ExisteCtcItem(const QTreeWidget *pLista, const QString &pIctc, qint32 pLinea);
// A row of lVInsPlz with this invoice and position; the seller takes no part.
bool ExisteInsumoPlaza(const FItem &frm, const QString &pFactura, const QString &pCuit,
                       const QString &pPosicion);

} // namespace BatchFnc
