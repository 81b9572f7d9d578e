#pragma once

#include "Decimal.h"

#include <QString>

class Entrel;
class QWidget;

// What the manual liquidation windows share about their percentage and base fields.
namespace LManCampos {

// Digits, Enter, Backspace, "*", "," and "." pass; any other key is dropped with a beep.
void FiltraPorcentaje(qint16 &keyCode);
// The percentage as typed with "." read as ",": "*" and the empty text pass, a number
// becomes its decimal text, anything else gives 9145 and is refused. Then 0 and 100 and
// anything outside them give 2301.
bool ValidaPorcentaje(Entrel &pCampo);
// True when the text reads as a regional number.
bool EsNumero(const QString &pTexto);
// Column layout of a list: captions and widths in twips.
void Columnas(class QTreeWidget &pLista, const QStringList &pTitulos, const QList<int> &pAnchos,
              const QList<int> &pDerecha);
// The row the user selected, or none: a row the list made current on taking the focus is not
// one the user chose.
class QTreeWidgetItem *FilaSeleccionada(const class QTreeWidget &pLista);

} // namespace LManCampos
