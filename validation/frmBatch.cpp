// "Validación Total de Items": the window, its progress and the calculation object's events.
#include "frmBatch.h"

#include "AnchoSegunFuente.h"
#include "AraCallFnc.h"
#include "BCompartidoLog.h"
#include "CAraCall.h"
#include "CatalogoMensajes.h"
#include "Dialogs.h"
#include "Entrel.h"
#include "ErrorTexto.h"
#include "EstadoDb.h"
#include "Globals.h"
#include "MenuFnc.h"
#include "Screen.h"
#include "StringTable.h"
#include "TwipsLayout.h"
#include "UtilFncWindows.h"
#include "ZelSrvMascara.h"
#include "frmErroresComp.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>

#include <algorithm>
#include <functional>
#include <utility>

using Twips::make;
using Twips::place;

namespace {

QString tituloError()
{
    return QString::fromUtf16(ApplicationTitle) + QStringLiteral(" - Error");
}

// The window's bottom buttons share one top and height. Auto-default is off so that focus on one
// of them does not take Enter away from the button set as default.
QPushButton *boton(QWidget *padre, const char *nombre, const QString &texto, int left)
{
    auto *b = make<QPushButton>(padre, nombre);
    b->setText(texto);
    b->setAutoDefault(false);
    place(b, left, 4710, 1380, 435);
    return b;
}

} // namespace

// Builds the frames and buttons at their drawn places, then connects them. InitCarteles comes last
// because it writes to the widgets and measures them against their captions.
frmBatch::frmBatch(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("frmBatch"));
    setFixedSize(Twips::toPixels(9510), Twips::toPixels(5250));
    fraDeclara = make<QGroupBox>(this, "fraDeclara");
    fraDeclara->setTitle(QStringLiteral("Declaración"));
    place(fraDeclara, 120, 0, 9360, 735);
    lblDeclara = make<QLabel>(fraDeclara, "lblDeclara");
    place(lblDeclara, 120, 360, 2055, 225);
    lblDeclara->setAutoFillBackground(true);
    lblDeclara->setBackgroundRole(QPalette::Highlight);
    lblDeclara->setForegroundRole(QPalette::HighlightedText);
    lblProgres = make<QLabel>(fraDeclara, "lblProgres");
    place(lblProgres, 2940, 210, 6315, 225);
    barra = make<QProgressBar>(fraDeclara, "barra");
    place(barra, 2340, 390, 6915, 150);
    barra->setRange(0, 100);
    barra->setTextVisible(false);

    fraDocs = make<QGroupBox>(this, "fraDocs");
    fraDocs->setTitle(QStringLiteral("Documentos"));
    place(fraDocs, 75, 840, 9360, 3795);
    fraDocs->hide();

    cmdCancel = boton(this, "cmdCancel", QStringLiteral("&Cancelar"), 4065);
    cmdCancel->hide();
    // InitCarteles dereferences the document widgets (lblDoc, cmdOK, lstBody and others), so they
    // must exist before it runs.
    construyeDocumentos();
    cmdValidar = boton(this, "cmdValidar", QStringLiteral("&Validar Items"), 6615);
    cmdValidar->setDefault(true);
    cmdSalir = boton(this, "cmdSalir", QStringLiteral("&Salir"), 8055);
    Entrel::setCausesValidation(cmdSalir, false);

    connect(cmdValidar, &QPushButton::clicked, this, &frmBatch::cmdValidar_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmBatch::cmdCancel_Click);
    connect(cmdSalir, &QPushButton::clicked, this, &frmBatch::cmdSalir_Click);
    // QDialog emits finished on every way of ending the dialog, so the cleanup in Form_Unload does
    // not depend on which button or path closed it.
    connect(this, &QDialog::finished, this, &frmBatch::Form_Unload);
    // Only the verdict and the value, which the check may rewrite, go back to the control; the
    // error text is dropped here.
    AraPresup.setValidaValorCpl([](bool &resultado, const QString &codigo, QString &valor) {
        QString errText;
        ZelSrv::ValidaMascaraZCP(resultado, codigo, valor, errText);
    });
    InitCarteles();
}

