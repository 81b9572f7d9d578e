#pragma once

#include "ModalWatch.h"

#include <QWidget>

#include <functional>

// Runs `act` on the modal window once it is up and active, while the code under test waits in
// exec(). The watch ends with the scope; a window that never came up fails the test, and one
// the act leaves open fails it within seconds and is closed (see ModalWatch).
class WhenModal
{
public:
    explicit WhenModal(std::function<void(QWidget *)> act, int timeoutMs = 60000)
        : m_watch([](QWidget *) { return true; }, std::move(act),
                  ModalWatch::Options{.comeUpMs = timeoutMs})
    {
    }

    bool fired() const { return m_watch.fired(); }

private:
    ModalWatch m_watch;
};

// The same for the first modal window of type T, also one shown over another modal window,
// which is left to whoever drives it.
template <typename T> class WhenModalOf
{
public:
    explicit WhenModalOf(std::function<void(T &)> act, int timeoutMs = 60000)
        : m_watch([](QWidget *w) { return qobject_cast<T *>(w) != nullptr; },
                  [act = std::move(act)](QWidget *w) { act(*qobject_cast<T *>(w)); },
                  ModalWatch::Options{.comeUpMs = timeoutMs})
    {
    }

    bool fired() const { return m_watch.fired(); }
    // For a case where the window must not come up.
    void notExpected() { m_watch.notExpected(); }

private:
    ModalWatch m_watch;
};
