#include "ModalWatch.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QStringList>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Every watch alive, outermost first.
QList<ModalWatch *> &vivos()
{
    static QList<ModalWatch *> lista;
    return lista;
}

// Calls back when the watched window hides.
class AlOcultarse : public QObject
{
public:
    AlOcultarse(QWidget *w, std::function<void()> callback) : m_callback(std::move(callback))
    {
        w->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Hide)
            m_callback();
        return false;
    }

private:
    std::function<void()> m_callback;
};

// How long a window gets to become the active one before it is made so by force.
constexpr int ActivationMs = 5000;

QString quien(const QWidget *w)
{
    if (!w)
        return QStringLiteral("(none)");
    QString s = QString::fromLatin1(w->metaObject()->className());
    if (!w->objectName().isEmpty())
        s += u' ' + w->objectName();
    if (w->isWindow())
        s += QStringLiteral(" \"%1\"").arg(w->windowTitle());
    else if (const auto *b = qobject_cast<const QAbstractButton *>(w))
        s += QStringLiteral(" \"%1\"").arg(b->text());
    else if (const auto *e = qobject_cast<const QLineEdit *>(w))
        s += QStringLiteral(" holding \"%1\"").arg(e->text());
    else if (const auto *l = qobject_cast<const QLabel *>(w))
        s += QStringLiteral(" \"%1\"").arg(l->text());
    return s;
}

// The named control a focused inner widget belongs to (the text box of a field has no name).
const QWidget *conNombre(const QWidget *w)
{
    const QWidget *p = w;
    while (p && p->objectName().isEmpty() && !p->isWindow())
        p = p->parentWidget();
    return p ? p : w;
}

} // namespace

namespace ModalSafety {

QList<QWidget *> openModals()
{
    QList<QWidget *> out;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w->isVisible() && w->isModal())
            out.append(w);
    }
    // The active modal one is the innermost.
    if (QWidget *top = QApplication::activeModalWidget(); top && out.removeOne(top))
        out.append(top);
    return out;
}

QWidget *topModal()
{
    if (QWidget *top = QApplication::activeModalWidget())
        return top;
    // On X a dialog whose window is made again for a web view's drawing (the sign-in page) is
    // no longer on the platform's list of modal windows, though it still waits in exec().
    const QList<QWidget *> abiertas = openModals();
    return abiertas.isEmpty() ? nullptr : abiertas.last();
}

QString describe(QWidget *window)
{
    QString s = quien(window);
    if (window) {
        const QWidget *foco = window->focusWidget();
        s += QStringLiteral(", focus on %1").arg(quien(foco));
        if (foco && conNombre(foco) != foco)
            s += QStringLiteral(" in %1").arg(quien(conNombre(foco)));
    }
    s += QStringLiteral("; active window: %1").arg(quien(QApplication::activeWindow()));
    QStringList modales;
    for (QWidget *w : openModals())
        modales << quien(w);
    s += QStringLiteral("; modal windows open: %1")
             .arg(modales.isEmpty() ? QStringLiteral("none") : modales.join(QStringLiteral(", ")));
    return s;
}

bool activate(QWidget *window)
{
    window = window->window();
    if (window->isActiveWindow())
        return true;
    window->activateWindow();
    if (QTest::qWaitForWindowActive(window, ActivationMs))
        return true;
    QApplication::setActiveWindow(window);
    return window->isActiveWindow();
}

namespace {

class Relevo : public QObject
{
protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() != QEvent::Hide || !o->isWidgetType())
            return false;
        auto *w = static_cast<QWidget *>(o);
        if (!w->isWindow() || (w->windowType() != Qt::Dialog && w->windowType() != Qt::Window))
            return false;
        QWidget *activa = QApplication::activeWindow();
        if (activa && activa != w && activa->isVisible())
            return false;
        QWidget *siguiente = topModal();
        if (!siguiente && w->parentWidget())
            siguiente = w->parentWidget()->window();
        if (siguiente && siguiente != w && siguiente->isVisible())
            QApplication::setActiveWindow(siguiente);
        return false;
    }
};

} // namespace

void handActivationOver()
{
    static Relevo *relevo = nullptr;
    if (relevo)
        return;
    relevo = new Relevo;
    relevo->setParent(qApp);
    qApp->installEventFilter(relevo);
}

void forceClose(QWidget *window)
{
    if (!window)
        return;
    // QDialog's own done() hides the window and ends its exec() even when the form overrides
    // reject() or refuses the close event.
    if (auto *d = qobject_cast<QDialog *>(window))
        d->QDialog::done(QDialog::Rejected);
    else
        window->close();
    if (window->isVisible())
        window->hide();
}

} // namespace ModalSafety

ModalWatch::ModalWatch(Match match, Act act, Options options)
    : m_match(std::move(match)), m_act(std::move(act)), m_options(options),
      m_comeUp(options.comeUpMs)
{
    for (QWidget *w : ModalSafety::openModals())
        m_before.append(w);
    vivos().append(this);
    m_poll.setInterval(10);
    QObject::connect(&m_poll, &QTimer::timeout, [this] { poll(); });
    m_poll.start();
    // A timer is not fired again while its own slot runs: this one guards during the act.
    m_guard.setInterval(50);
    QObject::connect(&m_guard, &QTimer::timeout, [this] { guardStrays(); });
}

