/*
 * Runs the print dialog of one declaration, from gathering its data to sending its sheets.
 * ImprimirDeclaracion creates the print run gImp, loads its fields while the main window shows
 * progress and a cancel panel, fills the dialog with the sheet ranges and then blocks in exec. The
 * print buttons set the kind of output in gImp and call EnviarAImprimir, which sends the
 * first-sheet family and then the continuation sheets. gImp exists only during
 * ImprimirDeclaracion, so the button handlers rely on it while the getters also allow for its
 * absence. The printer kind is kept in the registry and read back each time the window is
 * activated.
 */
#include "frmNewImpresion.h"
#include "ui_frmNewImpresion.h"

#include "CImpresion.h"
#include "Dialogs.h"
#include "ErrorTexto.h"
#include "FMain.h"
#include "FuentesImpresion.h"
#include "Globals.h"
#include "Impresoras.h"
#include "LeeArchivo.h"
#include "Registry.h"
#include "Screen.h"
#include "StringTable.h"
#include "Twips.h"
#include "UtilFncWindows.h"
#include "ZelError.h"
#include "frmPreviewImpresion.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QProgressBar>
#include <QRadioButton>
#include <QScreen>

namespace {

// The two states of the dialog, in twips. They serve as marks to compare, since the real size
// comes from adjustSize.
constexpr int AlturaPlegada = 3900;
constexpr int AlturaDesplegada = 7950;

void muestraMensaje(int numero, const QString &titulo = QString())
{
    Dialogs::message(StringTable::text(numero), titulo, Dialogs::Icon::Critical);
}

// The printer kind of the print; one that cannot be stored gets text 813 and the reason.
void guardaImpresora(const QString &tipo)
{
    QString porQue;
    if (!Registry::RegSetValor(Constantes::gAplicacion, QStringLiteral("IMP"), tipo, &porQue))
        Dialogs::message(StringTable::text(813) + QStringLiteral("\r\n") + porQue, QString(),
                         Dialogs::Icon::Critical);
}

// Blank or unreadable text gives 0, which the copy check and the range check both turn down.
qint32 numero(const Entrel *campo)
{
    return campo->text().trimmed().toInt();
}

} // namespace

