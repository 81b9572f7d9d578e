#pragma once

#include "Diseno.h"

#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>

// Reading printed PDF files back in tests, through poppler's tools.

struct Palabra
{
    QRectF caja; // in twips
    QString texto;
};

using Pagina = QList<Palabra>;

// Runs the tool; empty when it worked, else what went wrong.
QString correr(const QString &programa, const QStringList &args);
// The words of each page of a PDF with their boxes, as poppler reads them back.
QList<Pagina> palabras(const QString &pdf);
// The words whose middle lies in the control's box, in reading order; the copy-number
// watermark, taller than any field, is left out.
QString textoEn(const Pagina &pagina, const ControlDiseno &c);
// The number of pages of a PDF; -1 when poppler cannot read it.
int paginasPdf(const QString &pdf);
