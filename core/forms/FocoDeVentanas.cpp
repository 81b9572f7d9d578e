#include "FocoDeVentanas.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QEvent>
#include <QFocusFrame>
#include <QHash>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTabBar>
#include <QTextEdit>
#include <QTimer>

namespace {

// The program's own windows. Popups, menus and tooltips keep Qt's ways, and so do Qt's own
// boxes and choosers: they place their focus themselves and mark their default button, and a
// ring drawn inside their tight button rows would show only one side.
bool esVentana(const QWidget *w)
{
    if (!w || !w->isWindow() || !qobject_cast<const QDialog *>(w))
        return false;
    for (const char *deQt : {"QMessageBox", "QInputDialog", "QFileDialog", "QProgressDialog",
                             "QErrorMessage", "QColorDialog", "QFontDialog", "QAbstractPrintDialog",
                             "QPageSetupDialog", "QPrintPreviewDialog"})
        if (w->inherits(deQt))
            return false;
    return true;
}

// A control that takes what is typed and shows its own cursor.
bool escribe(const QWidget *w)
{
    if (const auto *l = qobject_cast<const QLineEdit *>(w))
        return !l->isReadOnly();
    if (const auto *s = qobject_cast<const QAbstractSpinBox *>(w))
        return !s->isReadOnly();
    if (const auto *t = qobject_cast<const QPlainTextEdit *>(w))
        return !t->isReadOnly();
    if (const auto *t = qobject_cast<const QTextEdit *>(w))
        return !t->isReadOnly();
    return false;
}

// A control the style marks faintly or not at all: a list, a button, a strip, a box, a text
// only shown, which has no cursor, and a print preview. The ring goes round it.
bool seRodea(const QWidget *w)
{
    if (escribe(w))
        return false;
    return qobject_cast<const QAbstractItemView *>(w) ||
           qobject_cast<const QAbstractButton *>(w) || qobject_cast<const QTabBar *>(w) ||
           qobject_cast<const QComboBox *>(w) || qobject_cast<const QLineEdit *>(w) ||
           qobject_cast<const QAbstractSpinBox *>(w) || qobject_cast<const QPlainTextEdit *>(w) ||
           qobject_cast<const QTextEdit *>(w) ||
           (w->parentWidget() && w->parentWidget()->inherits("QPrintPreviewWidget"));
}

// A control of `ventana` that the keyboard reaches and that a key typed there is not lost on.
bool recibe(const QWidget *w, const QWidget *ventana)
{
    return w && w != ventana && w->window() == ventana && !w->focusProxy() &&
           (w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisible() &&
           !qobject_cast<const QTabBar *>(w);
}

// What Qt gives the focus to when a window that gave it to nothing becomes active: the first
// control Tab reaches, a list or a strip as soon as a field.
QWidget *primeroDeQt(QWidget *ventana)
{
    qsizetype tope = ventana->findChildren<QWidget *>().size() + 1;
    for (QWidget *w = ventana->nextInFocusChain(); w && w != ventana && tope-- > 0;
         w = w->nextInFocusChain())
        if (w->window() == ventana && !w->focusProxy() && (w->focusPolicy() & Qt::TabFocus) &&
            w->isEnabled() && w->isVisible())
            return w;
    return nullptr;
}

// Its first field in the tab order; a list or a button when it has no field.
QWidget *primerCampo(QWidget *ventana)
{
    QWidget *otro = nullptr;
    qsizetype tope = ventana->findChildren<QWidget *>().size() + 1;
    for (QWidget *w = ventana->nextInFocusChain(); w && w != ventana && tope-- > 0;
         w = w->nextInFocusChain()) {
        if (!recibe(w, ventana))
            continue;
        if (escribe(w) || qobject_cast<const QComboBox *>(w))
            return w;
        if (!otro)
            otro = w;
    }
    return otro;
}

class FocoDeVentanas : public QObject
{
public:
    FocoDeVentanas() : QObject(qApp)
    {
        connect(qApp, &QApplication::focusChanged, this,
                [this](QWidget *, QWidget *ahora) { sigue(ahora); });
        qApp->installEventFilter(this);
    }

    QFocusFrame *marco(const QWidget *ventana) const { return m_marcos.value(ventana); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type tipo = event->type();
        if ((tipo == QEvent::Show || tipo == QEvent::WindowActivate) && watched->isWidgetType()) {
            auto *ventana = static_cast<QWidget *>(watched);
            if (esVentana(ventana)) {
                if (tipo == QEvent::Show)
                    abierta(ventana);
                else if (m_pendientes.contains(ventana))
                    QTimer::singleShot(0, this, [this, v = QPointer(ventana)] { entra(v); });
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void abierta(QWidget *ventana)
    {
        // The control the window gave the focus before it showed; none when it left it to Qt,
        // which takes the first in the tab order, a list or a strip as soon as a field.
        m_alAbrir[ventana] = ventana->focusWidget();
        if (!m_pendientes.contains(ventana))
            m_pendientes.append(ventana);
        // Active already (no window manager between), or once it becomes active; either way
        // after what the window does itself as it opens.
        QTimer::singleShot(0, this, [this, v = QPointer(ventana)] {
            if (v && v->isActiveWindow())
                entra(v);
        });
    }

    // The first key's place, once the window is up and active.
    void entra(QWidget *ventana)
    {
        m_pendientes.removeIf([](const QPointer<QWidget> &v) { return v.isNull(); });
        if (!ventana || !m_pendientes.removeOne(ventana) || !ventana->isVisible())
            return;
        // What the window chose itself stands, as it opened or since, a field it reaches only
        // by the mouse too.
        QWidget *foco = ventana->focusWidget();
        const QPointer<QWidget> alAbrir = m_alAbrir.take(ventana);
        const bool elegido = foco && (alAbrir || foco != primeroDeQt(ventana)) &&
                             foco != ventana && foco->window() == ventana && foco->isVisible() &&
                             foco->isEnabled() && foco->focusPolicy() != Qt::NoFocus &&
                             !qobject_cast<QTabBar *>(foco);
        if (!elegido) {
            if (QWidget *primero = primerCampo(ventana)) {
                primero->setFocus(Qt::TabFocusReason);
                foco = primero;
            }
        }
        if (auto *l = qobject_cast<QLineEdit *>(foco); l && escribe(l) && !l->text().isEmpty())
            l->selectAll();
        else if (auto *s = qobject_cast<QAbstractSpinBox *>(foco); s && escribe(s))
            s->selectAll();
        sigue(QApplication::focusWidget());
    }

    void sigue(QWidget *ahora)
    {
        // A focus that went nowhere, or to a popup, leaves the ring where it was, as the focus
        // comes back there.
        if (!ahora)
            return;
        QWidget *ventana = ahora->window();
        if (!esVentana(ventana))
            return;
        // A text field shows its cursor; what is neither (a page of the browser) is left as
        // it draws itself.
        QFocusFrame *marco = m_marcos.value(ventana);
        if (!seRodea(ahora)) {
            if (marco)
                marco->setWidget(nullptr);
            return;
        }
        if (!marco) {
            if (!m_marcos.contains(ventana))
                connect(ventana, &QObject::destroyed, this,
                        [this, ventana] { m_marcos.remove(ventana); });
            marco = new QFocusFrame(ventana);
            marco->setObjectName(QStringLiteral("marcoDeFoco"));
            m_marcos.insert(ventana, marco);
        }
        marco->setWidget(ahora);
    }

    QList<QPointer<QWidget>> m_pendientes;
    QHash<const QWidget *, QPointer<QWidget>> m_alAbrir;
    QHash<const QWidget *, QPointer<QFocusFrame>> m_marcos;
};

QPointer<FocoDeVentanas> instalado;

} // namespace

void instalaFocoDeVentanas()
{
    if (!instalado)
        instalado = new FocoDeVentanas;
}

QFocusFrame *marcoDeFoco(const QWidget *ventana)
{
    return instalado ? instalado->marco(ventana) : nullptr;
}
