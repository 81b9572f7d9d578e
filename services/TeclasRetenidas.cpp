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
    deja();
    std::vector<std::unique_ptr<QEvent>> teclas;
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
    const QEvent::Type tipo = evento->type();
    if (tipo != QEvent::KeyPress && tipo != QEvent::KeyRelease && tipo != QEvent::InputMethod)
        return false;
    if (!m_reteniendo || !m_ventana || !receptor->isWidgetType() ||
        static_cast<QWidget *>(receptor)->window() != m_ventana)
        return false;
    m_teclas.emplace_back(evento->clone());
    evento->accept();
    return true;
}
