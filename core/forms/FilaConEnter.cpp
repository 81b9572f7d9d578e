/*
 * Filters the key presses of one list and runs the given action on a plain Enter when there is a
 * current row.
 */
#include "FilaConEnter.h"

#include <QKeyEvent>
#include <QTreeView>

FilaConEnter::FilaConEnter(QTreeView *lista, std::function<void()> toma)
    : QObject(lista), m_lista(lista), m_toma(std::move(toma))
{
    // The list is also this object's parent, so m_lista stays valid for as long as the filter
    // lives.
    lista->installEventFilter(this);
}

bool FilaConEnter::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_lista && event->type() == QEvent::KeyPress) {
        const auto *tecla = static_cast<QKeyEvent *>(event);
        const bool enter = tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter;
        if (enter && (tecla->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier &&
            m_lista->currentIndex().isValid()) {
            m_toma();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}
