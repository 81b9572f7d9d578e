// The cash-guarantee form: its modes, its fields and their checks.
#include "frmConstitGtias.h"
#include "ui_frmConstitGtias.h"

#include "BPrgnListas.h"
#include "CDataBase.h"
#include "CatAyuda.h"
#include "CatalogoMensajes.h"
#include "ConstitGtiasDb.h"
#include "Dialogs.h"
#include "Entrel.h"
#include "Globals.h"
#include "Reloj.h"
#include "StringTable.h"
#include "UtilFncValidation.h"
#include "UtilFncWindows.h"
#include "ZelSrvConsultas.h"
#include "frmConGtias.h"
#include "frmDeposito.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>

namespace {

// Drives the modal window for one guarantee and checks its fields against the local tables. The
// owner sets gpOper and then calls InitForm, which writes the texts, gives the fields the use the
// operation needs and runs the dialog until done() is called. The Entrel signals connected in the
// constructor lead to the CheckValue methods, which refuse a value through reject and fill the
// labels beside the fields. A new importer empties the deposits dialog, except while gpMod is
// false during the load of a stored guarantee.
constexpr Qt::WindowFlags ConstitFlags =
    Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint;

// PtrNat returns the description and puts the code in its last argument; here the description is
// dropped and the code kept.
QString tipoEfectivo()
{
    QString codigo;
    Inicio::baseDeDatos().PtrNat(QStringLiteral("TIPGAR"), 4, codigo);
    return codigo;
}

} // namespace

// The widget pointers are copied from the ui first, because the settings and connections below go
// through them. gpOper is still 0 here, so InitCarteles writes the insert title; InitForm calls it
// again once the operation is known.
frmConstitGtias::frmConstitGtias(QWidget *parent)
    : QDialog(parent, ConstitFlags), ui(new Ui::frmConstitGtias)
{
    ui->setupUi(this);
    setWindowFlags(ConstitFlags);
    setModal(true);
    adcID = ui->adcID;
    adcImpExp = ui->adcImpExp;
    adcClase = ui->adcClase;
    adcMotivo = ui->adcMotivo;
    adcMoneda = ui->adcMoneda;
    adcImporte = ui->adcImporte;
    lblImpExp = ui->lblImpExp;
    lblCodCateg = ui->lblCodCateg;
    lblDesCateg = ui->lblDesCateg;
    lblCuitDesp = ui->lblCuitDesp;
    lblDesDesp = ui->lblDesDesp;
    lblFecCrea = ui->lblFecCrea;
    lblCodEstado = ui->lblCodEstado;
    lblEstado = ui->lblEstado;
    lblFecEstado = ui->lblFecEstado;
    lblClase = ui->lblClase;
    lblMotivo = ui->lblMotivo;
    lblMoneda = ui->lblMoneda;
    cmdDep = ui->cmdDep;
    cmdOk = ui->cmdOk;
    cmdCancel = ui->cmdCancel;

    for (Entrel *campo : {adcID, adcImpExp, adcClase, adcMotivo, adcMoneda, adcImporte})
        campo->setUpperCase(true);
    adcID->setButtonVisible(true);
    adcID->setTypeOfList(Entrel::ListSearch);
    adcImpExp->setButtonVisible(false);
    // The importer is keyed as a CUIT without hyphens: 30-70123456-8 is entered as 30701234568,
    // eleven characters.
    adcImpExp->setFixedLength(11);
    adcImpExp->setMaxLength(11);
    for (Entrel *codigo : {adcClase, adcMotivo})
        codigo->setTypeOfList(Entrel::ListCodes);
    adcMoneda->setTypeOfList(Entrel::ListOwnRows);
    for (Entrel *codigo : {adcClase, adcMotivo, adcMoneda})
        codigo->setButtonVisible(true);
    adcImporte->setButtonVisible(false);
    adcImporte->setAlignment(1);
    Entrel::setCausesValidation(cmdCancel, false);
    // Codes, CUITs and dates are as wide as a CUIT. Names and descriptions are never held to
    // that: their column starts as wide as a long name, and a longer one widens the window.
    const int cuit = fontMetrics().horizontalAdvance(QStringLiteral("30-70123456-8  "));
    for (QLabel *codigo : {lblCodCateg, lblCuitDesp, lblFecCrea, lblCodEstado, lblFecEstado})
        codigo->setMinimumWidth(cuit);
    ui->principal->setColumnMinimumWidth(2, fontMetrics().horizontalAdvance(QString(40, u'X')));

    connect(adcID, &Entrel::CheckValue, this, &frmConstitGtias::adcID_CheckValue);
    connect(adcID, &Entrel::ButtonClick, this, &frmConstitGtias::adcID_ButtonClick);
    connect(adcImpExp, &Entrel::CheckValue, this, &frmConstitGtias::adcImpExp_CheckValue);
    connect(adcClase, &Entrel::ListRequest, this, &frmConstitGtias::adcClase_ListRequest);
    connect(adcClase, &Entrel::Validate, this, &frmConstitGtias::adcClase_Validate);
    connect(adcClase, &Entrel::CheckValue, this, &frmConstitGtias::adcClase_CheckValue);
    connect(adcMotivo, &Entrel::ListRequest, this, &frmConstitGtias::adcMotivo_ListRequest);
    connect(adcMotivo, &Entrel::Validate, this, &frmConstitGtias::adcMotivo_Validate);
    connect(adcMotivo, &Entrel::CheckValue, this, &frmConstitGtias::adcMotivo_CheckValue);
    connect(adcMoneda, &Entrel::ListRequest, this, &frmConstitGtias::adcMoneda_ListRequest);
    connect(adcMoneda, &Entrel::CheckValue, this, &frmConstitGtias::adcMoneda_CheckValue);
    connect(adcImporte, &Entrel::CheckValue, this, &frmConstitGtias::adcImporte_CheckValue);
    connect(cmdDep, &QPushButton::clicked, this, &frmConstitGtias::cmdDep_Click);
    connect(cmdOk, &QPushButton::clicked, this, &frmConstitGtias::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmConstitGtias::cmdCancel_Click);

    // Form_Load.
    InitCarteles();
    adcImporte->setTypeMask(7);
    adcImporte->setNIntegers(10);
    adcImporte->setNDecimals(2);
    gpCGarTip.clear();
    gpCGarExe.clear();
    gpCGarCle.clear();
    gpCGarTrf.clear();
    gpNGarSeq = 0;
}

