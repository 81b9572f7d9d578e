#include "frmPreviewImpresion.h"

#include "Dialogs.h"
#include "ErrorTexto.h"
#include "Globals.h"
#include "InformeImp.h"
#include "MotorInforme.h"
#include "Twips.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QVBoxLayout>

frmPreviewImpresion::frmPreviewImpresion(const RangoImpresion &rango, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      m_rango(rango)
{
    setObjectName(QStringLiteral("frmPreviewImpresion"));
    setWindowTitle(QStringLiteral("Vista Previa"));
    SSPrincipal = new QTabWidget(this);
    SSPrincipal->setObjectName(QStringLiteral("SSPrincipal"));
    ARVCaratula = new QPrintPreviewWidget(SSPrincipal);
    ARVCaratula->setObjectName(QStringLiteral("ARVCaratula"));
    ARVDatosCpl = new QPrintPreviewWidget(SSPrincipal);
    ARVDatosCpl->setObjectName(QStringLiteral("ARVDatosCpl"));
    SSPrincipal->addTab(ARVCaratula, QStringLiteral("Carátula"));
    SSPrincipal->addTab(ARVDatosCpl, QStringLiteral("Datos Complementarios"));
    cmdImprimir = new QPushButton(QStringLiteral("&Imprimir"), this);
    cmdImprimir->setObjectName(QStringLiteral("cmdImprimir"));
    cmdImprimir->setDefault(true);
    connect(cmdImprimir, &QPushButton::clicked, this, &QDialog::accept);

    auto *principal = new QVBoxLayout(this);
    principal->addWidget(SSPrincipal, 1);
    principal->addWidget(cmdImprimir, 0, Qt::AlignRight);

    for (QPrintPreviewWidget *visor : {ARVCaratula, ARVDatosCpl})
        visor->fitToWidth();
}

void frmPreviewImpresion::dibuja(const QString &diseno, QPrinter *printer)
{
    // The viewer asks from its own paint: a failure is shown here and leaves the tab empty.
    try {
        MotorInforme::Salida salida(*printer);
        std::unique_ptr<InformeImp> informe = CreaInforme(diseno, m_rango);
        MotorInforme::Imprime(*informe, salida);
        salida.Termina();
    } catch (const std::exception &e) {
        Dialogs::message(QStringLiteral("Error: %1 (%2)")
                             .arg(ErrorTexto::numero(e))
                             .arg(ErrorTexto::descripcion(e)),
                         QString::fromUtf16(ApplicationTitle), Dialogs::Icon::Critical,
                         Dialogs::Buttons::Ok, this);
    }
}

void frmPreviewImpresion::ShowPreview(bool pCaratula, bool pInfAdi, const RangoImpresion &rango,
                                      QWidget *parent)
{
    frmPreviewImpresion ventana(rango, parent);
    // The whole screen but a small margin, from its top left corner, title bar and borders
    // included: they are the opener's, already on the screen (a size given without them ran the
    // window, and its button, past the screen's bottom edge).
    const int margen = Twips::toPixels(100);
    if (const QScreen *pantalla = QGuiApplication::primaryScreen()) {
        const QRect area = pantalla->availableGeometry();
        // An opener shown a moment ago may not know its frame yet: then another window that
        // does (the main window) tells it.
        const auto marcoDe = [](const QWidget *w) {
            return w && w->isVisible() ? w->frameGeometry().size() - w->size() : QSize(0, 0);
        };
        QSize marco = marcoDe(parent ? parent->window() : nullptr);
        for (const QWidget *otra : QApplication::topLevelWidgets()) {
            if (marco.height() > 0)
                break;
            marco = marcoDe(otra);
        }
        ventana.resize(area.width() - margen - marco.width(),
                       area.height() - margen - marco.height());
        ventana.move(area.topLeft());
    }

    ventana.SSPrincipal->setTabEnabled(0, pCaratula);
    if (pCaratula)
        connect(ventana.ARVCaratula, &QPrintPreviewWidget::paintRequested, &ventana,
                [&ventana](QPrinter *printer) {
                    ventana.dibuja(QStringLiteral("CaratulaLaser"), printer);
                });
    ventana.SSPrincipal->setTabEnabled(1, pInfAdi);
    if (pInfAdi)
        connect(ventana.ARVDatosCpl, &QPrintPreviewWidget::paintRequested, &ventana,
                [&ventana](QPrinter *printer) {
                    ventana.dibuja(QStringLiteral("SubItemLaser"), printer);
                });
    ventana.SSPrincipal->setCurrentIndex(pCaratula ? 0 : 1);
    // A viewer inside a tab is not told when its window shows: each draws its layout now.
    if (pCaratula)
        ventana.ARVCaratula->updatePreview();
    if (pInfAdi)
        ventana.ARVDatosCpl->updatePreview();
    ventana.exec();
}
