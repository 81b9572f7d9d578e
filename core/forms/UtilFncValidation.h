#pragma once

#include <QList>

class QObject;
class QWidget;

// The form-wide validation loops: every data-entry field not yet validated is validated
// now, in order, and the first refusal ends the loop with the focus on that field. The
// refusal itself is reported by the field's own check; the loops add only the boxes named.
// A window's fields are taken in its tab order (FormOrder); a list is taken in its order.
// Lists may hold anything: elements that are not data-entry fields are skipped. A field in
// use 3 (shown only) or 4 (not applicable) is not the user's to fill: no loop validates it.
namespace UtilFnc {

// Every field of the window in use, whose window is enabled and that is not yet validated.
bool ValidaControles(QWidget *window);
// Every field of the window in use that holds a text, validated again whatever its IsTextOk:
// masks 0 and 5 always, masks 1, 2, 4, 6 and 7 only when the value is not 0, other masks never.
bool ValidaControlesConTexto(QWidget *window);
// The fields of the list in use 0 to 2 not yet validated; a failure while a field is
// examined or validated is ignored and the loop goes on.
bool ValidaControlesLista(const QList<QObject *> &fields);
// As above, but first a mandatory field (use 1) left empty is refused: with message 1076
// and the focus on it when `window` is the active window, silently otherwise.
bool ValidaObligatorios(QWidget *window, const QList<QObject *> &fields);
// As ValidaControlesLista, and a validated field left empty is refused with the box
// "Falta Informar Datos".
bool ValidaControlesInformados(const QList<QObject *> &fields);

} // namespace UtilFnc
