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
// The widest values of the central system's free-zone replies, by their format: a list's
// columns are made as wide before its rows come (AnchoSegunFuente::muestras).
namespace Muestra {
inline const QString Declaracion = QStringLiteral("26001ZFI1000001P");
inline const QString Fecha = QStringLiteral("00/00/0000");
inline const QString Posicion = QStringLiteral("0000.00.00.000W");
inline const QString Cuit = QStringLiteral("00000000000");
inline const QString Deposito = QStringLiteral("WWWW");
inline const QString Unidad = QStringLiteral("WWW");
inline const QString Cantidad = QStringLiteral("(000.000.000)");
inline const QString Monto = QStringLiteral("000000000.00");
inline const QString Estado = QStringLiteral("WWWW");
inline const QString Item = QStringLiteral("0000");
} // namespace Muestra

// A label that shows a description the central system or a reference table gives: room for
// one of 40 characters, so that a name that comes once the window shows finds it.
QLabel *descripcion(QWidget *parent, const char *nombre);

// The window's frame: fixed size, title only.
void ventanaFija(QWidget *window, const char *nombre, const QString &titulo);

} // namespace FormasZF
