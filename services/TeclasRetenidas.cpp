/*
 * Queues copies of key events through an application-wide filter, then either replays them or
 * drops them. Both ways out go through deja(), and nothing starts the holding again, so an object
 * serves one wait only.
 */
#include "TeclasRetenidas.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

TeclasRetenidas::TeclasRetenidas(QWidget *ventana) : QObject(ventana), m_ventana(ventana)
{
    qApp->installEventFilter(this);
}

TeclasRetenidas::~TeclasRetenidas() = default;

void TeclasRetenidas::suelta()
{
    if (!m_reteniendo)
        return;
    // The filter goes first: sendEvent passes through application filters, and the replayed keys
    // would be held again.
    deja();
    std::vector<std::unique_ptr<QEvent>> teclas;
    // Moved to a local list, so a key's handler that calls descarta() cannot empty the one being
    // walked.
    teclas.swap(m_teclas);
    for (const std::unique_ptr<QEvent> &tecla : teclas) {
        // A key may close the window, or move the focus for the next one.
        if (!m_ventana || !m_ventana->isVisible())
            return;
        QWidget *destino = m_ventana->focusWidget();
        QCoreApplication::sendEvent(destino ? destino : m_ventana.data(), tecla.get());
    }
}

void TeclasRetenidas::descarta()
{
    deja();
    m_teclas.clear();
}

void TeclasRetenidas::deja()
{
    m_reteniendo = false;
    qApp->removeEventFilter(this);
}

bool TeclasRetenidas::eventFilter(QObject *receptor, QEvent *evento)
{
    // Qt offers a key to the native window object before the widget; holding only the widget's
    // event avoids queuing it twice.
    if (!m_reteniendo || !m_ventana || !receptor->isWidgetType())
        return false;
    const bool propia = static_cast<QWidget *>(receptor)->window() == m_ventana;
    // Until the window has the keyboard, a key typed goes where it went before it showed.
    m_activada = m_activada || m_ventana->isActiveWindow();
    const bool antes = !m_activada;
    switch (evento->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::InputMethod:
        if (!propia && !antes)
            return false;
        // Cloned because the original event does not outlive its delivery.
        m_teclas.emplace_back(evento->clone());
        evento->accept();
        return true;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
        return !propia && antes;
    default:
        return false;
    }
}