frmNewImpresion::frmNewImpresion(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      ui(std::make_unique<Ui::frmNewImpresion>())
{
    ui->setupUi(this);
    // Set before the widths below are measured, as they use the dialog's font.
    setFont(FuentesImpresion::FuenteMedida());
    // The destructor passes null to the same function, so the pointer given here does not outlast
    // the dialog.
    FuentesImpresion::FijaSuperficieMedida(this);

    ui->adcCopias->setTypeMask(3);
    ui->adcCopias->setNIntegers(1);
    // One digit, which with the check for less than 1 limits the copies to 1 through 9.
    ui->adcCopias->setMaxLength(1);
    ui->adcCopias->setAlignment(2);
    for (Entrel *campo : {ui->adcDesde, ui->adcHasta}) {
        campo->setTypeMask(3);
        // Nine digits at most, 999999999, which still fits the 32-bit number that the text is read
        // into.
        campo->setNIntegers(9);
        campo->setMaxLength(9);
        campo->setAlignment(2);
    }
    // Each field shows its value whole, in the dialog's font.
    const QFontMetrics medidas(font());
    ui->adcCopias->setMinimumWidth(medidas.horizontalAdvance(QStringLiteral("00000")));
    for (Entrel *campo : {ui->adcDesde, ui->adcHasta})
        campo->setMinimumWidth(medidas.horizontalAdvance(QStringLiteral("0000000000000")));
    ui->lblDeclaracion->setMinimumWidth(
        medidas.horizontalAdvance(QStringLiteral("00000000000000000000")));

    // The signal carries a reference that the slot sets to refuse the value, so the slot has to
    // run before the emit returns; a queued call would come too late.
    connect(ui->adcCopias, &Entrel::CheckValue, this, &frmNewImpresion::adcCopias_CheckValue,
            Qt::DirectConnection);
    // toggled fires for the button being released as well, and only the one being checked should
    // act. It also fires when Form_Activate changes the choice from code.
    connect(ui->optImprimirLaser, &QRadioButton::toggled, this, [this](bool marcada) {
        if (marcada)
            optImprimirLaser_Click();
    });
    connect(ui->optImprimirPunto, &QRadioButton::toggled, this, [this](bool marcada) {
        if (marcada)
            optImprimirPunto_Click();
    });
    connect(ui->chkImprimirArchivo, &QCheckBox::toggled, this,
            &frmNewImpresion::chkImprimirArchivo_Click);
    connect(ui->cmdMasInfo, &QPushButton::clicked, this, &frmNewImpresion::cmdMasInfo_Click);
    connect(ui->cmdImprimir, &QPushButton::clicked, this, &frmNewImpresion::cmdImprimir_Click);
    connect(ui->cmdDesdeHasta, &QPushButton::clicked, this,
            &frmNewImpresion::cmdDesdeHasta_Click);
    connect(ui->cmdCancelar, &QPushButton::clicked, this, &frmNewImpresion::cmdCancelar_Click);
    // Leaving for the exit button does not ask the fields to validate first.
    Entrel::setCausesValidation(ui->cmdCancelar, false);

    // Load: collapsed, the whole declaration printable.
    m_primeraHoja = 0;
    // Zero means that the limits are not yet recorded; the first Form_Activate takes them from the
    // filled fields.
    m_ultimaHoja = 0;
    fijaAltura(AlturaPlegada);
    ui->cmdImprimir->setEnabled(true);
}

frmNewImpresion::~frmNewImpresion()
{
    FuentesImpresion::FijaSuperficieMedida(nullptr);
}

// Keeps the state for cmdMasInfo_Click, shows the range part only when expanded, and lets the
// layout find the size that fits what is visible.
void frmNewImpresion::fijaAltura(int twips)
{
    m_alturaTwips = twips;
    ui->fraInferior->setVisible(twips == AlturaDesplegada);
    adjustSize();
}

// Returns false only when there is no printer. Closing the dialog without printing still returns
// true, and a failure while loading is thrown to the caller before the dialog opens.
bool frmNewImpresion::ImprimirDeclaracion(qint16 &pOper, QString &pCanal, QString &pRamo,
                                          QString &pMorado, QString &pIdOrig, QString &pIdProv,
                                          QString &pFecOfi, QString &pOrg, QString &pEta)
{
    if (Impresoras::Lista().isEmpty()) {
        muestraMensaje(876, StringTable::text(100));
        return false;
    }
    FMain *principal = FMain::instance();
    QMetaObject::Connection cancelacion;
    try {
        Screen::setMousePointer(Screen::MousePointer::Busy);
        gImp = std::make_unique<CImpresion>();
        gImp->gOfic = pFecOfi;
        gImp->gTipoOperacion = pOper;
        gImp->gCanal = pCanal;
        gImp->gRamo = pRamo;
        gImp->gMorado = pMorado;
        // Each identifier falls back on the other: with "O1" and "P1" the printed one is "O1" and
        // the internal one "P1"; with only "P1" both are "P1".
        gImp->gIddtext_Imp = pIdOrig.isEmpty() ? pIdProv : pIdOrig;
        gImp->gIddtext_Int = pIdProv.isEmpty() ? pIdOrig : pIdProv;
        // Connected before the fields are loaded, so that the progress of the loading reaches the
        // main window.
        connect(gImp.get(), &CImpresion::Progreso, this, &frmNewImpresion::gImp_Progreso);

        gImp->DefineRotulo(pOper, pOrg, pEta);
        gImp->gPres_General = true;
        Constantes::gIddtActual = gImp->gIddtext_Int;

        if (principal) {
            QFrame *panel = principal->picCancelar;
            const QWidget *base = panel->parentWidget();
            // Centred across, with a third of the free height above: a panel 300 high in a base of
            // 900 sits at 200.
            panel->move((base->width() - panel->width()) / 2,
                        (base->height() - panel->height()) / 3);
            panel->raise();
            panel->show();
            // The broker stops the staging with Enter or Space, as with the mouse.
            principal->cmdCancelar->setFocus(Qt::OtherFocusReason);
            // "&Cancelar" stops the staging at its next report.
            cancelacion = connect(principal, &FMain::cancelacionPedida, this,
                                  [] { LeeArchivo::gCancelar = true; });
        }
        // The sheet totals and ranges shown below are read only after this has filled the print
        // run.
        gImp->CargarCampos(Constantes::gIddtActual, pIdOrig, pFecOfi);
        if (principal) {
            // Ends the link once the loading is over, so a later cancel request does not raise the
            // flag through this connection.
            disconnect(cancelacion);
            principal->picCancelar->hide();
        }

        ui->adcCopias->setText(QStringLiteral("1"));
        ui->adcDesde->setText(QStringLiteral("1"));
        ui->adcHasta->setText(QString::number(gImp->gNro_Hojas));
        ui->lblDeclaracion->setText(pIdOrig.isEmpty() ? pIdProv : pIdOrig);
        ui->lblCaratula->setText(QStringLiteral("de 1 a ") +
                                 QString::number(gImp->gCaratula_Hasta));
        // One row per kind of continuation content, with its first and last sheet and its label.
        // The numbers are copies taken after loading.
        const struct
        {
            qint16 desde;
            qint16 hasta;
            QLabel *etiqueta;
        } secciones[] = {
            {gImp->gSubitems_Desde, gImp->gSubitems_Hasta, ui->lblSubitem},
            {gImp->gTerceros_Desde, gImp->gTerceros_Hasta, ui->lblTercero},
            {gImp->gCancelaciones_Desde, gImp->gCancelaciones_Hasta, ui->lblCancelacion},
            {gImp->gIBrutos_Desde, gImp->gIBrutos_Hasta, ui->lblIBrutos},
            {gImp->gPACORI_Desde, gImp->gPACORI_Hasta, ui->lblCertifPac},
            {gImp->gInfCatalogada_Desde, gImp->gInfCatalogada_Hasta, ui->lblCatalogada},
            {gImp->gCtc_Desde, gImp->gCtc_Hasta, ui->lblCtc},
            {gImp->gDSN_Desde, gImp->gDSN_Hasta, ui->lbldsn},
            {gImp->gCupos_Desde, gImp->gCupos_Hasta, ui->lblCupos},
        };
        // A last sheet of 0 leaves the label blank, which also clears text from an earlier call; 3
        // and 5 give "de 3 a 5".
        for (const auto &s : secciones)
            s.etiqueta->setText(s.hasta > 0 ? QStringLiteral("de %1 a %2").arg(s.desde).arg(s.hasta)
                                            : QString());

        repaint();
        Screen::setMousePointer(Screen::MousePointer::Default);
    } catch (...) {
        // Undoes what the start set up: pointer, cancel link, panel and print run. Disconnecting a
        // connection that was never made does nothing.
        Screen::setMousePointer(Screen::MousePointer::Default);
        if (principal) {
            disconnect(cancelacion);
            principal->picCancelar->hide();
        }
        gImp.reset();
        rethrowWithSource(QStringLiteral("frmNewImpresion.ImprimirDeclaracion"));
    }

    if (principal) {
        // The flags are passed again because setParent without them would turn the dialog into a
        // child widget inside the main window. It also hides the dialog, which exec then shows.
        setParent(principal, windowFlags());
        const QRect marco = principal->frameGeometry();
        // Centred across and a little above the middle: with 700 pixels of free height the top
        // goes 200 below that of the main window.
        move(marco.left() + (marco.width() - width()) / 2,
             marco.top() + int((marco.height() - height()) / 3.5));
    }
    setModal(true);
    exec();
    // Only after exec has returned, since the button handlers use gImp while the dialog is open.
    gImp.reset();
    Screen::setMousePointer(Screen::MousePointer::Default);
    return true;
}

void frmNewImpresion::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    Form_Activate();
}

