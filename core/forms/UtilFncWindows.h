#pragma once

#include <QString>

#include <initializer_list>

class QTreeView;
class QWidget;

// Window helpers of the shared module. A window's controls are taken in its tab order
// (FormOrder).
namespace UtilFnc {

// Centres the window on its screen, at the size it shows at (a window of fixed size has its
// size decided first).
void CentraForm(QWidget *window);
// A window of fixed size, as a fixed dialog is: it keeps the size it opens with, so that the
// window manager offers neither resizing nor maximising it. That size, the size it was given or
// what its layout needs with its lists measured where that is more, is decided before it is
// placed (as it is centred or shows); it grows only when what it shows once shown needs more
// room.
void TamanoFijo(QWidget *window);
// A window of fixed size whose size is decided before it is placed and shown, and kept: what
// it holds hidden then (a stage, a result frame) keeps its room while hidden, its lists are
// measured first, and nothing it takes in once shown (a list's rows, a label's text, a frame
// that shows) widens it or moves it off the place it was given: what comes in makes do with
// the room there is (lists wrap or scroll). CentraForm places it at that size.
void TamanoDefinitivo(QWidget *window, std::initializer_list<QWidget *> ocultos = {});
// Clears the window: every data-entry field becomes empty, not validated and optional (use
// 2); every label whose name ends in "DESC" (any case) is emptied; every list view loses
// its rows.
void LimpiaForm(QWidget *window);
// After a window moves to another record, loads one again, answers a query or shows more, the
// next key goes to the first field of `shown` (a tab page, a frame, the window) that takes what
// is typed, its value selected as Tab leaves it (also when the field had the focus already, as
// after an access key pressed there), rather than to the button that moved it. Nothing changes
// when `shown` has no such field.
void FocoAlPrimerCampo(QWidget *shown);
// Marks every data-entry field of the window as not validated and out of use (use 4).
void ReseteaControles(QWidget *window);
// Sorts the list view by the 1-based column, reversing the order at each call (the first
// call on a list never sorted sorts descending).
void OrdenaListView(QTreeView *listView, qint16 column);
// The text, trimmed, fitted into at most `lines` lines `width` twips wide in the window's
// font. One line: cut with "..." where it grows too wide, no line break. Several lines:
// wrapped at blanks, each line followed by CR LF, the last one ending in "..." when the
// text goes on. A word wider than a whole line is cut across lines where it reaches the
// width. A width of 0 or less, or fewer than one line, gives the empty text.
QString AjustaTexto(QWidget *window, const QString &text, qint32 width, qint32 lines);

} // namespace UtilFnc
