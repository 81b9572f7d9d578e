#include "Screen.h"

#include <QCursor>
#include <QGuiApplication>

namespace Screen {
namespace {

bool graphical()
{
    return qobject_cast<QGuiApplication *>(QCoreApplication::instance()) != nullptr;
}

} // namespace

void setMousePointer(MousePointer pointer)
{
    if (!graphical())
        return;
    // One application-wide pointer, as the program's forms expect: the default clears every
    // busy pointer set before, however many.
    if (pointer == MousePointer::Default) {
        while (QGuiApplication::overrideCursor())
            QGuiApplication::restoreOverrideCursor();
    } else if (QGuiApplication::overrideCursor()) {
        QGuiApplication::changeOverrideCursor(QCursor(Qt::WaitCursor));
    } else {
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    }
}

MousePointer mousePointer()
{
    if (!graphical())
        return MousePointer::Default;
    const QCursor *cursor = QGuiApplication::overrideCursor();
    return cursor && cursor->shape() == Qt::WaitCursor ? MousePointer::Busy : MousePointer::Default;
}

} // namespace Screen
