// The general budget form: frame, shared instance, states at load and the lists' shape.
#include "frmPresupGral.h"
#include "ui_frmPresupGral.h"

#include "AraCallFnc.h"
#include "BPrgnMotivos.h"
#include "CAraCall.h"
#include "CDataBase.h"
#include "CMarcarDesp.h"
#include "CatalogoMensajes.h"
#include "Dialogs.h"
#include "Entrel.h"
#include "ErrorTexto.h"
#include "FMain.h"
#include "Globals.h"
#include "Recordset.h"
#include "SolapasTeclado.h"
#include "Twips.h"
#include "UtilFnc.h"
#include "UtilFncWindows.h"
#include "ZelSrvMascara.h"
#include "frmPresupLQA.h"
#include "AraCallRespuesta.h"

#include <QApplication>
#include <QHeaderView>
#include <QTreeWidget>
#include <functional>

namespace {

// The one shared instance, or nullptr. The constructor sets it and the destructor clears it, so it
// stays right whether Descarga or the parent window deletes the form.
frmPresupGral *cargado = nullptr;

// Sets the widths from column 0 on, one twip value per column. A 0 hides its column instead: {500,
// 1000, 1000, 1500, 2000, 0} sizes columns 0 to 4 and hides column 5, whose text code can still
// read from the items.
void anchos(QTreeWidget *lista, std::initializer_list<int> twips)
{
    int i = 0;
    for (int ancho : twips) {
        if (ancho == 0)
            lista->setColumnHidden(i, true);
        else
            lista->setColumnWidth(i, Twips::toPixels(ancho));
        // Hidden columns count too, so each width stays matched to its own column.
        ++i;
    }
}

// The hourglass while the form opens, cleared on every way out.
struct Espera
{
    // Qt stacks override cursors, so each one set needs exactly one restore. The destructor
    // supplies it, also when the opening throws.
    Espera() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~Espera() { QApplication::restoreOverrideCursor(); }
};

QString tituloError()
{
    return QString::fromUtf16(ApplicationTitle) + QStringLiteral(" - Error");
}

} // namespace

frmPresupGral &frmPresupGral::Carga()
{
    // The result of new is not kept here because the constructor stores itself in cargado before
    // it does anything else. A call to Carga made while Form_Load is still running therefore gets
    // this same instance and does not build a second one.
    if (!cargado)
        new frmPresupGral;
    return *cargado;
}

frmPresupGral *frmPresupGral::Cargado()
{
    return cargado;
}

void frmPresupGral::Descarga()
{
    // Deleting a null pointer does nothing, so this may be called with no form loaded. The
    // destructor resets cargado.
    delete cargado;
}

frmPresupGral::frmPresupGral()
    : QDialog(FMain::instance()), ui(std::make_unique<Ui::frmPresupGral>())
{
    cargado = this;
    ui->setupUi(this);
    // The public pointers are aliases of widgets that the designer part created. They must be
    // filled before Form_Load, which already works through them.
    LaIddtextDesc = ui->LaIddtextDesc;
    LvLiqGen = ui->LvLiqGen;
    TPGral = ui->TPGral;
    LvBen = ui->LvBen;
    LstCertInsp = ui->LstCertInsp;
    LvSubCta = ui->LvSubCta;
    LVGar = ui->LVGar;
    LaSaldoPes = ui->LaSaldoPes;
    LaTotSubCta = ui->LaTotSubCta;
    LaTotGar = ui->LaTotGar;
    lblSaldo = ui->lblSaldo;
    adcNroCertInsp = ui->adcNroCertInsp;
    adcYear = ui->adcYear;
    AcSubCta = ui->AcSubCta;
    adcMedio = ui->adcMedio;
    adcNro = ui->adcNro;
    adcImporte = ui->adcImporte;
    AcCLGPGAR = ui->AcCLGPGAR;
    AcCLGPMGA = ui->AcCLGPMGA;
    AcMLGPIMPGAR = ui->AcMLGPIMPGAR;
    BPresCar = ui->BPresCar;
    BAlacenar = ui->BAlacenar;
    BOk = ui->BOk;
    BCancel = ui->BCancel;
    cmdInsCertInsp = ui->cmdInsCertInsp;
    cmdBorraCerInsp = ui->cmdBorraCerInsp;
    BInsSubCta = ui->BInsSubCta;
    BBorSubCta = ui->BBorSubCta;
    BConsSubCta = ui->BConsSubCta;
    BInsGar = ui->BInsGar;
    BBorGar = ui->BBorGar;
    BConsGar = ui->BConsGar;
    new SolapasTeclado(TPGral);
    Form_Load();
}

