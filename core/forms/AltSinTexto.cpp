#include "AltSinTexto.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>

namespace {

class AltSinTexto : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
            return false;
        // In an open menu Alt held with an entry's letter chooses it, as the menu bar's letter
        // opened it.
        if (qobject_cast<QMenu *>(watched) || qobject_cast<QMenuBar *>(watched))
            return false;
        const auto *tecla = static_cast<QKeyEvent *>(event);
        const Qt::KeyboardModifiers mods = tecla->modifiers();
        // AltGr comes as the group switch, or as Ctrl+Alt where the platform says so.
        if (!(mods & Qt::AltModifier) ||
            (mods & (Qt::ControlModifier | Qt::MetaModifier | Qt::GroupSwitchModifier)))
            return false;
        const QString texto = tecla->text();
        // Alt with a key that types nothing (Alt+Down opening a list) is the field's own.
        return !texto.isEmpty() && texto.at(0).isPrint();
    }
};

} // namespace

void instalaAltSinTexto()
{
    static QPointer<AltSinTexto> filtro;
    if (filtro)
        return;
    filtro = new AltSinTexto(qApp);
    qApp->installEventFilter(filtro);
}
