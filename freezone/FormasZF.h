#pragma once

#include <QString>
#include <QStringList>

class QGridLayout;
class QGroupBox;
class QLabel;
class QPushButton;
class QTreeWidget;
class QWidget;
class Entrel;

// The pieces the free-zone windows are built of.
namespace FormasZF {

QLabel *rotulo(QWidget *parent, const char *nombre, const QString &texto = QString());
// A value label: boxed, dark blue, selectable, as wide as `muestra`.
QLabel *valor(QWidget *parent, const char *nombre, int ancho = 12, bool derecha = false);
QGroupBox *marco(QWidget *parent, const char *nombre, const QString &titulo = QString());
QPushButton *boton(QWidget *parent, const char *nombre, const QString &texto);
Entrel *campo(QWidget *parent, const char *nombre);
// A list whose columns are each as wide as their caption and values, and whole within it.
QTreeWidget *lista(QWidget *parent, const char *nombre, const QStringList &columnas);
// The window's frame: fixed size, title only.
void ventanaFija(QWidget *window, const char *nombre, const QString &titulo);

} // namespace FormasZF