// Every return to the window runs Form_Activate again, for example after a message box closes, so
// that method has to bear being repeated.
bool frmNewImpresion::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate)
        Form_Activate();
    return QDialog::event(event);
}

void frmNewImpresion::Form_Activate()
{
    // Set at each activation because the stored-files window puts another value in the same
    // global.
    Constantes::gOrigenImp = QStringLiteral("B");
    // Only a stored "P" selects dot matrix; "L", a missing value or anything else selects laser.
    if (Registry::RegGetValor(Constantes::gAplicacion, QStringLiteral("IMP")) ==
        QLatin1String("P"))
        ui->optImprimirPunto->setChecked(true);
    else
        ui->optImprimirLaser->setChecked(true);
    // Taken once, while the fields still hold the whole range. On later activations they may hold
    // what the user typed, which must not become the limits.
    if (m_primeraHoja == 0) {
        m_primeraHoja = numero(ui->adcDesde);
        m_ultimaHoja = numero(ui->adcHasta);
    }
}

void frmNewImpresion::optImprimirLaser_Click()
{
    // The stored kind is compared before it is overwritten below, so the notice appears on a real
    // change and not when Form_Activate checks the button that matches the registry.
    if (Registry::RegGetValor(Constantes::gAplicacion, QStringLiteral("IMP")) ==
        QLatin1String("P"))
        Dialogs::message(QStringLiteral("La impresion fué generada para ser impresa en una "
                                        "impresora matriz de punto. Deje seleccionada la opción "
                                        "Impresion Laser y vuelva a lanzar la impresión"),
                         QString(), Dialogs::Icon::Exclamation);
    guardaImpresora(QStringLiteral("L"));
    ui->adcCopias->setTypeUse(Entrel::UseMandatory);
}

