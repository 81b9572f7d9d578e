#pragma once

#include "Diseno.h"

#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>

// A word of a printed PDF page as poppler reads it back.
struct Palabra
{
    QRectF caja; // in twips
    QString texto;
};

using Pagina = QList<Palabra>;

// Runs a program to its end; the empty text when it succeeded, else what went wrong.
QString correr(const QString &programa, const QStringList &args);
// The words of each page of a PDF with their boxes (pdftotext -bbox); a failure is reported
// to the running test and gives no page.
QList<Pagina> palabras(const QString &pdf);
// The words whose middle lies in the control's box, in reading order; the copy-number
// watermark, taller than any field, is left out.
QString textoEn(const Pagina &pagina, const ControlDiseno &c);
// The control of that name in the layout's band.
ControlDiseno controlDe(const QString &diseno, const QString &nombre);
// The first page of a PDF against the checked-in image golden/<nombre>.png, rasterized
// coarsely (40 dpi, grey): a few pixels may differ (antialiasing), a box moved by a fifth of an
// inch or a missing text may not. ZEL_UPDATE_GOLDEN=1 rewrites the image; a mismatch leaves
// the new one in the build folder (GoldenActual) and names it. `base` names the rendered file,
// without ".png".
void comparaConPaginaGolden(const QString &pdf, const QString &base, const QString &nombre);
