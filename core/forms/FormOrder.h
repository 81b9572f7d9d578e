#pragma once

#include <QList>

class QWidget;

// The window's own order of its controls, which the form-wide loops walk: the tab order
// (Qt's focus chain). It is the order in which the controls were put on the window unless
// the form reorders it with QWidget::setTabOrder, so validation follows the order in which
// the user moves through the fields. The inner parts of a data-entry field are not listed;
// controls of other windows (popups, dialogs) are not either.
namespace FormOrder {

QList<QWidget *> controls(QWidget *window);

} // namespace FormOrder