void frmNewImpresion::optImprimirPunto_Click()
{
    if (Registry::RegGetValor(Constantes::gAplicacion, QStringLiteral("IMP")) ==
        QLatin1String("L"))
        Dialogs::message(QStringLiteral("La impresion fué generada para ser impresa en una "
                                        "impresora laser. Deje seleccionada la opción Impresion "
                                        "Matriz de Punto y vuelva a lanzar la impresión"),
                         QString(), Dialogs::Icon::Exclamation);
    // Stored after the comparison above, which needs the former kind.
    guardaImpresora(QStringLiteral("P"));
    // A dot-matrix print makes one copy.
    ui->adcCopias->setText(QStringLiteral("1"));
    ui->adcCopias->setTypeUse(Entrel::UseShown);
}

void frmNewImpresion::adcCopias_CheckValue(bool &reject)
{
    // An empty field counts as 0 and is refused too.
    if (numero(ui->adcCopias) < 1) {
        muestraMensaje(750);
        reject = true;
    }
}

void frmNewImpresion::chkImprimirArchivo_Click()
{
    // A range always goes to the printer.
    ui->cmdDesdeHasta->setEnabled(!ui->chkImprimirArchivo->isChecked());
}

void frmNewImpresion::cmdMasInfo_Click()
{
    // The next key goes to the range now shown, or back to the copies, its value selected;
    // the button pressed, or the field it was pressed from, would lose it.
    if (m_alturaTwips == AlturaPlegada) {
        // While the range is shown, printing everything is disabled and only the range button
        // prints.
        ui->cmdImprimir->setEnabled(false);
        fijaAltura(AlturaDesplegada);
        UtilFnc::FocoAlPrimerCampo(ui->fraInferior);
    } else if (m_alturaTwips == AlturaDesplegada) {
        ui->cmdImprimir->setEnabled(true);
        fijaAltura(AlturaPlegada);
        // Folding discards the typed range: 3 to 5 of 8 sheets goes back to 1 to 8.
        ui->adcDesde->setText(QStringLiteral("1"));
        ui->adcHasta->setText(QString::number(m_ultimaHoja));
        UtilFnc::FocoAlPrimerCampo(this);
    }
}

void frmNewImpresion::muestraError(const std::exception &error)
{
    Dialogs::message(QStringLiteral("Error: %1 (%2)")
                         .arg(ErrorTexto::numero(error))
                         .arg(ErrorTexto::descripcion(error)),
                     QString::fromUtf16(ApplicationTitle), Dialogs::Icon::Critical);
}

void frmNewImpresion::cmdImprimir_Click()
{
    try {
        const bool laser = ui->optImprimirLaser->isChecked();
        const bool archivo = ui->chkImprimirArchivo->isChecked();
        // Laser gives 0 to file and 1 to printer, dot matrix 2 to file and 3 to printer.
        // EnviarAImprimir tells the two families apart by these values.
        gImp->gTipo_Impresion = laser ? (archivo ? 0 : 1) : (archivo ? 2 : 3);
        EnviarAImprimir(true);
    } catch (const std::exception &e) {
        muestraError(e);
    }
}

