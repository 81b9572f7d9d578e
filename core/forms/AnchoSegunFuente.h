#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <initializer_list>
#include <utility>

class Entrel;
class QAbstractButton;
class QLabel;
class QTreeView;
class QWidget;

// Widths from the font and the longest value, so that no code, number or caption is cut
// whatever font the desktop gives.
namespace AnchoSegunFuente {

// Each shown column at least as wide as its header and its widest value, now and whenever
// rows come or change; a column is never narrowed below what the user or the form set. The
// list's model is set before, and stays.
void columnas(QTreeView *lista);

// The text of a cell of a list's model, as its DisplayRole gives it.
using TextoDeCelda = std::function<const QString &(int fila, int columna)>;

// The same for a model that hands its texts out directly: through QVariant, reading a long
// list's values cost more than measuring them.
void columnas(QTreeView *lista, TextoDeCelda texto);

// The list at least as wide as all its shown columns, now and whenever one widens, so that no
// column hides behind a horizontal scroll bar; its window grows with it, as far as the screen
// has room: beyond that the list scrolls.
void listaEntera(QTreeView *lista);

// The list keeps the width its window gives it: each shown column as wide as its header and
// its values, or the width the form gave it where that is more, while they all fit; where they
// do not, the columns give up what the form's widths add, then the columns of words give up
// room, each down to its header and its longest word, and their values wrap onto more lines.
// Kept so whenever rows come or change and when the list is resized. The form's widths are
// set before.
void columnasQueCaben(QTreeView *lista);

// Each column at least as wide as `valores`, the widest value it holds by its format, one per
// column, and its header: a list sized before its rows come.
void muestras(QTreeView *lista, const QStringList &valores);

// What the window's lists have still to measure, measured now, and the window as large as its
// layout then needs: a window placed before it shows (centred) is placed at the size it shows
// at.
void midePendientes(QWidget *ventana);

// The list, once filled, at least as tall as its rows, so that the last of them (a total) is not
// left below its fold; its window grows with it, as far as the screen has room: beyond that the
// list scrolls. Called before the window shows.
void filasEnteras(QTreeView *lista);

// A field at least wide enough for `muestra`, a longest value of it, in the field's font.
void campo(Entrel *campo, const QString &muestra);

// How wide a window must be for its title bar to show `titulo` whole beside the window's icon
// and buttons.
int anchoDeTitulo(const QString &titulo);

// The window at least as wide as its title needs, so that its title bar does not cut it.
void titulo(QWidget *ventana);

// A label placed by hand at least as wide as its caption; its window grows to hold it.
void rotulo(QLabel *rotulo);

// Buttons placed by hand, a column of them or one alone: each at least as wide as its caption
// needs with the style's margins, and all of them as wide as the widest, so that a column stays
// even; their window grows to hold them.
void botones(std::initializer_list<QAbstractButton *> grupo);

// A row of captions placed by hand over their fields, left to right: each caption, and its
// field with it, at least as wide as its text, and what follows in the row moved over by as
// much. Returns how much wider the row has become; the caller widens what holds it.
int rotulosSobreCampos(std::initializer_list<std::pair<QLabel *, QWidget *>> columnas);

} // namespace AnchoSegunFuente
