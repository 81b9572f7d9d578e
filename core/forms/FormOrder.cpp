#include "FormOrder.h"

#include "Entrel.h"

#include <QWidget>

namespace FormOrder {

namespace {

bool insideField(const QWidget *widget, const QWidget *window)
{
    for (const QWidget *w = widget->parentWidget(); w && w != window; w = w->parentWidget())
        if (qobject_cast<const Entrel *>(w))
            return true;
    return false;
}

} // namespace

QList<QWidget *> controls(QWidget *window)
{
    QList<QWidget *> out;
    if (!window)
        return out;
    // Every widget of a window is in its focus chain, focusable or not; the chain is a ring
    // through the window, and the bound only guards against a broken one.
    qsizetype bound = window->findChildren<QWidget *>().size() + 1;
    for (QWidget *w = window->nextInFocusChain(); w && w != window && bound-- > 0;
         w = w->nextInFocusChain()) {
        if (w->window() == window && !insideField(w, window))
            out << w;
    }
    return out;
}

} // namespace FormOrder
