#pragma once

#include <QList>
#include <QString>
#include <Qt>

// One control of a report layout, at its place in twips from the band's top left corner.
struct ControlDiseno
{
    enum class Tipo { Campo, Etiqueta, Regla, Imagen };

    Tipo tipo = Tipo::Campo;
    QString nombre;
    // A rule runs from (left, top) to (width, height), which hold its other end.
    int left = 0, top = 0, width = 0, height = 0;
    QString fuente; // the font name of the layout ("Arial", "Trebuchet MS", ...)
    double puntos = 0;
    QString texto; // a field's text, a label's caption; the design text when loaded
    bool borde = false;
    bool negrita = false;
    bool fondoGris = false;
    bool vertical = false; // written upwards, as the band titles are
    bool marcaDeAgua = false;
    bool centrado = false;
    bool varias = false; // a field of several lines
};

// A layout as the stored design gives it: one detail band holding its controls in band order.
struct Diseno
{
    QString nombre;
    int altoBanda = 0;
    int anchoImpresion = 0;
    QList<ControlDiseno> controles;

    // The stored design of the named layout; raises when there is none.
    static Diseno Carga(const QString &nombre);
    // Reads a design from its text: one control a line, tab-separated (kind, name, left, top,
    // width, height, font, points, flags, text); lines starting with "#" are remarks. Raises,
    // naming the line, on a line it cannot read.
    static Diseno Lee(const QString &nombre, const QString &texto);
};
