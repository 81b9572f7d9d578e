/*
 * Draws layouts, whose measures are in twips, on a printer, a PDF file or any other paged device.
 * For each pass Imprime clears the request, lets the layout fill its band and, if the layout asked
 * for the pass, opens a page on the Salida and draws the band there. The Salida keeps one device
 * and one painter from its first page on, so copies or layouts printed on the same Salida form a
 * single job. Termina closes that job and reports a failure.
 */
#include "MotorInforme.h"

#include "FuentesImpresion.h"
#include "InformeImp.h"
#include "ZelError.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>

#include <algorithm>

namespace MotorInforme {

namespace {

constexpr int TwipsPorPulgada = 1440;
const QColor Gris(0xE0, 0xE0, 0xE0);

const QImage &logo()
{
    static const QImage image(QStringLiteral(":/zel/printing/logo.png"));
    return image;
}

// Used for both measuring and drawing, so that AreaTexto counts the same line breaks that
// dibujaTexto prints.
QString lineas(const QString &texto)
{
    return QString(texto).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

int banderas(const ControlDiseno &c)
{
    const int flags = (c.centrado ? Qt::AlignHCenter : Qt::AlignLeft) |
                      (c.centrado || c.vertical ? Qt::AlignVCenter : Qt::AlignTop);
    // Only vertical text wraps; other text breaks just at its own line feeds.
    return c.vertical ? flags | Qt::AlignHCenter | Qt::TextWordWrap : flags;
}

// The size a one-line field prints at: its own, or smaller until the whole text fits its box
// (a name followed by its IVA condition, a long number): a printed value is never cut. Never
// below five points, where the form stops being legible; past that the box cuts it.
double puntosQueCaben(const ControlDiseno &c)
{
    constexpr double Minimo = 5.0;
    if (c.tipo != ControlDiseno::Tipo::Campo || c.vertical || c.texto.contains(u'\n') ||
        c.puntos <= Minimo)
        return c.puntos;
    // The font is sized in twips, so the text's advance compares directly with the box width. A
    // 10-point field tries 9.75, 9.5 and so on; from 5.1 the next step gives 5, not 4.85, and the
    // loop ends.
    double puntos = c.puntos;
    while (puntos > Minimo &&
           QFontMetricsF(FuentesImpresion::EnTwips(c.fuente, puntos, c.negrita))
                   .horizontalAdvance(c.texto) > c.width)
        puntos = std::max(Minimo, puntos - 0.25);
    return puntos;
}

void dibujaTexto(QPainter &p, const ControlDiseno &c, const QRect &r)
{
    if (c.texto.isEmpty())
        return;
    p.setFont(FuentesImpresion::EnTwips(c.fuente, puntosQueCaben(c), c.negrita));
    p.setPen(c.marcaDeAgua ? Gris : Qt::black);
    if (c.vertical) {
        // Written upwards along the band's left edge.
        p.save();
        // With the origin at the box's bottom left and a quarter turn back, x runs up the page and
        // y to the right. That is why the rectangle takes the box's height as its width.
        p.translate(r.left(), r.bottom());
        p.rotate(-90);
        p.drawText(QRect(0, 0, r.height(), r.width()), banderas(c), c.texto);
        p.restore();
        return;
    }
    p.drawText(r, banderas(c), lineas(c.texto));
}

} // namespace

QRectF AreaTexto(const ControlDiseno &c)
{
    if (c.texto.trimmed().isEmpty())
        return QRectF();
    const QFontMetricsF medida(FuentesImpresion::EnTwips(c.fuente, c.puntos, c.negrita));
    if (c.vertical) {
        // Measured along the turned box, then turned back onto the band.
        const QRectF girada =
            medida.boundingRect(QRectF(0, 0, c.height, c.width), banderas(c), c.texto);
        // Distance along the turned text is counted from the box's bottom, so its far end becomes
        // the top edge. With top 100, height 1000 and a right end at 700, the area starts at 400.
        return QRectF(c.left + girada.top(), c.top + c.height - girada.right(), girada.height(),
                      girada.width());
    }
    const QString texto = lineas(c.texto);
    const QRectF caja(c.left, c.top, c.width, c.height);
    const QRectF renglones = medida.boundingRect(caja, banderas(c), texto);
    if (texto.contains(u'\n'))
        return renglones;
    // One line: where its letters are inked, leading and trailing blanks left out.
    const QString letras = texto.trimmed();
    const qsizetype antes = texto.indexOf(letras);
    // The tight rectangle is relative to the baseline, so it moves down by the ascent and right by
    // the width of the leading blanks. For a text of two blanks and "12", antes is 2.
    const QRectF tinta = medida.tightBoundingRect(letras);
    return tinta.translated(renglones.left() + medida.horizontalAdvance(texto.left(antes)),
                            renglones.top() + medida.ascent());
}

void DibujaBanda(QPainter &p, const InformeImp &informe)
{
    for (const ControlDiseno &c : informe.Banda().controles) {
        const QRect r(c.left, c.top, c.width, c.height);
        switch (c.tipo) {
        case ControlDiseno::Tipo::Regla:
            p.setPen(QPen(Qt::black, 15));
            // For a rule, width and height hold the end point, not a size: left 100, top 50, width
            // 900, height 50 draws a level line from x 100 to x 900.
            p.drawLine(c.left, c.top, c.width, c.height);
            break;
        case ControlDiseno::Tipo::Imagen:
            p.drawImage(r, logo());
            break;
        case ControlDiseno::Tipo::Etiqueta:
        case ControlDiseno::Tipo::Campo:
            // Grey goes first, then the border, then the text, so that the fill covers neither.
            // The restore drops the clip and the pen before the next control.
            p.save();
            if (c.fondoGris)
                p.fillRect(r, Gris);
            if (c.borde) {
                p.setPen(QPen(Qt::black, 10));
                p.setBrush(Qt::NoBrush);
                p.drawRect(r);
            }
            // A field prints only inside its box, as on the pre-printed form.
            if (c.tipo == ControlDiseno::Tipo::Campo)
                p.setClipRect(r);
            dibujaTexto(p, c, r);
            p.restore();
            break;
        }
    }
}

Salida::Salida(Fabrica fabrica) : m_fabrica(std::move(fabrica)) {}

// The device is borrowed, so the caller must keep it alive as long as this object.
Salida::Salida(QPagedPaintDevice &device) : m_device(&device) {}

// Closes a job that was left without Termina, for instance after an exception. A failure here goes
// unreported.
Salida::~Salida()
{
    if (m_painter && m_painter->isActive())
        m_painter->end();
}

namespace {

// A printer that is not PDF underneath (the preview's) takes no paper change while it prints:
// the paper is set only when it changes.
bool cambiaPapel(QPagedPaintDevice &device, const QPageSize &papel)
{
    return device.pageLayout().pageSize().isEquivalentTo(papel) || device.setPageSize(papel);
}

} // namespace

QPainter &Salida::NuevaPagina(const Diseno &diseno)
{
    // Twips become inches: 12240 by 15840 gives 8.5 by 11. ExactMatch keeps Qt from swapping a
    // form's size for a standard one close to it.
    const QPageSize papel(QSizeF(diseno.anchoPapel, diseno.altoPapel) / TwipsPorPulgada,
                          QPageSize::Inch, QString(), QPageSize::ExactMatch);
    if (!m_painter) {
        if (!m_device) {
            m_propio = m_fabrica();
            m_device = m_propio.get();
        }
        // The paper has to be set before begin, which itself starts the first page; newPage is
        // only for the later ones.
        m_device->setPageLayout(QPageLayout(papel, QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
        m_painter = std::make_unique<QPainter>();
        if (!m_painter->begin(m_device))
            throw ZelError(482, QStringLiteral("No se pudo abrir la impresora o el archivo."),
                           QStringLiteral("MotorInforme"));
    } else if (!cambiaPapel(*m_device, papel) || !m_device->newPage()) {
        throw ZelError(482, QStringLiteral("No se pudo comenzar una página nueva."),
                       QStringLiteral("MotorInforme"));
    }
    ++m_paginas;
    QPainter &p = *m_painter;
    // The painter lives on from page to page, so without the reset each page would multiply the
    // scale again. At 600 dpi the factor is 600 / 1440, and a control at 1440 twips lands on dot
    // 600.
    p.resetTransform();
    p.scale(double(m_device->logicalDpiX()) / TwipsPorPulgada,
            double(m_device->logicalDpiY()) / TwipsPorPulgada);
    p.setRenderHint(QPainter::Antialiasing);
    return p;
}

void Salida::Termina()
{
    if (m_painter && m_painter->isActive() && !m_painter->end())
        throw ZelError(482, QStringLiteral("No se pudo terminar la impresión."),
                       QStringLiteral("MotorInforme"));
}

int Imprime(InformeImp &informe, Salida &salida)
{
    FuentesImpresion::Carga();
    int paginas = 0;
    for (;;) {
        informe.NuevaPasada();
        informe.Detail_Format();
        // Tested before NuevaPagina, so a layout without sheets adds no page and, on a fresh
        // Salida, does not even create the device or the file.
        if (!informe.PasadaPedida())
            break;
        DibujaBanda(salida.NuevaPagina(informe.Banda()), informe);
        ++paginas;
    }
    return paginas;
}

int ImprimeCopias(const QString &diseno, RangoImpresion rango, int copias, Salida &salida)
{
    int paginas = 0;
    for (int copia = 1; copia <= copias; ++copia) {
        rango.copia = copia;
        // Each copy needs a new layout, because a finished one stands past its last sheet. The
        // copy number is set first, as the layout keeps its own copy of the range. Two copies of
        // three sheets return 6.
        const std::unique_ptr<InformeImp> informe = CreaInforme(diseno, rango);
        paginas += Imprime(*informe, salida);
    }
    return paginas;
}

Salida::Fabrica Pdf(const QString &path)
{
    return [path]() -> std::unique_ptr<QPagedPaintDevice> {
        auto writer = std::make_unique<QPdfWriter>(path);
        // At 1440 dots per inch one twip is one device unit, so the scale in NuevaPagina is 1.
        writer->setResolution(TwipsPorPulgada);
        writer->setCreator(QStringLiteral("Zel"));
        return writer;
    };
}

} // namespace MotorInforme