bool frmNewImpresion::verificaRango()
{
    const qint32 desde = numero(ui->adcDesde);
    const qint32 hasta = numero(ui->adcHasta);
    // The order decides which message is shown, as only the first failure is reported. With 8
    // sheets, 6 to 4 gives 811, 9 to 9 gives 835 and 0 to 4 gives 812.
    const struct
    {
        bool falla;
        int mensaje;
    } controles[] = {
        {hasta < m_primeraHoja, 834}, {hasta > m_ultimaHoja, 835}, {hasta < desde, 811},
        {desde > m_ultimaHoja, 810},  {desde < 1, 812},
    };
    for (const auto &c : controles)
        if (c.falla) {
            muestraMensaje(c.mensaje);
            return false;
        }
    return true;
}

void frmNewImpresion::cmdDesdeHasta_Click()
{
    try {
        if (!verificaRango())
            return;
        // Only the two printer values are possible here, whatever the file box says.
        gImp->gTipo_Impresion = ui->optImprimirLaser->isChecked() ? 1 : 3;
        EnviarAImprimir(false);
    } catch (const std::exception &e) {
        muestraError(e);
    }
}

void frmNewImpresion::cmdCancelar_Click()
{
    Screen::setMousePointer(Screen::MousePointer::Busy);
    Screen::setMousePointer(Screen::MousePointer::Default);
    // Ends exec; its result is not read, so leaving this way is no different to the caller from
    // leaving after a print.
    accept();
}

void frmNewImpresion::EnviarAImprimir(bool pImprimirTodo)
{
    try {
        // The whole print ignores the two range fields and runs from 1 to the sheet total.
        const qint16 desde = pImprimirTodo ? 1 : qint16(numero(ui->adcDesde));
        const qint16 hasta = pImprimirTodo ? qint16(gImp->gNro_Hojas) : qint16(numero(ui->adcHasta));
        // Emptied so that no file name from an earlier print in the same dialog carries over.
        gImp->gNom_Archivo.clear();
        gImp->Copias = qint16(numero(ui->adcCopias));
        if (gImp->gTipo_Impresion == 0 || gImp->gTipo_Impresion == 1) {
            gImp->Copias_Nro = 1;
            // Tells which families the range touches. With the first family ending at sheet 2, 1
            // to 5 needs both, 1 to 2 only the first, and 3 to 5 only the continuation.
            const bool caratulas = gImp->gCaratula_Hasta >= desde;
            const bool continuacion = gImp->gCaratula_Hasta < hasta;
            if (ui->ChVistaPrevia->isChecked())
                frmPreviewImpresion::ShowPreview(caratulas, continuacion,
                                                 gImp->Rango(desde, hasta), this);
            // The continuation sheets follow only if the first call returns true; the dot-matrix
            // branch keeps the same rule.
            if (gImp->PrintCaratulaLaser(desde, hasta))
                gImp->PrintSubItemLaser(desde, hasta);
        } else {
            if (gImp->PrintCaratulaPunto(desde, hasta))
                gImp->PrintSubItemPunto(desde, hasta);
        }
    } catch (...) {
        // Passed on with this method as its source; the two button handlers catch it and show the
        // message.
        rethrowWithSource(QStringLiteral("frmNewImpresion.EnviarAImprimir"));
    }
}

QString frmNewImpresion::GetCaratulaHasta() const
{
    return gImp ? QString::number(gImp->gCaratula_Hasta) : QString();
}

// The number of the copy being printed, not how many were asked for. Empty when there is no print
// run.
QString frmNewImpresion::GetNumeroCopias() const
{
    return gImp ? QString::number(gImp->Copias_Nro) : QString();
}

// Built from the typed fields as they stand. Without a print run it gives the default range, with
// copy 1 and no first-family sheets.
RangoImpresion frmNewImpresion::Rango() const
{
    if (!gImp)
        return RangoImpresion();
    return gImp->Rango(qint16(numero(ui->adcDesde)), qint16(numero(ui->adcHasta)));
}

void frmNewImpresion::gImp_Progreso(const QString &pMsg, double pPrc)
{
    FMain *principal = FMain::instance();
    if (!principal)
        return;
    principal->lblMensajes->setText(pMsg);
    // Values at or above the maximum leave the bar where it was: with a maximum of 100, 99.7 shows
    // as 99 and 100 changes nothing.
    if (pPrc < principal->pgrLee->maximum())
        principal->pgrLee->setValue(int(pPrc));
}
