#pragma once

class QEvent;
class QLineEdit;
class QString;

// A one-line field takes from a paste exactly what typing would take: the pasted text goes in
// as key presses, one character at a time, through the field's own key handling (the data-entry
// field's KeyPressed, its mask, length, digits and upper-casing; a line edit's validator, input
// mask and length). What cannot be typed into one line (a tab, a line break, any other control
// character) is dropped. Ctrl+V and the other paste keys, the context menu's paste, the X
// selection's middle click and a drop from elsewhere all go this way.
namespace EntrelPaste {

// For an event filter of a line edit: handles a paste event and returns true when it did.
bool handle(QLineEdit *edit, QEvent *event);

// Types `text` into the field at its cursor, replacing its selection, as the keyboard would.
void type(QLineEdit *edit, const QString &text);

// Every line edit of the program pastes this way (the data-entry field does by itself); a
// second call adds nothing.
void install();

} // namespace EntrelPaste
