// The reprint dialog: an officialized declaration downloaded, printed and deleted again.
#include "frmReimpresion.h"
#include "ui_frmReimpresion.h"

#include "AnchoSegunFuente.h"
#include "CDataBase.h"
#include "CatalogoIdentificadores.h"
#include "CatalogoSubregimen.h"
#include "Dialogs.h"
#include "Entrel.h"
#include "FMain.h"
#include "Globals.h"
#include "LeeArchivo.h"
#include "Reimpresion.h"
#include "Reloj.h"
#include "StringTable.h"
#include "UtilFncWindows.h"
#include "ZelError.h"
#include "frmDecOfic.h"
#include "frmNewImpresion.h"

#include <QKeyEvent>
#include <QPushButton>

namespace {

// Set by the constructor and cleared by the destructor, so Carga, instance and Descarga agree on
// whether the form exists, whoever deletes it.
frmReimpresion *cargadoReimpresion = nullptr;

// The first four are StringTable text numbers; OperReimpresion is the pOper value that
// ImprimirDeclaracion takes for a reprint.
constexpr int Titulo = 673;
constexpr int Ingrese = 674;
constexpr int Aceptar = 12;
constexpr int Cancelar = 13;
constexpr qint16 OperReimpresion = 4;
constexpr qint16 TeclaEnter = 13;

} // namespace

// The main window is the Qt parent and deletes the form if it is still loaded when that window
// goes; the destructor then clears the shared pointer.
frmReimpresion::frmReimpresion() : QDialog(FMain::instance()), ui(new Ui::frmReimpresion)
{
    cargadoReimpresion = this;
    ui->setupUi(this);
    // Fixed, without the window's own buttons: Cancelar is the way out.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(true);
    Frame1 = ui->Frame1;
    lblID = ui->lblID;
    adcID = ui->adcID;
    cmdAceptar = ui->cmdAceptar;
    cmdCancel = ui->cmdCancel;

    // The 16 characters allowed here match the 16 W's of the width sample below; change both
    // together.
    adcID->setMaxLength(16);
    adcID->setUpperCase(true);
    adcID->setButtonVisible(true);
    adcID->setTypeOfList(Entrel::ListSearch);
    AnchoSegunFuente::campo(adcID, QStringLiteral("WWWWWWWWWWWWWWWW"));
    lblID->setBuddy(adcID);
    // Cancelar stays out of the field's validation, so the user can leave with an unfinished or
    // refused number.
    Entrel::setCausesValidation(cmdCancel, false);

    connect(adcID, &Entrel::ButtonClick, this, &frmReimpresion::adcID_ButtonClick);
    connect(adcID, &Entrel::KeyPressed, this, &frmReimpresion::adcID_KeyPressed);
    connect(adcID, &Entrel::CheckValue, this, &frmReimpresion::adcID_CheckValue);
    connect(adcID, &Entrel::Validate, this, &frmReimpresion::adcID_Validate);
    connect(cmdAceptar, &QPushButton::clicked, this, &frmReimpresion::cmdAceptar_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmReimpresion::cmdCancel_Click);
    InitCarteles();
}

frmReimpresion::~frmReimpresion()
{
    if (cargadoReimpresion == this)
        cargadoReimpresion = nullptr;
}

frmReimpresion &frmReimpresion::Carga()
{
    // The result of new is not lost: the constructor stores it in cargadoReimpresion.
    if (!cargadoReimpresion)
        new frmReimpresion;
    return *cargadoReimpresion;
}

frmReimpresion *frmReimpresion::instance()
{
    return cargadoReimpresion;
}

void frmReimpresion::Descarga()
{
    // With no form loaded this deletes a null pointer, which does nothing. Otherwise the
    // destructor resets the pointer, and the next Carga builds a new form.
    delete cargadoReimpresion;
}

void frmReimpresion::InitCarteles()
{
    setWindowTitle(StringTable::text(Titulo));
    Frame1->setTitle(QStringLiteral("Declaración"));
    lblID->setText(StringTable::text(Ingrese));
    cmdAceptar->setText(StringTable::text(Aceptar));
    cmdCancel->setText(StringTable::text(Cancelar));
}

