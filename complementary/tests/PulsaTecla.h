#pragma once

#include <QAbstractButton>
#include <QCoreApplication>
#include <QTest>

// A button's access key pressed (Alt and its letter) on its window; returns once the button
// has shown itself pressed and clicked, as a person sees it.
inline void pulsaTecla(QWidget *ventana, Qt::Key letra, QAbstractButton *boton)
{
    QTest::keyClick(ventana, letra, Qt::AltModifier);
    for (int i = 0; i < 200 && boton->isDown(); ++i)
        QTest::qWait(5);
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}
