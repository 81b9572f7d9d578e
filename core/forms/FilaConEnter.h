#pragma once

#include <QObject>

#include <functional>

class QTreeView;

// Enter on a list's current row takes the row as a double click does: a broker picks from a
// list with the arrows and Enter. The key is the list's own, so the window's default button
// does not take it as well; with no current row it goes on to the window as before.
class FilaConEnter : public QObject
{
public:
    FilaConEnter(QTreeView *lista, std::function<void()> toma);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QTreeView *m_lista;
    std::function<void()> m_toma;
};
