#pragma once

#include <QString>

class Entrel;
class QLabel;
class QTreeWidget;

// Widths from the font and the longest value, so that no code, number or caption is cut
// whatever font the desktop gives.
namespace AnchoSegunFuente {

// Each shown column at least as wide as its header and its widest value, now and whenever
// rows come or change; a column is never narrowed below what the user or the form set.
void columnas(QTreeWidget *lista);

// A field at least wide enough for `muestra`, a longest value of it, in the field's font.
void campo(Entrel *campo, const QString &muestra);

// A label placed by hand at least as wide as its caption; its window grows to hold it.
void rotulo(QLabel *rotulo);

} // namespace AnchoSegunFuente
