#pragma once

// Whether the focus ring of a control is seen, for window tests: read off the window as it is
// drawn, so that a ring that stands where what holds the control cuts it off counts as none.

#include <QColor>
#include <QImage>
#include <QPalette>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QStyle>
#include <QWidget>

#include <algorithm>

namespace AnilloVisible {

// The sides of `control` on which no ring shows ("top", "left", ...); empty when it is ringed
// all round. The ring is drawn in the window's text colour, just outside the control's edge
// or, where there is no room around it, just inside.
inline QStringList ladosSinAnillo(QWidget *control)
{
    QWidget *ventana = control->window();
    const QImage imagen = ventana->grab().toImage();
    const qreal escala = imagen.devicePixelRatio();
    const QColor texto = ventana->palette().color(QPalette::WindowText);
    const int m = std::max(1, control->style()->pixelMetric(QStyle::PM_FocusFrameHMargin,
                                                            nullptr, control));
    // What is seen of the control: a part that what holds it cuts off shows no ring either.
    QRect r(control->mapTo(ventana, QPoint()), control->size());
    for (const QWidget *p = control->parentWidget(); p && p != ventana; p = p->parentWidget())
        r &= QRect(p->mapTo(ventana, QPoint()), p->size());
    const auto pintado = [&](QPoint p) {
        const QPoint enImagen = p * escala;
        return imagen.rect().contains(enImagen) && QColor(imagen.pixel(enImagen)) == texto;
    };
    // On each side, at its middle, the pixels across the edge from just outside to just inside.
    const struct
    {
        const char *lado;
        QPoint borde;
        QPoint haciaAdentro;
    } lados[] = {{"top", {r.center().x(), r.top()}, {0, 1}},
                 {"bottom", {r.center().x(), r.bottom()}, {0, -1}},
                 {"left", {r.left(), r.center().y()}, {1, 0}},
                 {"right", {r.right(), r.center().y()}, {-1, 0}}};
    QStringList faltan;
    for (const auto &l : lados) {
        bool visto = true;
        // Outside, a ring of m pixels ending at the edge...
        for (int i = 1; i <= m && visto; ++i)
            visto = pintado(l.borde - l.haciaAdentro * i);
        if (!visto) {
            // ... or inside, from the edge in.
            visto = true;
            for (int i = 0; i < m && visto; ++i)
                visto = pintado(l.borde + l.haciaAdentro * i);
        }
        if (!visto)
            faltan << QString::fromLatin1(l.lado);
    }
    return faltan;
}

} // namespace AnilloVisible
