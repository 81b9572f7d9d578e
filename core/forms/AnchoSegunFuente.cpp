#include "AnchoSegunFuente.h"

#include "Entrel.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTimer>
#include <QTreeWidget>

namespace AnchoSegunFuente {
namespace {

// Room around a cell's text: the item's margins and the sort arrow of a header.
constexpr int MargenCelda = 16;
// Room between a window's edge and what is placed nearest to it.
constexpr int MargenVentana = 8;

void ensancha(QTreeWidget *lista)
{
    const QFontMetrics fm(lista->font());
    const QFontMetrics fmCabecera(lista->header()->font());
    QTreeWidgetItem *cabecera = lista->headerItem();
    for (int c = 0; c < lista->columnCount(); ++c) {
        if (lista->isColumnHidden(c))
            continue;
        int ancho = fmCabecera.horizontalAdvance(cabecera->text(c)) + MargenCelda;
        for (int i = 0; i < lista->topLevelItemCount(); ++i)
            ancho = qMax(ancho, fm.horizontalAdvance(lista->topLevelItem(i)->text(c)) +
                                    MargenCelda);
        if (lista->columnWidth(c) < ancho)
            lista->setColumnWidth(c, ancho);
    }
}

} // namespace

void columnas(QTreeWidget *lista)
{
    ensancha(lista);
    // Rows come one by one; the columns are measured once the loading is over.
    auto *pendiente = new QTimer(lista);
    pendiente->setSingleShot(true);
    pendiente->setInterval(0);
    QObject::connect(pendiente, &QTimer::timeout, lista, [lista] { ensancha(lista); });
    const auto mide = [pendiente] { pendiente->start(); };
    QAbstractItemModel *modelo = lista->model();
    QObject::connect(modelo, &QAbstractItemModel::rowsInserted, pendiente, mide);
    QObject::connect(modelo, &QAbstractItemModel::dataChanged, pendiente, mide);
    QObject::connect(modelo, &QAbstractItemModel::headerDataChanged, pendiente, mide);
    QObject::connect(modelo, &QAbstractItemModel::modelReset, pendiente, mide);
}

void campo(Entrel *campo, const QString &muestra)
{
    QLineEdit *edit = campo->lineEdit();
    QStyleOptionFrame opcion;
    opcion.initFrom(edit);
    const QSize texto(QFontMetrics(edit->font()).horizontalAdvance(muestra), edit->height());
    const int ancho =
        edit->style()->sizeFromContents(QStyle::CT_LineEdit, &opcion, texto, edit).width() +
        QFontMetrics(edit->font()).averageCharWidth();
    if (edit->minimumWidth() < ancho)
        edit->setMinimumWidth(ancho);
}

void rotulo(QLabel *rotulo)
{
    const int ancho = rotulo->sizeHint().width();
    if (rotulo->width() >= ancho)
        return;
    rotulo->resize(ancho, rotulo->height());
    QWidget *ventana = rotulo->window();
    const int derecha = rotulo->mapTo(ventana, QPoint(ancho, 0)).x() + MargenVentana;
    if (ventana->width() >= derecha)
        return;
    if (ventana->minimumWidth() == ventana->maximumWidth())
        ventana->setFixedWidth(derecha);
    else
        ventana->resize(derecha, ventana->height());
}

} // namespace AnchoSegunFuente