// Members are destroyed in reverse order of declaration and AraPresup is declared after gAraCall,
// so without this reset the control would be destroyed first.
frmBatch::~frmBatch()
{
    // The object clears the control it holds when it goes: before the control goes.
    gAraCall.reset();
}

void frmBatch::InitCarteles()
{
    setWindowTitle(StringTable::text(607));
    cmdValidar->setText(StringTable::text(608));
    fraDeclara->setTitle(StringTable::text(609));
    fraDocs->setTitle(StringTable::text(611));
    cmdOK->setText(StringTable::text(12));
    cmdInsert->setText(StringTable::text(580));
    lblDoc->setText(StringTable::text(575));
    lblDesc->setText(StringTable::text(576));
    lblPres->setText(StringTable::text(577));
    lblRef->setText(StringTable::text(578));
    QStringList cabecera;
    for (int n : {575, 576, 577, 578})
        cabecera << StringTable::text(n);
    // The fifth column gets an empty caption; the other four repeat the captions of the edit
    // fields.
    lstBody->setHeaderLabels(cabecera << QString());
    // Must follow the setText calls above: it measures each button and label with its final
    // caption.
    ajustaAFuente();
    barra->hide();
    lblProgres->hide();
}

// The window keeps its drawn size and places; a caption the font makes wider than its place
// widens it, and the window only by what the documents frame then needs.
void frmBatch::ajustaAFuente()
{
    // The captions over the document's fields take the room left above them.
    for (const auto &[rotulo, campo] :
         {std::pair<QLabel *, QWidget *>{lblDoc, lblTXTDoc}, {lblDesc, lblTXTDesc}}) {
        // The height stops at the field below. With the caption at y 12, its field at y 30 and a
        // hint of 20, the caption gets 18.
        const int alto = std::min(rotulo->sizeHint().height(), campo->y() - rotulo->y());
        if (alto > rotulo->height())
            rotulo->resize(rotulo->width(), alto);
    }
    // From here ensanche holds the total widening in pixels; it is applied to the frames and the
    // window at the end.
    int ensanche = AnchoSegunFuente::rotulosSobreCampos(
        {{lblDoc, lblTXTDoc}, {lblDesc, lblTXTDesc}, {lblPres, adcPresen}, {lblRef, adcRef}});
    lstBody->resize(lstBody->width() + ensanche, lstBody->height());
    // Widens a button to its caption and answers by how much, 0 when it already fits. It never
    // shrinks one, and the left edge stays, so the caller moves the button when it should grow
    // leftwards.
    const auto aSuTexto = [](QPushButton *b) {
        const int falta = std::max(0, b->sizeHint().width() - b->width());
        b->resize(b->width() + falta, b->height());
        return falta;
    };
    // Anterior and Siguiente grow from the list's left edge, Aceptar and Insertar from its
    // right one; the list widens only where they would meet.
    cmdSig->move(cmdSig->x() + aSuTexto(cmdAnt), cmdSig->y());
    aSuTexto(cmdSig);
    // Moving cmdSig by what cmdAnt grew kept the drawn gap between them; the same gap is required
    // before cmdOK below.
    const int separacion = cmdSig->x() - (cmdAnt->x() + cmdAnt->width());
    for (QPushButton *b : {cmdOK, cmdInsert})
        b->move(b->x() + ensanche, b->y());
    // Moving left by what was gained keeps the right edge in place. cmdOK then moves by this
    // growth plus its own, so the gap between the two also stays.
    const int falta = aSuTexto(cmdInsert);
    cmdInsert->move(cmdInsert->x() - falta, cmdInsert->y());
    cmdOK->move(cmdOK->x() - falta - aSuTexto(cmdOK), cmdOK->y());
    // QRect::right() is x + width - 1, hence the + 1. With cmdSig at 100 and 80 wide, a gap of 10
    // and cmdOK at 185, the clash is 179 + 10 - 185 + 1 = 5, and cmdOK moves to 190.
    if (const int choque = cmdSig->geometry().right() + separacion - cmdOK->x() + 1; choque > 0) {
        for (QPushButton *b : {cmdOK, cmdInsert})
            b->move(b->x() + choque, b->y());
        lstBody->resize(lstBody->width() + choque, lstBody->height());
        ensanche += choque;
    }
    // The window's right-hand buttons grow leftwards, under the frames' right edge.
    int corrimiento = 0;
    // Goes from right to left, because each button also shifts by the growth of those to its
    // right: if cmdSalir grows 6 and cmdValidar 4, they move 6 and 10.
    for (QPushButton *b : {cmdSalir, cmdValidar}) {
        const int crece = aSuTexto(b);
        corrimiento += crece;
        b->move(b->x() - corrimiento, b->y());
    }
    cmdCancel->move(cmdCancel->x() - aSuTexto(cmdCancel), cmdCancel->y());
    if (ensanche == 0)
        return;
    // The progress label and bar sit inside fraDeclara and take the same widening, so their right
    // margin stays as drawn.
    for (QWidget *w : {static_cast<QWidget *>(fraDocs), static_cast<QWidget *>(fraDeclara),
                       static_cast<QWidget *>(lblProgres), static_cast<QWidget *>(barra)})
        w->resize(w->width() + ensanche, w->height());
    for (QPushButton *b : {cmdCancel, cmdValidar, cmdSalir})
        b->move(b->x() + ensanche, b->y());
    setFixedWidth(width() + ensanche);
}

