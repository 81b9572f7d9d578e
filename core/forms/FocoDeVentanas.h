#pragma once

class QFocusFrame;
class QWidget;

// Where the next key goes, in every dialog of the program, seen and sensible from the moment it
// opens:
// - the first key lands in a control that takes it: the one the window gave the focus, or else
//   (none, a hidden or disabled control, a tab strip, where a key typed would be lost) its first
//   field in the tab order; a field that opens holding a value has it selected, so that the
//   first key replaces it;
// - a ring stands around the list, button, box, tab strip, shown-only text or print preview
//   that holds the focus: the style marks a focused list only on its current row, an empty one
//   not at all, a button faintly, a text nobody types into or a preview not at all. A text field
//   shows its cursor instead.
// Once for the program (main and the test programs), as Enter on a focused button is.
void instalaFocoDeVentanas();

// The controls of `panel`, a part of a window that is no dialog (the main window's message panel),
// are ringed as a dialog's are.
void anilloEnPanel(QWidget *panel);

// The ring of a dialog, for tests: shown around the focused list, button, box, strip, shown
// text or preview, hidden while a field has the focus; null before it first stood anywhere.
QFocusFrame *marcoDeFoco(const QWidget *ventana);
