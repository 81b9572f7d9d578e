#pragma once

#include "RangoImpresion.h"

#include <QDialog>

class QPrintPreviewWidget;
class QPrinter;
class QPushButton;
class QTabWidget;

// "Vista Previa": the laser sheets of a range as they are about to print, the sheet-1 family
// on the tab "Carátula", the complementary sheets on "Datos Complementarios". It only shows:
// "&Imprimir" closes it and the print dialog goes on to print the same range.
class frmPreviewImpresion : public QDialog
{
    Q_OBJECT

public:
    // pCaratula: sheets of the sheet-1 family fall in the range; pInfAdi: complementary sheets
    // do. Returns once the window has been closed.
    static void ShowPreview(bool pCaratula, bool pInfAdi, const RangoImpresion &rango,
                            QWidget *parent = nullptr);

    QTabWidget *SSPrincipal;
    QPrintPreviewWidget *ARVCaratula;
    QPrintPreviewWidget *ARVDatosCpl;
    QPushButton *cmdImprimir;

private:
    frmPreviewImpresion(const RangoImpresion &rango, QWidget *parent);
    // Each viewer runs a layout of its own, created anew for every paint.
    void dibuja(const QString &diseno, QPrinter *printer);

    RangoImpresion m_rango;
};