// Resets the flags of any earlier showing before exec(): with m_cerrando still set Cierra would do
// nothing, and with gCancel set the run would stop at its first check.
void frmBatch::InitForm(const QString &pIdentificador)
{
    // The second check runs only for a subregime that needs the data. The warning does not keep
    // the window from opening.
    if (BCompartido::SubregimenConIngBrutos(pIdentificador) &&
        BCompartido::IngBrutosNoValido(pIdentificador))
        Catalogo::MuestraAdvertencia(9094);
    lblDeclara->setText(pIdentificador);
    // A documents file of an interrupted run belongs to no item of this one.
    QFile::remove(Constantes::gArchivoPresupDoc);
    gCancel = false;
    m_cerrando = false;
    exec();
}

// Runs the whole validation inside the click. On return the window is closed, or still open
// because the documents stage took over.
void frmBatch::cmdValidar_Click()
{
    cmdCancel->show();
    cmdValidar->hide();
    cmdSalir->hide();
    try {
        BatchFnc::ValidacionTotal(*this);
    } catch (const std::exception &e) {
        Dialogs::message(QStringLiteral("Error [%1]: %2")
                             .arg(ErrorTexto::numero(e))
                             .arg(ErrorTexto::descripcion(e)),
                         tituloError(), Dialogs::Icon::Critical, Dialogs::Buttons::Ok, this);
        // Salir is hidden by now, and Cancelar would only set a flag that no run reads any more,
        // so the window has to be closed here. Cierra does nothing if the run had already closed
        // it.
        Cierra();
    }
}

// Has two meanings. With the documents showing no run is at work, so it closes the window; during
// the run it only raises gCancel, and the run closes the window at its next check.
void frmBatch::cmdCancel_Click()
{
    if (fraDocs->isVisible()) {
        Screen::setMousePointer(Screen::MousePointer::Default);
        Cierra();
        return;
    }
    gCancel = true;
    QCoreApplication::processEvents();
}

void frmBatch::cmdSalir_Click()
{
    try {
        Cierra();
    } catch (const std::exception &e) {
        Dialogs::message(QStringLiteral("Error: %1 (%2)")
                             .arg(ErrorTexto::numero(e))
                             .arg(ErrorTexto::descripcion(e)),
                         tituloError(), Dialogs::Icon::Critical, Dialogs::Buttons::Ok, this);
    }
}

