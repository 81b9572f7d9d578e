#pragma once

// The safety under every test that drives a modal window. A test that answers a window from a
// timer while the code under test waits in exec() hangs for good when the window is not closed:
// a key that went nowhere, an ASSERT that failed inside the act, a box nobody expected. A watch
// turns each of those into one failing test, within seconds, naming what was on screen, and
// closes the window so that the run goes on.

#include <QDeadlineTimer>
#include <QList>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace ModalSafety {

// What is on screen around `window`: its class, name and title, the widget with the focus, the
// active window and every modal window open, for a failure message.
QString describe(QWidget *window);
// Once for the test program: when a window closes, the window it leaves on top becomes the
// active one there and then, as a desktop's window manager makes it (the offscreen platform
// leaves no window active, an X server does it a moment later), so that the next key a test
// presses reaches it whatever the platform.
void handActivationOver();
// Closes `window` whatever its own handlers say (a form whose Escape does nothing, a reject()
// that refuses), so that its exec() returns.
void forceClose(QWidget *window);
// The modal windows shown now, the innermost last.
QList<QWidget *> openModals();
// The innermost modal window shown now, or null.
QWidget *topModal();
// Brings `window` forward and waits until it is the active one, as a user's keys and shortcuts
// need (after a box over it closed, the platform gives it back in its own time); false when it
// never became active.
bool activate(QWidget *window);

} // namespace ModalSafety

// Runs `act` on the modal window that `match` accepts once it is up and active, while the code
// under test waits in its exec(). A window already up when the watch begins (the test's own,
// shown without exec) is not taken until it has closed. Before the act, the window is brought forward and the watch
// waits until it is the active one, so that keys and shortcuts reach it whatever the platform.
//
// It fails the test (naming the window, its title and its focused widget) and closes the window
// when
// - the window is still open `leftOpenMs` after the act returned, or at the end of the scope;
// - while the act runs, another window comes up over it that no watch answers, for `leftOpenMs`;
// - after the act, a modal window nobody answers stays up for `leftOpenMs`;
// - no window came up by the end of the scope (unless not expected) or within `comeUpMs`; a
//   window that comes up late is still answered, so that the code under test never waits.
class ModalWatch
{
public:
    using Match = std::function<bool(QWidget *)>;
    using Act = std::function<void(QWidget *)>;

    struct Options
    {
        // Only a report: a window that never comes up fails at the end of the scope, whatever
        // the time; one that comes up late on a busy machine is not a fault of the program.
        int comeUpMs = 120000;
        int leftOpenMs = 10000;
        bool expected = true;
        // Acts on every matching window that comes up, not only the first.
        bool everyTime = false;
    };

    ModalWatch(Match match, Act act, Options options);
    ~ModalWatch();
    ModalWatch(const ModalWatch &) = delete;
    ModalWatch &operator=(const ModalWatch &) = delete;

    bool fired() const { return m_fired; }
    // For a case where the window must not come up.
    void notExpected() { m_options.expected = false; }

private:
    enum class Phase { Waiting, Activating, Acting, Acted };

    void poll();
    void take(QWidget *window);
    void act();
    void released();
    void guardStrays();
    bool claims(QWidget *window) const;
    bool claimedByAnother(QWidget *window) const;

    Match m_match;
    Act m_act;
    Options m_options;
    Phase m_phase = Phase::Waiting;
    QPointer<QWidget> m_target;
    QList<QPointer<QWidget>> m_driven;
    // Modal windows already up when the watch began: the test's own, neither taken nor strays.
    QList<QPointer<QWidget>> m_before;
    QPointer<QWidget> m_stray;
    QDeadlineTimer m_comeUp;
    QDeadlineTimer m_activation;
    QDeadlineTimer m_leftOpen;
    QDeadlineTimer m_strayOpen;
    QTimer m_poll;
    QTimer m_guard;
    // Sees the driven window hide, which may show again before the next look (a form loaded
    // once and shown by exec() again).
    QPointer<QObject> m_hideSeen;
    int m_showing = 0;
    bool m_hiddenInAct = false;
    bool m_fired = false;
    bool m_lateReported = false;
};
