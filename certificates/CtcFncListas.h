#pragma once

#include <QList>
#include <QString>

class QTreeWidgetItem;
class QWidget;

namespace CtcFnc {

struct VerificacionCtc;

// The position (from 1) of the first row of the form's lVCtc whose text is the certificate and
// whose sub-item 1 reads as that line number; the number of rows plus 1 when none is.
qint32 BuscaItemCtc(const QString &pIctc, qint32 pNlins, QWidget &pForm);

// A refused row: bold, the text in sub-item 4 (certificate lists) or 5 (locally bought inputs)
// and as its tool tip.
void MarcaErrorCtc(QTreeWidgetItem *pItem, const QString &pMsg);
void MarcaErrorLista(QTreeWidgetItem *pItem, const QString &pMsg);

// Applies a sd_verctc reply to the form's lVCtc: a refused line is marked with its reason; an
// accepted one gets its version, its residue percentage, no reason and the yes tag (a bold
// mark of an earlier refusal stays). A reply row that matches no list row is the list's index
// error. True when any line was refused.
bool ActualizaListaCtc(const QList<VerificacionCtc> &pRsOut, QWidget &pForm);

} // namespace CtcFnc
