#pragma once

#include <QObject>

class QWidget;

// Whether the user has typed into a field of a window since it was filled: Escape then asks
// before the typed values are thrown away. Values the program writes itself do not count.
class CambiosTecleados : public QObject
{
public:
    // Watches every text field of the window, those of its data-entry fields included.
    explicit CambiosTecleados(QWidget *window);

    bool hay() const { return m_hay; }
    // The window's values are all stored or loaded again.
    void olvida() { m_hay = false; }

    // True when nothing was typed, or when the user agrees to lose it (the question defaults to
    // No, which keeps the window open).
    bool confirmaDescarte(QWidget *owner) const;

private:
    bool m_hay = false;
};