// Form_Unload: the deposits dialog and its lines go with the form.
frmConstitGtias::~frmConstitGtias() = default;

// The dialog is a Qt child of this form and is also owned by m_deposito. It is not deleted twice:
// the member is destroyed before the QDialog base, and a deleted child takes itself off its
// parent's list.
frmDeposito &frmConstitGtias::Deposito()
{
    if (!m_deposito)
        m_deposito = std::make_unique<frmDeposito>(this);
    return *m_deposito;
}

void frmConstitGtias::InitCarteles()
{
    const int titulo = gpOper == 1 ? 506 : gpOper == 2 ? 507 : 505;
    setWindowTitle(StringTable::text(titulo));
    ui->lblCartCateg->setText(StringTable::text(510));
    ui->lblCartClase->setText(StringTable::text(515));
    ui->lblCartEstado->setText(StringTable::text(513));
    ui->lblCartFec->setText(StringTable::text(512));
    ui->lblCartFecEst->setText(StringTable::text(514));
    ui->lblCartImporte->setText(StringTable::text(518));
    ui->lblCartMoneda->setText(StringTable::text(517));
    ui->lblCartMotivo->setText(StringTable::text(516));
    cmdCancel->setText(StringTable::text(13));
    cmdDep->setText(StringTable::text(519));
    cmdOk->setText(StringTable::text(12));
    adcID->setMaxLength(12);
}

// gpOper must be set before the call, since the title, the field uses and the first focus depend
// on it. exec() blocks until cmdOK_Click or cmdCancel_Click calls done().
void frmConstitGtias::InitForm()
{
    CDataBase &db = Inicio::baseDeDatos();
    InitCarteles();
    InitControles();
    lblCuitDesp->setText(Inicio::gCuit);
    lblDesDesp->setText(Constantes::gDescDesp);
    lblFecCrea->setText(db.OperDate());
    lblFecEstado->setText(db.OperDate());
    // A new guarantee is sent with this flag at no; CargaGarantia replaces it with the flag of the
    // guarantee read.
    gpCGarTrf = Constantes::gNo;
    gpMod = true;
    adcID->setMaxLength(12);
    UtilFnc::CentraForm(this);
    (gpOper == 0 ? adcImpExp : adcID)->SetFocus();
    exec();
}

void frmConstitGtias::InitControles()
{
    for (Entrel *codigo : {adcClase, adcMotivo, adcMoneda})
        codigo->setNColumns(2);
    switch (gpOper) {
    case 0:
        SetIngreso();
        break;
    case 1:
        SetModif();
        break;
    case 2:
        SetBaja();
        break;
    default:
        break;
    }
}

