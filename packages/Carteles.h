#pragma once

#include "StringTable.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QWidget>

#include <cstddef>

// A caption of the string table for a control of a form, found by its name.
struct Cartel
{
    const char *control;
    int texto;
};

// Labels take it as text, buttons as caption and frames as title.
template <std::size_t N> void PonCarteles(QWidget &form, const Cartel (&carteles)[N])
{
    for (const Cartel &c : carteles) {
        QWidget *w = form.findChild<QWidget *>(QLatin1String(c.control));
        Q_ASSERT(w);
        const QString texto = StringTable::text(c.texto);
        if (auto *l = qobject_cast<QLabel *>(w))
            l->setText(texto);
        else if (auto *b = qobject_cast<QPushButton *>(w))
            b->setText(texto);
        else if (auto *g = qobject_cast<QGroupBox *>(w))
            g->setTitle(texto);
    }
}