// Advances the bar by an increment and wraps when it reaches the end. From 80, an increment of 10
// shows 90; from 90 it shows the full bar and then returns to the minimum. The repaints are
// explicit because the run occupies the event loop.
void frmBatch::Progreso(const QString &pCartel, int pInc)
{
    lblProgres->setText(pCartel);
    lblProgres->repaint();
    if (barra->value() + pInc < barra->maximum()) {
        barra->setValue(barra->value() + pInc);
    } else {
        barra->setValue(barra->maximum());
        barra->repaint();
        // A waiting click on Cancelar can be delivered here, in the middle of an item. It only
        // sets gCancel, so the objects in use by the run stay alive.
        QCoreApplication::processEvents();
        barra->setValue(barra->minimum());
    }
    barra->repaint();
}

// Sets an absolute percentage, unlike Progreso, whose next increment starts from the value left
// here.
void frmBatch::gAraCall_Progress(QString &pCaption, int &pPorcent)
{
    lblProgres->setText(pCaption);
    barra->setValue(pPorcent);
    repaint();
}

// Destroys the previous item's object, so references to it end here. The events are connected
// before the new one is handed out, since its first calls may already ask for data. The last
// object stays for the run's totals check.
CAraCall &frmBatch::NuevoAraCall()
{
    gAraCall = std::make_unique<CAraCall>();
    conectaEventos(*gAraCall);
    return *gAraCall;
}

void frmBatch::conectaEventos(CAraCall &pAra)
{
    // The direct connection runs the slot inside the emit, which the events below depend on: their
    // Cancel is a reference the emitter reads as soon as the emit returns.
    connect(&pAra, &CAraCall::Progress, this, &frmBatch::gAraCall_Progress, Qt::DirectConnection);
    // Cancel stays set unless the loader succeeds; a loader's error is a row of the run's log.
    const auto responde = [this, &pAra](void (CAraCall::*evento)(bool &), const char *operacion,
                                        std::function<bool()> cargador) {
        const QString op = QString::fromUtf8(operacion);
        connect(
            &pAra, evento, this,
            [&pAra, op, cargador](bool &Cancel) {
                Cancel = true;
                try {
                    // A loader that answers false cancels without a log row from here; only an
                    // exception writes one.
                    if (cargador())
                        Cancel = false;
                } catch (const std::exception &e) {
                    BCompartido::GrabaErrorLog(pAra.nartext, op,
                                               QString::number(ErrorTexto::numero(e)),
                                               ErrorTexto::descripcion(e));
                }
            },
            Qt::DirectConnection);
    };
    // The run settles no item by hand: the request is logged and the budget cancelled.
    const auto sinLiquidacionManual = [this, &pAra](void (CAraCall::*evento)(bool &),
                                                    const char *operacion) {
        const QString op = QString::fromUtf8(operacion);
        connect(
            &pAra, evento, this,
            [&pAra, op](bool &Cancel) {
                // The row carries 58 as its error number and the catalogue's text for that same
                // message.
                BCompartido::GrabaErrorLog(pAra.nartext, op, QStringLiteral("58"),
                                           Catalogo::ObtieneTextoMensaje(58));
                Cancel = true;
            },
            Qt::DirectConnection);
    };
    sinLiquidacionManual(&CAraCall::CallLiqM, "Liquidación Manual [LiqM]");
    sinLiquidacionManual(&CAraCall::CallLiqMan, "Liquidación Manual [LMan]");
    // The loaders read Nart, Ista and the rest from pAra when the event fires. They must not be
    // copied at connection time, because the run sets Nart after NuevoAraCall returns.
    responde(&CAraCall::LoadInfoCpl, "Cargando Inf. Complementaria", [this, &pAra] {
        return AraCallFnc::AraLoadInfoCpl_DB(Constantes::gIddtActual, pAra.Nart, AraPresup);
    });
    responde(&CAraCall::LoadVentajas, "Cargando Ventajas", [this, &pAra] {
        return AraCallFnc::AraLoadVen_DB(Constantes::gIddtActual, pAra.Nart, AraPresup);
    });
    responde(&CAraCall::LoadItemData, "Cargando Inf. Item", [this, &pAra] {
        return AraCallFnc::AraLoadInfoART(pAra.Ista, Constantes::gFechaFutura, pAra.Dartimponi,
                                          AraPresup, pAra);
    });
    responde(&CAraCall::LoadDDTData, "Cargando Datos DDT",
             [this] { return AraCallFnc::AraLoadInfoDDT(Constantes::gIddtActual, AraPresup); });
    responde(&CAraCall::LoadIngBrutos, "Cargando Inf. Ing. Brutos",
             [this] { return AraCallFnc::AraLoadIngBr(Constantes::gIddtActual, AraPresup); });
    responde(&CAraCall::LoadCancelaciones, "Cancelaciones",
             [this] { return AraCallFnc::AraLoadDCN_DB(Constantes::gIddtActual, AraPresup); });
    // CArtSBItem picks the way of totalling: gSi takes the variant with sub-items, any other value
    // the one without.
    responde(&CAraCall::LoadTotals, "Cargando Totales", [&pAra] {
        return pAra.CArtSBItem == Constantes::gSi ? AraCallFnc::TotalAraSBT_DB(pAra)
                                                  : AraCallFnc::TotalARANoSBT(pAra);
    });
}

