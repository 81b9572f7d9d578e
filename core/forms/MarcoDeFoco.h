#pragma once

#include <QFocusFrame>
#include <QObject>
#include <QPointer>

class QWidget;

// A ring around the list or the button of a window that holds the focus. The style marks a
// focused list only on its current row, an empty one not at all, and a focused button faintly:
// a broker who tabs onto them could not tell where the next key goes.
class MarcoDeFoco : public QObject
{
public:
    explicit MarcoDeFoco(QWidget *ventana);

    // The ring, for tests: shown around the focused list or button, hidden otherwise.
    QFocusFrame *marco() const { return m_marco; }

private:
    void sigue(QWidget *foco);

    QWidget *m_ventana;
    QPointer<QFocusFrame> m_marco;
};