frmPresupGral::~frmPresupGral()
{
    // Members are destroyed in reverse order of declaration, which would take AraGral before
    // gAraCall, although gAraCall holds its address. Form_Unload releases gAraCall first, while
    // AraGral still exists.
    Form_Unload();
    // The header documents live as long as the budget they belong to.
    frmPresupLQA::Descarga();
    if (cargado == this)
        cargado = nullptr;
}

void frmPresupGral::Form_Load()
{
    // A fixed window without a control box; it is centred when shown, at the size it opens
    // with.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    UtilFnc::TamanoDefinitivo(this);
    // Every tab starts disabled; EvtSetBotonW512 sets their state once a settlement has been
    // built.
    TPGral->setCurrentIndex(SolapaBeneficios);
    for (int i = 0; i < TPGral->count(); ++i)
        TPGral->setTabEnabled(i, false);
    BPresCar->setEnabled(false);
    BOk->setEnabled(false);
    BCancel->setEnabled(false);
    adcImporte->setProp60(true);
    adcNro->setMaxLength(9);
    for (QPushButton *b : {BPresCar, BAlacenar, BOk, BCancel})
        Entrel::setCausesValidation(b, false);

    // Widths are in twips, 1440 to the inch: at 96 dots per inch 1500 twips make 100 pixels.
    anchos(LvLiqGen, {3000, 1500, 600, 2000});
    anchos(LvBen, {1200, 1500, 3000});
    anchos(LstCertInsp, {2000, 800});
    anchos(LvSubCta, {500, 1000, 1000, 1500, 2000, 0});
    anchos(LVGar, {2448, 1000, 2448, 0});
    LVGar->headerItem()->setTextAlignment(1, Qt::AlignCenter);
    for (QTreeWidget *l : {LvLiqGen, LvBen, LstCertInsp, LvSubCta, LVGar})
        l->header()->setSectionsMovable(false);
    // The widgets' handlers are connected once per instance, here. Those of gAraCall are connected
    // on each opening, because that object is made anew each time.
    conectaBotones();
    conectaCertInsp();
    conectaSubCta();
    conectaGarantias();
}

void frmPresupGral::Form_Unload()
{
    gAraCall.reset();
    gRsDDT.reset();
}

void frmPresupGral::InitPrgn(QWidget *pLlamador)
{
    // Cleared first, so that an opening that fails or is cancelled does not leave the caller
    // reading the acceptance of an earlier one.
    gOk = false;
    bool abre = false;
    {
        // The block ends the hourglass before the error message or the dialog itself is shown.
        Espera espera;
        // Replacing the object also drops the connections of the previous opening, so handlers do
        // not pile up. It must exist before InitPresGral, which writes MDdtBasImp into it.
        gAraCall = std::make_unique<CAraCall>();
        conectaAraCall();
        InitPresGral();
        gAraCall->Nart = QStringLiteral("0000");
        gAraCall->Iddt = Constantes::gIddtActual;
        if (gRsDDT)
            gAraCall->MDDTFOB = Value(UtilFnc::LeeCampoDecimal(gRsDDT->value(QStringLiteral("MDDTFOB"))));
        gAraCall->hWnd = qint32(winId());
        gAraCall->AraObj = &AraGral;
        // Cancelling, or an opening that fails, puts back the budget stored before.
        if (gModo == 0)
            mRespaldo = BPresGralDb::TomaRespaldo(iddtDDT());
        abre = CargaLiquidacionGeneral();
        // The tabs and balances are worked out from the totals, so they are set only after a
        // complete load.
        if (abre)
            EvtSetBotonW512();
    }
    if (!abre) {
        Dialogs::message(QStringLiteral("Error NO se puede recopilar la información necesaria "
                                        "para el Presupuesto General."),
                         QString::fromUtf16(ApplicationTitle), Dialogs::Icon::Critical,
                         Dialogs::Buttons::Ok, this);
        // The stored budget goes back before the working data is dropped. gOk is still false when
        // the caller reads it.
        restauraAnterior();
        TerminaPresGral();
        hide();
        return;
    }
    // The flags are passed again because setParent without them would turn the dialog into an
    // embedded child widget. It also hides the window, so it has to come before the centring and
    // exec.
    if (pLlamador && parentWidget() != pLlamador)
        setParent(pLlamador, windowFlags());
    UtilFnc::CentraForm(this);
    // Blocks until the dialog closes; only then does InitPrgn return and the caller read gOk.
    exec();
}

