#pragma once

#include <QApplication>

// The hourglass for the length of a scope, lifted while the user chooses in a picker and
// cleared on every way out.
class Reloj
{
public:
    Reloj() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~Reloj()
    {
        if (m_puesto)
            QApplication::restoreOverrideCursor();
    }
    Reloj(const Reloj &) = delete;
    Reloj &operator=(const Reloj &) = delete;
    void pausa()
    {
        if (m_puesto)
            QApplication::restoreOverrideCursor();
        m_puesto = false;
    }
    void reanuda()
    {
        if (!m_puesto)
            QApplication::setOverrideCursor(Qt::WaitCursor);
        m_puesto = true;
    }

private:
    bool m_puesto = true;
};
