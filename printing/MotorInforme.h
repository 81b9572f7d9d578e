#pragma once

#include "RangoImpresion.h"

struct ControlDiseno;
struct Diseno;

#include <QString>

#include <functional>
#include <memory>

class InformeImp;
class QPagedPaintDevice;
class QPainter;
class QPrinter;
class QRectF;

// The report engine: runs a layout's passes and draws each printed band as a page of its
// own, at the layout's places in twips, on a PDF file or a printer.
namespace MotorInforme {

// Where a control's text is painted, in twips on the band, however far it runs past its box;
// empty when it has no text.
QRectF AreaTexto(const ControlDiseno &control);

// Draws the band as it stands onto a painter whose unit is the twip.
void DibujaBanda(QPainter &painter, const InformeImp &informe);

// Where the pages go: a device made when the first page is drawn, so that a run that prints
// nothing leaves nothing behind.
class Salida
{
public:
    using Fabrica = std::function<std::unique_ptr<QPagedPaintDevice>()>;
    explicit Salida(Fabrica fabrica);
    // On a device that the caller keeps (a printer).
    explicit Salida(QPagedPaintDevice &device);
    ~Salida();
    Salida(const Salida &) = delete;
    Salida &operator=(const Salida &) = delete;

    // Starts a new page of the layout's paper and gives a painter in twips on it.
    QPainter &NuevaPagina(const Diseno &diseno);
    // Ends the document; raises when the device failed.
    void Termina();
    int Paginas() const { return m_paginas; }

private:
    Fabrica m_fabrica;
    std::unique_ptr<QPagedPaintDevice> m_propio;
    QPagedPaintDevice *m_device = nullptr;
    std::unique_ptr<QPainter> m_painter;
    int m_paginas = 0;
};

// Runs the layout: before each pass Detail_Format; a pass it asks for prints a page.
// Returns the number of pages printed.
int Imprime(InformeImp &informe, Salida &salida);

// Prints the named layout once per copy, 1 to copias, each copy from a layout created anew
// with that copy number in the range. Returns the number of pages printed.
int ImprimeCopias(const QString &diseno, RangoImpresion rango, int copias, Salida &salida);

// A PDF file of Letter pages; nothing is written when nothing prints.
Salida::Fabrica Pdf(const QString &path);

} // namespace MotorInforme
