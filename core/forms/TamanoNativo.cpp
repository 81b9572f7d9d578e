#include "TamanoNativo.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QWindow>

namespace {

class TamanoNativo : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Sent as the dialog shows, before its show handler places it and before its native
        // window is shown; the application's filters come before the dialog's own. A dialog
        // the program placed itself is shown at its place and size together.
        if (event->type() != QEvent::Show)
            return false;
        auto *dialogo = qobject_cast<QDialog *>(watched);
        if (!dialogo || !dialogo->isWindow() || dialogo->testAttribute(Qt::WA_Moved) ||
            dialogo->windowState() != Qt::WindowNoState ||
            dialogo->testAttribute(Qt::WA_DontShowOnScreen) || dialogo->size().isEmpty())
            return false;
        QWindow *nativa = dialogo->windowHandle();
        if (nativa && nativa->handle() && nativa->size() != dialogo->size())
            nativa->resize(dialogo->size());
        return false;
    }
};

} // namespace

void instalaTamanoNativo()
{
    static QPointer<TamanoNativo> filtro;
    if (filtro)
        return;
    filtro = new TamanoNativo(qApp);
    qApp->installEventFilter(filtro);
}