qint32 frmBatch::Handle() const
{
    return qint32(winId());
}

int frmBatch::BarraMaximo() const
{
    return barra->maximum();
}

void frmBatch::BarraAlMinimo()
{
    barra->setValue(barra->minimum());
}

void frmBatch::MuestraProgreso(bool pVisible)
{
    barra->setVisible(pVisible);
    lblProgres->setVisible(pVisible);
}

void frmBatch::TituloDeclaracion(const QString &pTitulo)
{
    fraDeclara->setTitle(pTitulo);
}

// gBatch is set before InitForm shows the list. The window is passed as its parent, and the list
// object is gone when this returns; the run then closes the window.
void frmBatch::MuestraErrores()
{
    frmErroresComp lista;
    lista.gBatch = true;
    lista.InitForm(QString(), QString(), this);
}

void frmBatch::MuestraErroresDocumentos()
{
    frmErroresComp lista;
    lista.gBatch = true;
    lista.InitForm(QString(), QString(), nullptr);
}

// Can be called from the run, the buttons and the error handler; only the first call since
// InitForm acts. done() emits finished, so Form_Unload has already run when this returns, and the
// run must not touch its CAraCall afterwards.
void frmBatch::Cierra()
{
    if (m_cerrando)
        return;
    m_cerrando = true;
    done(QDialog::Accepted);
}

void frmBatch::keyPressEvent(QKeyEvent *event)
{
    // Escape is "&Cancelar", which exists only while the run works or the documents show.
    if (event->key() == Qt::Key_Escape) {
        if (cmdCancel->isVisible())
            cmdCancel->click();
        // Swallowed even while the button is hidden: QDialog would take Escape as a reject and
        // close the window without passing through Cierra.
        return;
    }
    QDialog::keyPressEvent(event);
}

// Requests from the system, such as Alt+F4, are ignored until Cierra has set m_cerrando, so the
// window cannot vanish under a working run.
void frmBatch::closeEvent(QCloseEvent *event)
{
    // The window has no close box: it closes through its buttons and the run.
    if (!m_cerrando)
        event->ignore();
    else
        QDialog::closeEvent(event);
}

// Releases what one showing used: the documents recordset is closed before the documents file is
// deleted, the control is emptied and the calculation object destroyed. The window object itself
// survives and can be shown again through InitForm.
void frmBatch::Form_Unload()
{
    gRsDocs.close();
    QFile::remove(Constantes::gArchivoPresupDoc);
    AraPresup.Limpia();
    gAraCall.reset();
    MenuFnc::HabilitaMenuDeclaracion();
}
