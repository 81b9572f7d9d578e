#pragma once

#include <QObject>

class QTabBar;
class QTabWidget;

// The pages of a tab widget reached from the keyboard wherever the focus is in its window:
// Alt and the underlined letter of a caption turn to that page and the focus goes on to the
// page's first field, where the next keystroke belongs.
class SolapasTeclado : public QObject
{
public:
    explicit SolapasTeclado(QTabWidget *solapas);

    // Turns to the next (1) or the previous (-1) enabled page, round from the last to the
    // first, and sends the focus on into the page.
    static void pasa(QTabWidget *solapas, int paso);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QTabWidget *m_solapas;
    QTabBar *m_barra;
};

// In every window of the program, Ctrl+Tab and Ctrl+PageDown turn to the next page of the tab
// widget that holds the focus (the window's first one when the focus is outside every tab
// widget), Ctrl+Shift+Tab and Ctrl+PageUp to the previous one.
void instalaSolapasTeclado();
