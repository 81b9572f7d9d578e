#include "MarcoDeFoco.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QFocusFrame>

MarcoDeFoco::MarcoDeFoco(QWidget *ventana)
    : QObject(ventana), m_ventana(ventana), m_marco(new QFocusFrame(ventana))
{
    m_marco->setObjectName(QStringLiteral("marcoDeFoco"));
    m_marco->hide();
    connect(qApp, &QApplication::focusChanged, this,
            [this](QWidget *, QWidget *ahora) { sigue(ahora); });
}

void MarcoDeFoco::sigue(QWidget *foco)
{
    if (!m_marco)
        return;
    const bool marca =
        foco && foco->window() == m_ventana &&
        (qobject_cast<QAbstractItemView *>(foco) || qobject_cast<QAbstractButton *>(foco));
    // A focus that left the window (a box, another window) leaves the ring where it was, as
    // the focus comes back there.
    if (foco && foco->window() != m_ventana)
        return;
    m_marco->setWidget(marca ? foco : nullptr);
}
