#pragma once

#include <QObject>
#include <QPointer>

#include <memory>
#include <vector>

class QEvent;
class QWidget;

// The keys typed into a window before what should take them can: a web page that is still
// starting loses them. From its making until suelta() the keys (and an input method's text)
// that reach the window or any of its widgets are held; suelta() hands them, in the order
// typed, each to the widget that then has the window's focus. Shortcuts (Escape) still act at
// once. Until the window has first been the active one, the keys that reach any other window of
// the program are held too (typed as the window was chosen, into the menu or the window it was
// chosen from), and a click there does nothing, as it will once the window is up.
class TeclasRetenidas : public QObject
{
public:
    explicit TeclasRetenidas(QWidget *ventana);
    ~TeclasRetenidas() override;

    bool reteniendo() const { return m_reteniendo; }
    // Delivers the held keys and lets the next ones through.
    void suelta();
    // Lets the next keys through and forgets the held ones (the window closed).
    void descarta();

protected:
    bool eventFilter(QObject *receptor, QEvent *evento) override;

private:
    void deja();

    QPointer<QWidget> m_ventana;
    std::vector<std::unique_ptr<QEvent>> m_teclas;
    bool m_reteniendo = true;
    // The window has been the active one: the keys typed since are its own.
    bool m_activada = false;
};
