#pragma once

#include <QApplication>
#include <QDeadlineTimer>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>

// Runs `act` on the modal window once it is up, while the code under test waits in exec().
// The watch ends with the scope; a modal window that never came up (within the time-out, or
// by the end of the scope) fails the test.
class WhenModal
{
public:
    explicit WhenModal(std::function<void(QWidget *)> act, int timeoutMs = 10000)
        : m_act(std::move(act)), m_deadline(timeoutMs)
    {
        m_poll.setInterval(10);
        QObject::connect(&m_poll, &QTimer::timeout, [this] { poll(); });
        m_poll.start();
    }
    ~WhenModal()
    {
        m_poll.stop();
        if (!m_fired && !m_timedOut)
            ADD_FAILURE() << "no modal window came up";
    }
    WhenModal(const WhenModal &) = delete;
    WhenModal &operator=(const WhenModal &) = delete;

    bool fired() const { return m_fired; }

private:
    void poll()
    {
        if (QWidget *w = QApplication::activeModalWidget()) {
            m_poll.stop();
            m_fired = true;
            m_act(w);
        } else if (m_deadline.hasExpired()) {
            m_poll.stop();
            m_timedOut = true;
            ADD_FAILURE() << "no modal window came up within the time-out";
        }
    }

    std::function<void(QWidget *)> m_act;
    QDeadlineTimer m_deadline;
    QTimer m_poll;
    bool m_fired = false;
    bool m_timedOut = false;
};
