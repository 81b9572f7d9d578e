#include "FormasZF.h"

#include "AnchoSegunFuente.h"
#include "Entrel.h"
#include "UtilFncWindows.h"

#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

namespace FormasZF {

QLabel *rotulo(QWidget *parent, const char *nombre, const QString &texto)
{
    auto *l = new QLabel(texto, parent);
    l->setObjectName(QLatin1String(nombre));
    return l;
}

QLabel *descripcion(QWidget *parent, const char *nombre)
{
    auto *l = rotulo(parent, nombre);
    l->setMinimumWidth(l->fontMetrics().averageCharWidth() * 40);
    return l;
}

QLabel *valor(QWidget *parent, const char *nombre, int ancho, bool derecha)
{
    auto *l = rotulo(parent, nombre);
    l->setFrameShape(QFrame::Box);
    l->setStyleSheet(QStringLiteral("color: darkblue"));
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    l->setMinimumWidth(l->fontMetrics().horizontalAdvance(QString(ancho, u'W')));
    if (derecha)
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

QGroupBox *marco(QWidget *parent, const char *nombre, const QString &titulo)
{
    auto *g = new QGroupBox(titulo, parent);
    g->setObjectName(QLatin1String(nombre));
    return g;
}

QPushButton *boton(QWidget *parent, const char *nombre, const QString &texto)
{
    auto *b = new QPushButton(texto, parent);
    b->setObjectName(QLatin1String(nombre));
    b->setAutoDefault(false);
    return b;
}

Entrel *campo(QWidget *parent, const char *nombre)
{
    auto *c = new Entrel(parent);
    c->setObjectName(QLatin1String(nombre));
    return c;
}

QTreeWidget *lista(QWidget *parent, const char *nombre, const QStringList &columnas)
{
    auto *l = new QTreeWidget(parent);
    l->setObjectName(QLatin1String(nombre));
    l->setHeaderLabels(columnas);
    l->setRootIsDecorated(false);
    l->setSortingEnabled(false);
    l->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Its window is as wide as its columns when it is placed; the rows that come once it shows
    // wrap their words within the list rather than widen the window or hide behind a
    // horizontal scroll bar.
    AnchoSegunFuente::columnasQueCaben(l);
    AnchoSegunFuente::listaEntera(l);
    return l;
}

void ventanaFija(QWidget *window, const char *nombre, const QString &titulo)
{
    window->setObjectName(QLatin1String(nombre));
    window->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::MSWindowsFixedSizeDialogHint);
    window->setWindowTitle(titulo);
    if (auto *d = qobject_cast<QDialog *>(window))
        d->setModal(true);
    // The size it is centred with is the one it keeps, whatever a declaration or a query brings.
    UtilFnc::TamanoDefinitivo(window);
}

} // namespace FormasZF
