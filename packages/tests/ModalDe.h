#pragma once

#include <QApplication>
#include <QDeadlineTimer>
#include <QTimer>

#include <functional>

#include <gtest/gtest.h>

// Acts on the first window of type T that comes up modal, also one shown from inside another
// modal window; each showing after the first is left alone.
template <typename T> class ModalDe
{
public:
    explicit ModalDe(std::function<void(T &)> act, int timeoutMs = 10000)
        : m_act(std::move(act)), m_deadline(timeoutMs)
    {
        m_poll.setInterval(10);
        QObject::connect(&m_poll, &QTimer::timeout, [this] { poll(); });
        m_poll.start();
    }
    ~ModalDe()
    {
        m_poll.stop();
        if (!m_fired && m_expected)
            ADD_FAILURE() << "the window did not come up modal";
    }
    ModalDe(const ModalDe &) = delete;
    ModalDe &operator=(const ModalDe &) = delete;

    // For a case where the window must not come up.
    void noEsperado() { m_expected = false; }
    bool fired() const { return m_fired; }

private:
    void poll()
    {
        if (auto *w = qobject_cast<T *>(QApplication::activeModalWidget())) {
            m_poll.stop();
            m_fired = true;
            m_act(*w);
        } else if (m_deadline.hasExpired()) {
            m_poll.stop();
        }
    }

    std::function<void(T &)> m_act;
    QDeadlineTimer m_deadline;
    QTimer m_poll;
    bool m_fired = false;
    bool m_expected = true;
};
