#pragma once

#include <QObject>

class QTabBar;
class QTabWidget;

// The pages of a tab widget reached from the keyboard wherever the focus is in its window:
// Ctrl+Tab and Ctrl+Shift+Tab turn to the next or the previous enabled page, Alt and the
// underlined letter of a caption to that page; either way the focus goes on to the page's
// first field, where the next keystroke belongs.
class SolapasTeclado : public QObject
{
public:
    explicit SolapasTeclado(QTabWidget *solapas);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void pasa(int paso);
    void entraEnPagina();

    QTabWidget *m_solapas;
    QTabBar *m_barra;
};