// The identifier is not typed in an insert: the central system gives it, and ExecCGE omits its
// cell while the field is empty. The state starts as entry 1 of ETAGAR, the entry CargaGarantia
// demands of a guarantee with deposits.
void frmConstitGtias::SetIngreso()
{
    adcID->setTypeUse(Entrel::UseShown);
    for (Entrel *campo : {adcImpExp, adcClase, adcMotivo, adcMoneda, adcImporte})
        campo->setTypeUse(Entrel::UseMandatory);
    QString codigo;
    lblEstado->setText(Inicio::baseDeDatos().PtrNat(QStringLiteral("ETAGAR"), 1, codigo));
    lblCodEstado->setText(codigo);
}

// The importer is only shown in a change, so the deposits read with the guarantee keep the
// importer they were read for.
void frmConstitGtias::SetModif()
{
    adcID->setTypeUse(Entrel::UseMandatory);
    adcImpExp->setTypeUse(Entrel::UseShown);
    for (Entrel *campo : {adcClase, adcMotivo, adcMoneda, adcImporte})
        campo->setTypeUse(Entrel::UseMandatory);
}

void frmConstitGtias::SetBaja()
{
    adcID->setTypeUse(Entrel::UseMandatory);
    for (Entrel *campo : {adcImpExp, adcClase, adcMotivo, adcMoneda, adcImporte})
        campo->setTypeUse(Entrel::UseShown);
}

// The text is replaced by the number the search leaves in gpCGAR_IGAR. The guarantee is not read
// here: adcID_CheckValue does that when the field is checked.
void frmConstitGtias::adcID_ButtonClick()
{
    CDataBase &db = Inicio::baseDeDatos();
    frmConGtias consulta(this);
    consulta.InitForm(db.PtrCNat(QStringLiteral("ETAGAR"), 1),
                      db.PtrCNat(QStringLiteral("TIPGAR"), 4));
    adcID->setText(consulta.gpCGAR_IGAR);
    adcID->SetFocus();
}

// The value counts as refused until the last line, so a failed query only has to empty the labels.
// CargaGarantia also calls this directly, to fill the name and category of the importer it has
// read.
void frmConstitGtias::adcImpExp_CheckValue(bool &reject)
{
    Reloj reloj;
    reject = true;
    ZelSrv::DatosIPR datos;
    QString error;
    if (!ZelSrv::ConsultaIPR(adcImpExp->text(), datos, 1, error)) {
        lblImpExp->clear();
        lblCodCateg->clear();
        lblDesCateg->clear();
        return;
    }
    lblImpExp->setText(datos.campo[5]);
    lblCodCateg->setText(datos.campo[0]);
    lblDesCateg->setText(Inicio::baseDeDatos().NatLNat(QStringLiteral("CATTIT"), datos.campo[0]));
    // Deposits were accepted for the previous importer, and adcNro_CheckValue demands that their
    // CUIT match, so they cannot be kept for another one.
    if (gpMod)
        Deposito().Descarta();
    reject = false;
}

void frmConstitGtias::adcClase_ListRequest(EntrelListRequest &request)
{
    BPrgn::CargaListaPTR(*adcClase, QStringLiteral("CLAGAR"), request, 800, 2000);
}

// Whether a reason is valid can depend on the class, so a reason already entered is checked again
// when the class is left. The result does not hold back the class itself.
void frmConstitGtias::adcClase_Validate(bool &)
{
    if (adcMotivo->text().isEmpty())
        return;
    // Only its message counts here: a pair no longer valid is said at once.
    bool rechazo = false;
    adcMotivo_CheckValue(rechazo);
}

void frmConstitGtias::adcClase_CheckValue(bool &reject)
{
    const QString descripcion =
        Inicio::baseDeDatos().NatLNat(QStringLiteral("CLAGAR"), adcClase->text());
    if (descripcion.isEmpty()) {
        Catalogo::MuestraError(7005);
        reject = true;
        return;
    }
    lblClase->setText(descripcion);
    // The reason must be checked again with the new class, even if its own text stays the same.
    adcMotivo->setIsTextOk(false);
}

void frmConstitGtias::adcMotivo_ListRequest(EntrelListRequest &request)
{
    QString fecha = Inicio::baseDeDatos().OperDate();
    CatAyuda::ArmaListaCatalogo(*adcMotivo, QStringLiteral("MGA"), QStringLiteral("CMGA"),
                                QStringLiteral("LMGAABR"), fecha, QStringLiteral("DMGAEFF"),
                                QStringLiteral("DMGAFIN"), request, 800, 2500, 1, 0);
}

void frmConstitGtias::adcMotivo_Validate(bool &)
{
    adcMoneda->setTypeUse(Entrel::UseMandatory);
}

