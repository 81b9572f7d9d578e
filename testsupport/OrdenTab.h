#pragma once

// The keyboard's road through a window, for form tests: where Tab goes, and where it should.

#include "Entrel.h"
#include "ModalWatch.h"

#include <QApplication>
#include <QStringList>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>

namespace OrdenTab {

// The control a focused widget belongs to: the data-entry field around it, or itself.
inline QWidget *control(QWidget *w)
{
    for (QWidget *p = w; p; p = p->parentWidget())
        if (qobject_cast<Entrel *>(p))
            return p;
    return w;
}

inline QString nombre(QWidget *w)
{
    return w ? control(w)->objectName() : QStringLiteral("(nada)");
}

// The controls of `area` that Tab stops at (shown, enabled, taking Tab), in reading order: row
// by row from the top, left to right within a row.
inline QStringList deLectura(QWidget *area)
{
    QWidget *window = area->window();
    QList<QWidget *> paradas;
    for (QWidget *w : area->findChildren<QWidget *>()) {
        // A data-entry field stops Tab through its text box, which a closed field disables.
        if (qobject_cast<Entrel *>(w))
            continue;
        if (!(w->focusPolicy() & Qt::TabFocus) || !w->isVisibleTo(window) || !w->isEnabled())
            continue;
        QWidget *c = control(w);
        if (c == area || paradas.contains(c))
            continue;
        paradas.append(c);
    }
    const auto centro = [window](QWidget *w) {
        return w->mapTo(window, w->rect().center());
    };
    std::sort(paradas.begin(), paradas.end(), [&](QWidget *a, QWidget *b) {
        const QPoint pa = centro(a);
        const QPoint pb = centro(b);
        const int tolerancia = std::min(a->height(), b->height()) / 2;
        if (std::abs(pa.y() - pb.y()) > tolerancia)
            return pa.y() < pb.y();
        return pa.x() < pb.x();
    });
    QStringList nombres;
    for (QWidget *w : paradas)
        nombres << w->objectName();
    return nombres;
}

// The controls the focus visits from `desde`, Tab pressed `veces` times as a user does (every
// field left is validated on the way). The window is made active again after the events let
// through, as a window manager's late focus change may have taken the activation away.
inline QStringList conTab(QWidget *desde, int veces)
{
    QWidget *window = desde->window();
    if (auto *campo = qobject_cast<Entrel *>(desde))
        campo->SetFocus();
    else
        desde->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    EXPECT_TRUE(ModalSafety::activate(window));
    QStringList visitados{nombre(QApplication::focusWidget())};
    for (int i = 0; i < veces; ++i) {
        if (!window->isActiveWindow()) {
            EXPECT_TRUE(ModalSafety::activate(window));
        }
        QWidget *foco = QApplication::focusWidget();
        if (!foco)
            break;
        QTest::keyClick(foco, Qt::Key_Tab);
        for (int k = 0; k < 3; ++k)
            QCoreApplication::processEvents();
        visitados << nombre(QApplication::focusWidget());
    }
    return visitados;
}

} // namespace OrdenTab