// The form is reused between calls, so the text and the Enter mark in the tag are cleared before
// showing. exec returns once cmdCancel_Click or cmdAceptar_Click hides the dialog.
void frmReimpresion::InitForm()
{
    UtilFnc::LimpiaForm(this);
    adcID->setTag(QString());
    adcID->setTypeUse(Entrel::UseMandatory);
    UtilFnc::CentraForm(this);
    adcID->SetFocus();
    exec();
}

void frmReimpresion::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        cmdCancel_Click();
        return;
    }
    QDialog::keyPressEvent(event);
}

// The choice is read before Descarga destroys the picker. The picked number is marked as not yet
// checked, and adcID_Validate does not accept it until that changes.
void frmReimpresion::adcID_ButtonClick()
{
    frmDecOfic &picker = frmDecOfic::Carga();
    picker.InitForm();
    adcID->setText(picker.gDeclaracion);
    adcID->setIsTextOk(false);
    frmDecOfic::Descarga();
}

// Enter only leaves a mark here. adcID_Validate starts the reprint later, once the number has
// passed its check; leaving the field with Tab sets no mark and starts nothing.
void frmReimpresion::adcID_KeyPressed(qint16 &keyCode)
{
    if (keyCode == TeclaEnter)
        adcID->setTag(QStringLiteral("OK"));
}

void frmReimpresion::adcID_CheckValue(bool &reject)
{
    Reloj reloj;
    reject = !Reimpresion::ValidaIddtext(adcID->text());
}

void frmReimpresion::adcID_Validate(bool &cancel)
{
    if (cancel || !adcID->isTextOk()) {
        // A refused number is not accepted by a later Tab either.
        adcID->setTag(QString());
        return;
    }
    if (adcID->tag().isEmpty())
        return;
    // The mark is used up before the reprint starts, so one Enter gives one reprint even if the
    // field is validated again meanwhile.
    adcID->setTag(QString());
    cmdAceptar_Click();
}

// Downloads first, and goes on to hide, print and delete only if that succeeds. When
// PreparaReimpresion returns false the dialog stays open for another number.
void frmReimpresion::cmdAceptar_Click()
{
    Reloj reloj;
    // The cancel flag is shared, so it is reset on entry and again at the end: a cancelled run
    // must not stop the next one.
    LeeArchivo::gCancelar = false;
    QString organismo = QStringLiteral(" ");
    QString numero = adcID->text();
    QString canal, ramo, fechaOfic, estado;
    // Only what this reprint downloaded is deleted: a declaration that was local under the
    // typed number (a post-shipment correction in progress, say) stays as it was.
    bool descargada = false;
    try {
        descargada = Reimpresion::PreparaReimpresion(numero, canal, ramo, fechaOfic, estado);
        if (descargada) {
            // Hiding ends the exec of InitForm, but InitForm returns only after this handler has
            // finished printing and deleting. The print dialog hangs from the main window because
            // this one is no longer visible.
            hide();
            if (!TipoDest::ObtieneOrganismo(numero.mid(5, 4), Inicio::baseDeDatos().OperDate(),
                                            organismo))
                organismo.clear();
            frmNewImpresion impresion(parentWidget());
            qint16 operacion = OperReimpresion;
            QString morado, proveedor;
            reloj.pausa();
            impresion.ImprimirDeclaracion(operacion, canal, ramo, morado, numero, proveedor,
                                          fechaOfic, organismo, estado);
            reloj.reanuda();
            Constantes::gIddtActual.clear();
        }
    } catch (const ZelError &e) {
        reloj.pausa();
        Dialogs::message(QStringLiteral("Error: %1 (%2)").arg(e.number()).arg(e.description()),
                         StringTable::text(100) + QStringLiteral(" - Error"),
                         Dialogs::Icon::Critical, Dialogs::Buttons::Ok, this);
        reloj.reanuda();
    }
    // Placed after the catch so that a ZelError during printing, once reported, still leads to the
    // deletion of the downloaded copy.
    if (descargada)
        Catalogo::BorraDetallado(numero, QString());
    LeeArchivo::gCancelar = false;
}

void frmReimpresion::cmdCancel_Click()
{
    hide();
}
