#pragma once

// A window's fields passed over with the keyboard and left as they stood, for form tests: what
// a broker does who only looks at what is stored.

#include "Entrel.h"
#include "ModalWatch.h"
#include "OrdenTab.h"

#include <QApplication>
#include <QSet>
#include <QStringList>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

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

// The pages of `solapas` turned from the keyboard: from each enabled page, with the focus put
// by `enfoca` (on a field of the window), Ctrl+Tab, Ctrl+Shift+Tab (as a test sends it and as X
// sends it), Ctrl+PageDown and Ctrl+PageUp each pressed once. What went elsewhere than the next
// or the previous enabled page, one line each; empty when every key turned as it should.
inline QStringList pasosDeSolapas(QTabWidget *solapas, const std::function<void()> &enfoca)
{
    QList<int> abiertas;
    for (int i = 0; i < solapas->count(); ++i)
        if (solapas->isTabEnabled(i) && solapas->isTabVisible(i))
            abiertas << i;
    if (abiertas.size() < 2)
        return {QStringLiteral("fewer than two pages open")};
    const struct
    {
        const char *nombre;
        Qt::Key tecla;
        Qt::KeyboardModifiers mods;
        int paso;
    } teclas[] = {
        {"Ctrl+Tab", Qt::Key_Tab, Qt::ControlModifier, 1},
        {"Ctrl+Shift+Tab", Qt::Key_Tab, Qt::ControlModifier | Qt::ShiftModifier, -1},
        {"Ctrl+Shift+Backtab", Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, -1},
        {"Ctrl+PageDown", Qt::Key_PageDown, Qt::ControlModifier, 1},
        {"Ctrl+PageUp", Qt::Key_PageUp, Qt::ControlModifier, -1},
    };
    QStringList fallos;
    for (const auto &t : teclas) {
        for (int desde = 0; desde < abiertas.size(); ++desde) {
            solapas->setCurrentIndex(abiertas[desde]);
            enfoca();
            for (int k = 0; k < 3; ++k)
                QCoreApplication::processEvents();
            ModalSafety::activate(solapas->window());
            QWidget *foco = QApplication::focusWidget();
            QTest::keyClick(foco ? foco : solapas->window(), t.tecla, t.mods);
            for (int k = 0; k < 3; ++k)
                QCoreApplication::processEvents();
            const int n = int(abiertas.size());
            const int hacia = abiertas[((desde + t.paso) % n + n) % n];
            if (solapas->currentIndex() != hacia)
                fallos << QStringLiteral("%1 from page %2: page %3, not %4")
                              .arg(QLatin1String(t.nombre))
                              .arg(abiertas[desde])
                              .arg(solapas->currentIndex())
                              .arg(hacia);
        }
    }
    return fallos;
}

} // namespace Recorrido
