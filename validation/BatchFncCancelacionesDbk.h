#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class CCtc;
class QTreeWidgetItem;
class Recordset;
class QWidget;
class RespuestaCancelacion;

// The drawback lines of the cancellation list lstCancel of an item form (the item form or the
// post-shipment one: any form with a list of that name and layout).
namespace BatchFnc {

// Index (from 1) of the first row whose text is pIddApu and whose item and sub-item columns
// read as the numbers pNartApu and pIsbtApu ("0012" is "12"); the row count + 1 when none.
qint32 BuscaCancelacion(const QString &pIddApu, const QString &pNartApu, const QString &pIsbtApu,
                        QWidget &pForm);

// The row bold, the text in column 16 and as its tool tip; the tag stays.
void MarcaErrorCancelacion(QTreeWidgetItem *pFila, const QString &pTexto);

// Writes sd_dbk's reply into the rows it answers: a refused line is marked, an accepted one gets
// the drawback columns, the yes mark and the yes tag. True when some line was refused. A reply
// line without its row is a finding too: its text is added to pSinFila and nothing is written.
bool ActualizaCancelacionesDbk(const QList<RespuestaCancelacion> &pRespuesta, QWidget &pForm,
                               QStringList &pSinFila);

// The same for the check-result record set of sd_canito (read from its first row): an accepted
// row gets its position (C4) in column 3, the no drawback mark, an empty certificate mark, no
// tool tip and the yes tag; its column 16 and bold type stay as they were.
bool ActualizaCancelacionesIto(Recordset &pResultado, QWidget &pForm, QStringList &pSinFila);

// The same for sd_canctc's reply: an accepted row gets its position (C4) in column 3, the no
// drawback mark, the order number of the certificate's input line it uses (C5) in column 20,
// no tool tip and the yes tag, and its quantity (column 4) is added to what that input line of
// pCtc has used (nothing when no line has that order). A C5 that is no 16-bit whole number
// raises the conversion error.
bool ActualizaCancelacionesCtc(const QList<RespuestaCancelacion> &pRespuesta, QWidget &pForm,
                               CCtc &pCtc, QStringList &pSinFila);

// The drawback lines grouped by file and order number: each group's cancelled
// quantity may not exceed the declared quantity (AcQartuntdcl) x QIIM / QETI of the group's
// first line. False with the order and file number of the first group over its allowance, or
// of a group whose QETI is 0, whose allowance cannot be had (pMotivo then says so).
bool ValInsumoProducto(QString &pOrden, QString &pExpte, QString &pMotivo, QWidget &pForm);

} // namespace BatchFnc
