#include "AltSinTexto.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>

namespace {

// Alt without the modifiers that make it AltGr (the group switch, or Ctrl+Alt where the
// platform says so) or another chord.
bool soloAlt(Qt::KeyboardModifiers mods)
{
    return (mods & Qt::AltModifier) &&
           !(mods & (Qt::ControlModifier | Qt::MetaModifier | Qt::GroupSwitchModifier));
}

// Whether an entry of the menu that can be chosen has the key for its letter.
bool tieneLetra(const QMenu *menu, int tecla)
{
    const QKeySequence buscada(QKeyCombination(Qt::AltModifier, Qt::Key(tecla)));
    for (const QAction *a : menu->actions()) {
        if (a->isVisible() && a->isEnabled() && !a->isSeparator() &&
            QKeySequence::mnemonic(a->text()) == buscada)
            return true;
    }
    return false;
}

class AltSinTexto : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (auto *menu = qobject_cast<QMenu *>(watched))
            return enMenu(menu, event);
        if (event->type() != QEvent::KeyPress || !watched->isWidgetType() ||
            qobject_cast<QMenuBar *>(watched))
            return false;
        const auto *tecla = static_cast<QKeyEvent *>(event);
        if (!soloAlt(tecla->modifiers()))
            return false;
        const QString texto = tecla->text();
        // Alt with a key that types nothing (Alt+Down opening a list) is the field's own.
        return !texto.isEmpty() && texto.at(0).isPrint();
    }

private:
    // In an open menu, Alt held with an entry's letter chooses the entry, as the letter alone
    // does, also in a menu opened from the bar by its own letter: the menu keeps the key from
    // the bar, where another menu may have that letter, and Alt pressed does not close the menu
    // before the letter comes. Alt pressed and let go alone closes it, as it did.
    bool enMenu(QMenu *menu, QEvent *event)
    {
        if (m_reenviando)
            return false;
        switch (event->type()) {
        case QEvent::ShortcutOverride: {
            auto *tecla = static_cast<QKeyEvent *>(event);
            if (!soloAlt(tecla->modifiers()) || !tieneLetra(menu, tecla->key()))
                return false;
            tecla->accept();
            return true;
        }
        case QEvent::KeyPress: {
            const auto *tecla = static_cast<QKeyEvent *>(event);
            if (tecla->key() == Qt::Key_Alt && !tecla->isAutoRepeat()) {
                m_altSolo = menu;
                return true;
            }
            m_altSolo.clear();
            return false;
        }
        case QEvent::KeyRelease: {
            const auto *tecla = static_cast<QKeyEvent *>(event);
            if (tecla->key() != Qt::Key_Alt || m_altSolo != menu)
                return false;
            m_altSolo.clear();
            // What the press would have done.
            QKeyEvent pulsada(QEvent::KeyPress, Qt::Key_Alt, tecla->modifiers() | Qt::AltModifier);
            m_reenviando = true;
            QCoreApplication::sendEvent(menu, &pulsada);
            m_reenviando = false;
            return false;
        }
        default:
            return false;
        }
    }

    // The menu where Alt went down with no key after it yet.
    QPointer<QMenu> m_altSolo;
    bool m_reenviando = false;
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
