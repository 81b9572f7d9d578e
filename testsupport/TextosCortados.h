#pragma once

// Whether a window shows every text whole, for form tests: each caption of a label, a button
// and a list's header, and each cell or line of a list, measured in its widget's font against
// the room the widget gives it at its present size; what a list shows only once scrolled
// sideways counts as cut.

#include <QApplication>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QScrollBar>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTreeView>
#include <QWidget>

#include <algorithm>

namespace TextosCortados {

// The text as drawn: a single "&" marks the mnemonic and takes no room.
inline QString sinMnemonico(QString texto)
{
    texto.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    texto.remove(u'&');
    return texto.replace(u'\x01', u'&');
}

// "window/widget: text (needs N px, has M)" for every text shown cut; empty when none is.
inline QStringList de(QWidget *ventana)
{
    // Measured as the window shows them: what is pending (layouts, widths that follow the
    // rows) settles first, as it does before the broker sees the window.
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
    QStringList cortados;
    const auto anota = [&](const QWidget *w, const QString &texto, int necesita, int tiene) {
        if (necesita > tiene)
            cortados << QStringLiteral("%1/%2: \"%3\" (needs %4 px, has %5)")
                            .arg(ventana->objectName(), w->objectName(), texto)
                            .arg(necesita)
                            .arg(tiene);
    };
    for (QLabel *l : ventana->findChildren<QLabel *>()) {
        if (!l->isVisibleTo(ventana) || l->text().isEmpty() || Qt::mightBeRichText(l->text()))
            continue;
        if (l->wordWrap()) {
            // Its lines within its height at its width.
            const int alto = l->heightForWidth(l->width());
            if (alto > l->height())
                cortados << QStringLiteral("%1/%2: \"%3\" (needs %4 px high, has %5)")
                                .arg(ventana->objectName(), l->objectName(),
                                     sinMnemonico(l->text()))
                                .arg(alto)
                                .arg(l->height());
            continue;
        }
        const int margen = 2 * l->margin() + (l->indent() > 0 ? l->indent() : 0);
        for (const QString &linea : sinMnemonico(l->text()).split(u'\n'))
            anota(l, linea, l->fontMetrics().horizontalAdvance(linea) + margen,
                  l->contentsRect().width());
    }
    for (QPushButton *b : ventana->findChildren<QPushButton *>()) {
        if (!b->isVisibleTo(ventana) || b->text().isEmpty())
            continue;
        const QString texto = sinMnemonico(b->text());
        QStyleOptionButton opcion;
        opcion.initFrom(b);
        opcion.text = b->text();
        const QRect contenido =
            b->style()->subElementRect(QStyle::SE_PushButtonContents, &opcion, b);
        anota(b, texto, b->fontMetrics().horizontalAdvance(texto), contenido.width());
    }
    for (QTreeView *lista : ventana->findChildren<QTreeView *>()) {
        if (!lista->isVisibleTo(ventana) || !lista->model())
            continue;
        const QAbstractItemModel *modelo = lista->model();
        const QHeaderView *cabecera = lista->header();
        const int margenCabecera =
            2 * cabecera->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, cabecera);
        const int margenCelda =
            2 * (lista->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, lista) + 1);
        const QFontMetrics fmCabecera(cabecera->font());
        const QFontMetrics fmCelda(lista->font());
        // What lies past the list's right edge is seen only by scrolling it sideways: a column
        // has the room between its left edge and the edge of the list, when that is less.
        const int visible = lista->viewport()->width();
        for (int c = 0; c < modelo->columnCount(); ++c) {
            if (lista->isColumnHidden(c))
                continue;
            const int ancho = std::min(lista->columnWidth(c),
                                       visible - cabecera->sectionPosition(c));
            const QString titulo = modelo->headerData(c, Qt::Horizontal).toString();
            if (!cabecera->isHidden() && !titulo.isEmpty())
                anota(lista, titulo, fmCabecera.horizontalAdvance(titulo) + margenCabecera, ancho);
            for (int f = 0; f < modelo->rowCount(); ++f) {
                const QModelIndex indice = modelo->index(f, c);
                const QString celda = modelo->data(indice).toString();
                if (celda.trimmed().isEmpty())
                    continue;
                if (!lista->wordWrap()) {
                    anota(lista, celda, fmCelda.horizontalAdvance(celda) + margenCelda, ancho);
                    continue;
                }
                // A list that wraps its cells breaks them at blanks: each word within the
                // column, and the lines within the row's height.
                int palabra = 0;
                for (const QString &p : celda.split(u' ', Qt::SkipEmptyParts))
                    palabra = std::max(palabra, fmCelda.horizontalAdvance(p));
                anota(lista, celda, palabra + margenCelda, ancho);
                const QRect lineas = fmCelda.boundingRect(
                    QRect(0, 0, std::max(1, ancho - margenCelda), 1 << 20),
                    Qt::TextWordWrap, celda);
                const int alto = lista->visualRect(indice).height();
                if (alto > 0 && lineas.height() > alto)
                    cortados << QStringLiteral("%1/%2: \"%3\" (needs %4 px high, has %5)")
                                    .arg(ventana->objectName(), lista->objectName(), celda)
                                    .arg(lineas.height())
                                    .arg(alto);
            }
        }
    }
    // A plain list's lines, each with its check box or icon, within the list's width.
    for (QListView *lista : ventana->findChildren<QListView *>()) {
        if (!lista->isVisibleTo(ventana) || !lista->model() || lista->isWrapping() ||
            lista->viewMode() != QListView::ListMode)
            continue;
        const QAbstractItemModel *modelo = lista->model();
        const int visible = lista->viewport()->width();
        const int desde = lista->horizontalScrollBar()->value();
        for (int f = 0; f < modelo->rowCount(); ++f) {
            const QModelIndex indice = modelo->index(f, lista->modelColumn());
            const QString linea = indice.data().toString();
            if (linea.trimmed().isEmpty())
                continue;
            // The line as the list lays it out, from its left edge, scroll aside.
            const QRect caja = lista->visualRect(indice).translated(desde, 0);
            const int necesita = caja.x() + lista->sizeHintForIndex(indice).width();
            anota(lista, linea, necesita, visible);
        }
    }
    return cortados;
}

// "window: title (needs N px, has M)" when the window's title bar cannot show its title whole:
// the frame narrower than the title in the title bar's font and the frame's icon and three
// buttons beside it with the room between them (five squares as high as the title bar, or as
// the style's where the frame is not known or thinner). Empty when it can.
inline QStringList titulo(QWidget *ventana)
{
    const QString texto = ventana->windowTitle();
    if (texto.isEmpty())
        return {};
    const int marco = ventana->geometry().top() - ventana->frameGeometry().top();
    const int barra =
        std::max(marco, ventana->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, ventana));
    const int necesita =
        QFontMetrics(QApplication::font("QMdiSubWindowTitleBar")).horizontalAdvance(texto) +
        5 * barra;
    // A frame reported narrower than its window is one the window manager has not given yet
    // (seen under load): the window's own width is what it has then.
    const int tiene = std::max(ventana->frameGeometry().width(), ventana->width());
    if (necesita <= tiene)
        return {};
    return {QStringLiteral("%1: title \"%2\" (needs %3 px, has %4)")
                .arg(ventana->objectName(), texto)
                .arg(necesita)
                .arg(tiene)};
}

} // namespace TextosCortados
