#pragma once

// A window's fields passed over with the keyboard and left as they stood, for form tests: what
// a broker does who only looks at what is stored.

#include "Entrel.h"
#include "ModalWatch.h"
#include "OrdenTab.h"

#include <QApplication>
#include <QSet>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace Recorrido {

// From the control with the focus, `teclas` presses of `tecla` (Tab or Enter; Tab where the
// focus is on no data-entry field, as Enter there would press a button) on each enabled page
// of `solapas`, then Ctrl+Tab to the next page; without pages, on the window as it is. No
// window may come up on the way: one that does fails the test and is closed. The controls
// visited, by name.
inline QSet<QString> porCampos(QTabWidget *solapas, Qt::Key tecla = Qt::Key_Tab, int teclas = 30)
{
    const ModalWatch ninguna(
        [](QWidget *) { return true; },
        [](QWidget *w) {
            ADD_FAILURE() << "a window came up: " << ModalSafety::describe(w).toStdString();
            ModalSafety::forceClose(w);
        },
        ModalWatch::Options{.leftOpenMs = 2000, .expected = false, .everyTime = true});
    int paginas = 1;
    if (solapas) {
        paginas = 0;
        for (int i = 0; i < solapas->count(); ++i)
            paginas += solapas->isTabEnabled(i) ? 1 : 0;
    }
    QSet<QString> vistos;
    for (int p = 0; p < paginas; ++p) {
        for (int i = 0; i < teclas; ++i) {
            QWidget *foco = QApplication::focusWidget();
            if (!foco)
                break;
            const bool enCampo = qobject_cast<Entrel *>(OrdenTab::control(foco));
            QTest::keyClick(foco, enCampo ? tecla : Qt::Key_Tab);
            for (int k = 0; k < 3; ++k)
                QCoreApplication::processEvents();
            vistos << OrdenTab::nombre(QApplication::focusWidget());
        }
        if (QWidget *foco = QApplication::focusWidget(); foco && solapas)
            QTest::keyClick(foco, Qt::Key_Tab, Qt::ControlModifier);
    }
    return vistos;
}

} // namespace Recorrido
