/*
 * An event filter on the whole application turns a plain Enter on an enabled push button into a
 * click and swallows the key.
 */
#include "BotonConEnter.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>

namespace {

class BotonConEnter : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto *tecla = static_cast<QKeyEvent *>(event);
        // The keypad's Enter carries KeypadModifier, so that one is masked out; with Shift, Ctrl
        // or Alt the key passes on.
        if ((tecla->key() != Qt::Key_Return && tecla->key() != Qt::Key_Enter) ||
            (tecla->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        auto *boton = qobject_cast<QPushButton *>(watched);
        // An auto-default or default button takes Enter itself.
        if (!boton || boton->autoDefault() || boton->isDefault() || !boton->isEnabled())
            return false;
        boton->click();
        return true;
    }
};

} // namespace

void instalaBotonConEnter()
{
    // Becomes null when qApp destroys the filter it owns, so repeated calls keep one filter
    // installed.
    static QPointer<BotonConEnter> filtro;
    if (filtro)
        return;
    filtro = new BotonConEnter(qApp);
    qApp->installEventFilter(filtro);
}