QString frmPresupGral::iddtDDT() const
{
    return gRsDDT ? UtilFnc::LeeCampoTexto(gRsDDT->value(QStringLiteral("IDDT"))) : QString();
}

void frmPresupGral::restauraAnterior()
{
    // A failed restore is shown and goes no further, so InitPrgn still finishes its clean-up and
    // hides the form.
    try {
        BPresGralDb::RestauraRespaldo(mRespaldo);
    } catch (const std::exception &e) {
        Dialogs::message(QStringLiteral("Error [%1]: %2")
                             .arg(ErrorTexto::numero(e))
                             .arg(ErrorTexto::descripcion(e)),
                         tituloError(), Dialogs::Icon::Critical, Dialogs::Buttons::Ok, this);
    }
}

void frmPresupGral::InitPresGral()
{
    CDataBase &db = Inicio::baseDeDatos(QStringLiteral("BPresGralDb"));
    UtilFnc::LimpiaForm(this);
    // The codes are read again on each opening, and before SetIngresoSubCta and SetIngresoGar put
    // the tabs into insert mode.
    gTipcmaDol = db.PtrCNat(QStringLiteral("TIPCMA"), 1);
    gTiptaxG = db.PtrCNat(QStringLiteral("TIPTAX"), 1);
    gTiptaxP = db.PtrCNat(QStringLiteral("TIPTAX"), 0);
    gPosdol = db.PtrCNat(QStringLiteral("POSDOL"), 1);
    gDevdol = db.PtrCNat(QStringLiteral("DEVDOL"), 1);
    gDevliq = db.PtrCNat(QStringLiteral("DEVLIQ"), 1);
    gDevloc = db.PtrCNat(QStringLiteral("DEVLOC"), 1);
    gOkLQA = false;
    // Only the yes and no codes are accepted; an empty or any other value is reported as a missing
    // record.
    if (gPosdol != Constantes::gSi && gPosdol != Constantes::gNo)
        Catalogo::TrataErrorDatos(FMain::instance(), QStringLiteral("InitPresGral"),
                                  {Value(QStringLiteral("ERROR: No se encuentra el registro "
                                                        "PTR:POSDOL"))});
    // Stays null in mode 1. InitPrgn and iddtDDT test this pointer before they read the
    // declaration's row.
    gRsDDT.reset();
    if (gModo == 0) {
        auto ddt = std::make_unique<Recordset>();
        if (!BPresGralDb::LeeDDT(Constantes::gIddtActual, *ddt))
            Catalogo::TrataErrorDatos(FMain::instance(), QStringLiteral("InitPresGral"),
                                      {Value(QStringLiteral("No esta el despacho"))});
        gRsDDT = std::move(ddt);
    }
    // AgregaConceptoLiq adds to running totals, so amounts left from the previous opening would be
    // counted again.
    gTotGar = gTotPag = gTotPagLoc = gTotPagDol = Decimal();
    gAraCall->MDdtBasImp = Value(Decimal());
    LaIddtextDesc->setText(Constantes::gIddtActual);
    for (QTreeWidget *lista : {LvLiqGen, LVGar, LvBen, LvSubCta})
        lista->clear();
    // Carga creates the header documents' form if needed. Its lists outlive a single opening, so
    // they are emptied along with this form's.
    frmPresupLQA &lqa = frmPresupLQA::Carga();
    lqa.lstDVD->clear();
    lqa.lstLQA->clear();
    SetIngresoSubCta();
    SetIngresoGar();
    AcSubCta->setTypeUse(2);
    AcSubCta->setValidateWithList(true);
    AcSubCta->setNColumns(2);
    adcMedio->setNColumns(2);
    AcCLGPMGA->setNColumns(2);
}