ModalWatch::~ModalWatch()
{
    delete m_hideSeen;
    m_poll.stop();
    m_guard.stop();
    vivos().removeOne(this);
    for (const QPointer<QWidget> &w : std::as_const(m_driven)) {
        if (w && w->isVisible()) {
            ADD_FAILURE() << "a modal window the test drove is still open at the end of its "
                             "watch, closed now: "
                          << ModalSafety::describe(w).toStdString();
            ModalSafety::forceClose(w);
        }
    }
    if (!m_fired && m_options.expected && !m_lateReported)
        ADD_FAILURE() << "no modal window came up";
}

bool ModalWatch::claims(QWidget *window) const
{
    if (m_phase != Phase::Waiting)
        return m_target == window;
    // A waiting watch takes the window on its next look.
    return (!m_fired || m_options.everyTime) && !m_before.contains(window) && m_match(window);
}

bool ModalWatch::claimedByAnother(QWidget *window) const
{
    for (const ModalWatch *w : vivos()) {
        if (w != this && w->m_phase != Phase::Waiting && w->m_target == window)
            return true;
    }
    return false;
}

void ModalWatch::poll()
{
    // A window of the test's own that has closed is taken like any other when it shows again.
    m_before.removeIf([](const QPointer<QWidget> &w) { return !w || !w->isVisible(); });
    QWidget *top = ModalSafety::topModal();
    switch (m_phase) {
    case Phase::Waiting:
        if (top && top->isVisible() && (!m_fired || m_options.everyTime) &&
            !m_before.contains(top) && !claimedByAnother(top) && m_match(top)) {
            take(top);
            return;
        }
        if (!m_fired && !m_lateReported && m_options.expected && m_comeUp.hasExpired()) {
            // Still answered if it comes up later, so that the code under test never waits.
            m_lateReported = true;
            ADD_FAILURE() << "no modal window came up within " << m_options.comeUpMs << " ms";
        }
        guardStrays();
        return;
    case Phase::Activating:
        if (!m_target || !m_target->isVisible()) {
            m_target = nullptr;
            m_phase = Phase::Waiting;
            return;
        }
        if (m_target->isActiveWindow()) {
            act();
            return;
        }
        if (m_activation.hasExpired()) {
            QApplication::setActiveWindow(m_target);
            if (!m_target->isActiveWindow())
                ADD_FAILURE() << "the modal window never became the active one: "
                              << ModalSafety::describe(m_target).toStdString();
            act();
        }
        return;
    case Phase::Acting:
        return;
    case Phase::Acted:
        if (!m_target || !m_target->isVisible()) {
            released();
            return;
        }
        // A window over it is dealt with first: the target cannot close before it does.
        if (top && top != m_target) {
            guardStrays();
            return;
        }
        if (m_leftOpen.hasExpired()) {
            ADD_FAILURE() << "the act is over but its modal window is still open after "
                          << m_options.leftOpenMs << " ms, closed now: "
                          << ModalSafety::describe(m_target).toStdString();
            QWidget *w = m_target;
            released();
            ModalSafety::forceClose(w);
        }
        return;
    }
}

void ModalWatch::take(QWidget *window)
{
    m_target = window;
    m_phase = Phase::Activating;
    m_activation.setRemainingTime(ActivationMs);
    if (!window->isActiveWindow())
        window->activateWindow();
}

void ModalWatch::act()
{
    m_phase = Phase::Acting;
    m_fired = true;
    m_driven.append(m_target);
    m_stray = nullptr;
    m_hiddenInAct = false;
    const int vez = ++m_showing;
    m_hideSeen = new AlOcultarse(m_target, [this, vez] {
        if (vez != m_showing)
            return;
        if (m_phase == Phase::Acting)
            m_hiddenInAct = true;
        else
            released();
    });
    m_guard.start();
    m_act(m_target.data());
    m_guard.stop();
    m_phase = Phase::Acted;
    m_leftOpen.setRemainingTime(m_options.leftOpenMs);
    if (m_hiddenInAct || !m_target || !m_target->isVisible())
        released();
}

void ModalWatch::released()
{
    // Perhaps from inside its own event filter: it hears no more events, and goes once this
    // one is through.
    ++m_showing;
    if (m_hideSeen) {
        if (m_target)
            m_target->removeEventFilter(m_hideSeen);
        m_hideSeen->deleteLater();
    }
    m_hideSeen = nullptr;
    m_target = nullptr;
    m_phase = Phase::Waiting;
}

void ModalWatch::guardStrays()
{
    QWidget *top = ModalSafety::topModal();
    bool atendida = !top || !top->isVisible() || m_before.contains(top);
    for (const ModalWatch *w : vivos())
        atendida = atendida || w->claims(top);
    if (atendida) {
        m_stray = nullptr;
        return;
    }
    if (m_stray != top) {
        m_stray = top;
        m_strayOpen.setRemainingTime(m_options.leftOpenMs);
        return;
    }
    if (m_strayOpen.hasExpired()) {
        m_stray = nullptr;
        ADD_FAILURE() << "a modal window came up that no watch answers, closed after "
                      << m_options.leftOpenMs << " ms: " << ModalSafety::describe(top).toStdString();
        ModalSafety::forceClose(top);
    }
}