// A reason with no pair for the cash type gives 7007. The other tests concern only entry 10 of
// MOTGAR: with requiereMemoria at yes it gives 7013 whatever the class; at no it gives 7020 for
// class entry 2 and passes for class entry 1. A reason of entry 3 skips both tests.
void frmConstitGtias::adcMotivo_CheckValue(bool &reject)
{
    Reloj reloj;
    reject = true;
    CDataBase &db = Inicio::baseDeDatos();
    gpCGarTip = tipoEfectivo();
    const QString motivo = adcMotivo->text();
    const auto par = ConstitGtiasDb::ParTipoMotivo(gpCGarTip, motivo);
    int mensaje = 0;
    if (!par) {
        mensaje = 7007;
    } else if (db.NatPtr(QStringLiteral("MOTGAR"), motivo) == 10) {
        if (par->requiereMemoria == Constantes::gSi)
            mensaje = 7013;
        else if (par->requiereMemoria == Constantes::gNo &&
                 db.NatPtr(QStringLiteral("CLAGAR"), adcClase->text()) == 2)
            mensaje = 7020;
    }
    if (mensaje) {
        reloj.pausa();
        Catalogo::MuestraError(mensaje);
        return;
    }
    lblMotivo->setText(ConstitGtiasDb::AbreviaturaMotivo(motivo));
    reject = false;
}

void frmConstitGtias::adcMoneda_ListRequest(EntrelListRequest &request)
{
    CDataBase &db = Inicio::baseDeDatos();
    const QStringList monedas = ConstitGtiasDb::MonedasDelTipo(tipoEfectivo());
    if (monedas.isEmpty()) {
        Catalogo::MuestraError(7012);
        return;
    }
    for (const QString &moneda : monedas)
        adcMoneda->AddItem(db.NatLNat(QStringLiteral("DEVPAG"), moneda), moneda);
    // The rows were added above as description and code, so no query is needed and the code is
    // taken from column 1.
    request.sql.clear();
    request.codeColumn = 1;
    request.descColumn = 0;
    request.columns = {EntrelColumn{}, EntrelColumn{}};
    request.columns[0].header = StringTable::text(159);
    request.columns[0].width = 2500;
    request.columns[1].header = StringTable::text(202);
    request.columns[1].description = StringTable::text(531);
    request.columns[1].width = 700;
}

void frmConstitGtias::adcMoneda_CheckValue(bool &reject)
{
    Reloj reloj;
    reject = true;
    // The type is looked up again, so this check does not depend on the reason having been checked
    // first.
    gpCGarTip = tipoEfectivo();
    const QString moneda = adcMoneda->text();
    if (!ConstitGtiasDb::ParTipoMoneda(gpCGarTip, moneda)) {
        lblMoneda->clear();
        reloj.pausa();
        Catalogo::MuestraError(7012);
        return;
    }
    lblMoneda->setText(Inicio::baseDeDatos().NatLNat(QStringLiteral("DEVPAG"), moneda));
    reloj.pausa();
    avisoPesos(Dialogs::Icon::None);
    reject = false;
}

// Only informs: neither caller refuses the currency because of it. It reads adcMoneda, so the
// field must be filled before the call.
void frmConstitGtias::avisoPesos(Dialogs::Icon icono)
{
    if (Inicio::baseDeDatos().NatPtr(QStringLiteral("DEVPAG"), adcMoneda->text()) == 2)
        Dialogs::message(StringTable::text(756), StringTable::text(208), icono,
                         Dialogs::Buttons::Ok, this);
}

// reject is written only on failure, so the caller must pass it as false. Zero and negative
// amounts are refused; with two decimals, 0,01 is the least that passes.
void frmConstitGtias::adcImporte_CheckValue(bool &reject)
{
    if (adcImporte->value().toDecimal() <= Decimal()) {
        Catalogo::MuestraError(7008);
        reject = true;
    }
}

// The deposits dialog takes the importer, currency and amount straight from this form, so they
// must be valid before it opens. Its result is not looked at: the accepted lines stay in the
// dialog, where ExecCGE reads them.
void frmConstitGtias::cmdDep_Click()
{
    if (!UtilFnc::ValidaControles(this)) {
        setEnabled(true);
        return;
    }
    Deposito().InitForm();
}

void frmConstitGtias::cmdCancel_Click()
{
    hide();
    done(QDialog::Rejected);
}

// Qt calls this for Esc and for closing the window, so both end as Cancel does. done() does not
// call reject(), so there is no loop.
void frmConstitGtias::reject()
{
    cmdCancel_Click();
}