// Ends one opening, not the form: gAraCall stays until the next InitPrgn replaces it or the form
// is unloaded.
void frmPresupGral::TerminaPresGral()
{
    BPrgn::BorraMotivosGarantia();
    gRsDDT.reset();
}

void frmPresupGral::conectaAraCall()
{
    CAraCall *ara = gAraCall.get();
    const auto muestra = [this](const std::exception &e) {
        Dialogs::message(QStringLiteral("Error [%1]: %2")
                             .arg(ErrorTexto::numero(e))
                             .arg(ErrorTexto::descripcion(e)),
                         tituloError(), Dialogs::Icon::Critical, Dialogs::Buttons::Ok, this);
    };
    // Ties one loading event to a body that returns bool, with muestra to show its exceptions.
    // Everything is captured by value because the handlers run after this method has returned.
    auto answer = [this, ara, muestra](void (CAraCall::*event)(bool &),
                                        std::function<bool()> body) {
        RespondeCarga(this, *ara, event, std::move(body), muestra);
    };
    answer(&CAraCall::LoadInfoCpl, [this] {
        return AraCallFnc::AraLoadInfoCpl_DB(Constantes::gIddtActual, QStringLiteral("0000"),
                                             AraGral);
    });
    answer(&CAraCall::LoadVentajas, [this] {
        return AraCallFnc::AraLoadVen_DB(Constantes::gIddtActual, QStringLiteral("0000"), AraGral);
    });
    answer(&CAraCall::LoadDDTData, [this] {
        return AraCallFnc::AraLoadInfoPrgn(*gAraCall, Constantes::gIstaActual,
                                           Constantes::gFechaFutura);
    });
    // The marks go into the control only once they were rebuilt from the items.
    connect(ara, &CAraCall::LoadInfoMarcas, this, [this](bool &Cancel) {
        // Refused until proven otherwise: a False from TransfMarcas or an exception leaves the
        // load cancelled. The connection is direct because the emitter reads Cancel as soon as the
        // signal returns.
        Cancel = true;
        try {
            CMarcarDesp &marcas = gAraCall->MarcaDesp();
            if (marcas.TransfMarcas(gAraCall->Iddt,
                                    Inicio::baseDeDatos().OperDate())) {
                Cancel = false;
                AraGral.setMarcasEntrada(marcas.Marcas());
            }
        } catch (const std::exception &e) {
            Dialogs::message(QStringLiteral("Error [%1]: %2")
                                 .arg(ErrorTexto::numero(e))
                                 .arg(ErrorTexto::descripcion(e)),
                             tituloError(), Dialogs::Icon::Critical, Dialogs::Buttons::Ok, this);
        }
    }, Qt::DirectConnection);
    // Set again on each opening. Capturing this is sound because AraGral is a member and cannot
    // outlive the form.
    AraGral.setValidaValorCpl([this](bool &resultado, const QString &codigo, QString &valor) {
        AraGral_ValidaValorCpl(resultado, codigo, valor);
    });
}

void frmPresupGral::AraGral_ValidaValorCpl(bool &pResultado, const QString &pCodigo,
                                           QString &pValor)
{
    // Filled by the mask check but not passed on; the control gets back only pResultado and
    // pValor, which go by reference.
    QString errText;
    ZelSrv::ValidaMascaraZCP(pResultado, pCodigo, pValor, errText);
}
