// The item form's frame: its controls, its three modes, its load and unload, Cancel.
#include "FItem.h"

#include "CambiosTecleados.h"
#include "FItemEventos.h"
#include "ui_FItem.h"

#include "BatchFncItem.h"
#include "CAraCall.h"
#include "CCodProd.h"
#include "CambiosTecleados.h"
#include "frmPresup.h"
#include "CatalogoMensajes.h"
#include "Dialogs.h"
#include "Entrel.h"
#include "ErrorTexto.h"
#include "FDescItem.h"
#include "EstadoDb.h"
#include "BMainFields.h"
#include "Globals.h"
#include "ItemDb.h"
#include "SolapasTeclado.h"
#include "StringTable.h"
#include "Twips.h"
#include "UtilFncWindows.h"
#include "Reloj.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFocusEvent>
#include <QLayout>
#include <QPointer>
#include <QTabBar>

namespace {

// Runs the item form from creation to release. The constructor binds and connects the controls and
// calls Form_Load; the caller then sets gModo and calls InitForm, which prepares the fields for
// insert, modify or delete and blocks in exec(). Cancel, Escape and the close event end in
// Form_Unload, which frees the form's objects and gives up the default instance, so the next
// Default() builds a new form. An unloaded instance must not be opened again.
QPointer<FItem> defaultInstance;

// The state letter is applied by BMain::MuestraEstadoCampo; this just repeats it over a group of
// fields.
void aplicaEstado(const QList<Entrel *> &fields, const QString &letter)
{
    for (Entrel *field : fields)
        BMain::MuestraEstadoCampo(field, letter);
}

void habilita(std::initializer_list<QWidget *> controls, bool enabled)
{
    for (QWidget *control : controls)
        control->setEnabled(enabled);
}

} // namespace

FItem &FItem::Default()
{
    if (!defaultInstance) {
        // The constructor registers itself in defaultInstance, so the pointer is set once new
        // returns. The flag marks the form as one that Form_Unload has to delete.
        auto *form = new FItem;
        form->m_propioDefault = true;
    }
    return *defaultInstance;
}

FItem *FItem::Cargada()
{
    return defaultInstance.data();
}

// The control members are aliases of the widgets setupUi creates, so nothing may use them before
// that call.
FItem::FItem(QWidget *parent) : QDialog(parent), ui(std::make_unique<Ui::FItem>())
{
    ui->setupUi(this);
    AcNartext = ui->AcNartext;
    AcCarttyp = ui->AcCarttyp;
    AcNartprdfin = ui->AcNartprdfin;
    adcCodEAN = ui->adcCodEAN;
    AcIespnce = ui->AcIespnce;
    AcIespnalgat = ui->AcIespnalgat;
    AcLista = ui->AcLista;
    AcCartuso = ui->AcCartuso;
    AcCtc = ui->AcCtc;
    AcCartpayori = ui->AcCartpayori;
    acCartPagReg = ui->acCartPagReg;
    acCartCalDst = ui->acCartCalDst;
    AcCartpayprc = ui->AcCartpayprc;
    LaCartetaDesc = ui->LaCartetaDesc;
    lblPayori = ui->lblPayori;
    lblPayPrc = ui->lblPayPrc;
    cmdDesc = ui->cmdDesc;
    BSufijos = ui->BSufijos;
    BDescMerca = ui->BDescMerca;
    TInfo = ui->TInfo;
    AcMartfob = ui->AcMartfob;
    AcMartass = ui->AcMartass;
    AcMartfle = ui->AcMartfle;
    AcMartcoefic = ui->AcMartcoefic;
    AcMartajuinc = ui->AcMartajuinc;
    AcMartjuded = ui->AcMartjuded;
    AcMartunitar = ui->AcMartunitar;
    AcMartinstmp = ui->AcMartinstmp;
    AcMartinscon = ui->AcMartinscon;
    AcMartpreofi = ui->AcMartpreofi;
    AcCartuntofi = ui->AcCartuntofi;
    AcQartkgrnet = ui->AcQartkgrnet;
    AcCartuntdcl = ui->AcCartuntdcl;
    AcQartuntdcl = ui->AcQartuntdcl;
    AcQartuntest = ui->AcQartuntest;
    AcQartunde = ui->AcQartunde;
    LaCartuntestDesc = ui->LaCartuntestDesc;
    LaCartundeDesc = ui->LaCartundeDesc;
    AcCzcp = ui->AcCzcp;
    AcMcpl = ui->AcMcpl;
    LVInfAd = ui->LVInfAd;
    BInsertar = ui->BInsertar;
    BBaja = ui->BBaja;
    AcCVen = ui->AcCVen;
    txtVenDesc = ui->txtVenDesc;
    LVVen = ui->LVVen;
    BInsVen = ui->BInsVen;
    BBajaVen = ui->BBajaVen;
    acIddtApu = ui->acIddtApu;
    acNartApu = ui->acNartApu;
    acNSbtAPu = ui->acNSbtAPu;
    acQartuntApu = ui->acQartuntApu;
    adcExpte = ui->adcExpte;
    adcNroOr = ui->adcNroOr;
    adcCertif = ui->adcCertif;
    lstCancel = ui->lstCancel;
    cmdInsCanc = ui->cmdInsCanc;
    cmdDelCanc = ui->cmdDelCanc;
    lblDDDTVenSus = ui->lblDDDTVenSus;
    lblQARTUNTDSP = ui->lblQARTUNTDSP;
    AcSCant = ui->AcSCant;
    AcSCantEsp = ui->AcSCantEsp;
    acFob = ui->acFob;
    adcQsbtUntEst = ui->adcQsbtUntEst;
    adcCodEANSBT = ui->adcCodEANSBT;
    LVSItem = ui->LVSItem;
    BInsSbt = ui->BInsSbt;
    BBajSbt = ui->BBajSbt;
    BSufItem = ui->BSufItem;
    cmdCopySuf = ui->cmdCopySuf;
    BDescSub = ui->BDescSub;
    LaCartdeDesc = ui->LaCartdeDesc;
    LaCantTotDesc = ui->LaCantTotDesc;
    lblTOTFOB = ui->lblTOTFOB;
    LaCantEspTotDesc = ui->LaCantEspTotDesc;
    lblPunit = ui->lblPunit;
    adcInfCat = ui->adcInfCat;
    lvwInfCat = ui->lvwInfCat;
    AcICtc = ui->AcICtc;
    AcInsCtc = ui->AcInsCtc;
    lVCtc = ui->lVCtc;
    BInsCtc = ui->BInsCtc;
    BDelCtc = ui->BDelCtc;
    AcIafidoc = ui->AcIafidoc;
    AcCaficVen = ui->AcCaficVen;
    ACNcm = ui->ACNcm;
    AcQaficanc = ui->AcQaficanc;
    lVInsPlz = ui->lVInsPlz;
    BInsPlz = ui->BInsPlz;
    BDelPlz = ui->BDelPlz;
    BPresup = ui->BPresup;
    BOk = ui->BOk;
    BCancel = ui->BCancel;
    BAlmacenar = ui->BAlmacenar;
    lblProgreso = ui->lblProgreso;
    Barra1 = ui->Barra1;

    // The form the program works with is the default one; an instance made directly (a test,
    // a benchmark) takes that role while none is loaded.
    if (!defaultInstance)
        defaultInstance = this;
    // Must come before the form is used: it also creates m_tecleados, which InitForm and reject
    // use without a null check.
    conectaControles();
    // The set-up sizes some list columns from the lists' widths: lay the form out at its
    // design size first.
    resize(Twips::toPixels(DesignWidth), Twips::toPixels(DesignHeight));
    layout()->activate();
    Form_Load();
}

FItem::~FItem()
{
    // Done before the base destructors run, so Cargada() does not hand out a form being destroyed.
    // The comparison protects the role of another instance.
    if (defaultInstance == this)
        defaultInstance = nullptr;
}

void FItem::conectaControles()
{
    // Leaving a field for Cancel must not validate it.
    Entrel::setCausesValidation(BCancel, false);
    // Push buttons in a QDialog are auto-default, so Enter in a field could otherwise press
    // Cancel.
    BCancel->setAutoDefault(false);
    connect(BCancel, &QPushButton::clicked, this, [this] { muestraErrores([this] { BCancel_Click(); }); });
    // Focus can land on the tab widget or on its bar, so both are watched; eventFilter treats them
    // alike.
    TInfo->installEventFilter(this);
    TInfo->tabBar()->installEventFilter(this);
    // The strip is no Tab stop of its own: Tab goes from the fields above into the page shown,
    // where the next keystroke belongs; Ctrl+Tab turns the pages, a click still focuses it.
    TInfo->tabBar()->setFocusPolicy(Qt::ClickFocus);
    new SolapasTeclado(TInfo);
    conectaDescripcion();
    conectaCamposMontos();
    conectaCampos();
    conectaPosicion();
    conectaVentajas();
    conectaInfoAd();
    conectaEan();
    conectaCatalogo();
    conectaBusquedas();
    conectaBusquedasCtc();
    conectaSubitems();
    conectaCancelaciones();
    conectaCertificados();
    conectaInsumos();
    conectaGrabado();
    conectaCarga();
    m_tecleados = new CambiosTecleados(this);
}

// Wraps a handler's work so that its failures are dealt with before control returns to Qt. As the
// template is defined here, just the code of this source file can instantiate it.
template <typename Body>
void FItem::muestraErrores(Body &&body)
{
    FItemEventos::conErrores(this, std::forward<Body>(body));
}

void FItem::muestraError(const std::exception &e)
{
    Dialogs::message(QStringLiteral("Error: %1 (%2)")
                         .arg(ErrorTexto::numero(e))
                         .arg(ErrorTexto::descripcion(e)),
                     QString::fromUtf16(ApplicationTitle) + QStringLiteral(" - Error"),
                     Dialogs::Icon::Critical, Dialogs::Buttons::Ok, this);
}

// Sets the form up once per instance, guarded by gActivo, and returns when the form has closed. A
// null pOwner keeps the present parent.
void FItem::InitForm(QWidget *pOwner)
{
    {
        // The inner block ends the life of this object before exec(); without it, it would last as
        // long as the form is open.
        Reloj espera;
        if (!gActivo) {
            // Clearing comes before the mode's preparation, which writes values and states into
            // the cleared controls.
            UtilFnc::LimpiaForm(this);
            // A declaration whose rows cannot be read still opens the form.
            gAraCall->InitItem(Constantes::gIddtActual);
            // The caller must have set gModo by now. A value outside 0 to 2 prepares nothing, but
            // the form still opens.
            switch (gModo) {
            case 0:
                setWindowTitle(StringTable::text(776));
                PreparaAlta();
                break;
            case 1:
                PreparaModif();
                setWindowTitle(StringTable::text(777));
                break;
            case 2:
                SetValsIndsSupr();
                setWindowTitle(StringTable::text(778));
                break;
            default:
                break;
            }
            // Set after the preparation: if that throws, the flag stays false and a later call
            // runs the set-up again.
            gActivo = true;
            // This is a warning and does not stop the opening; the second test is made just when
            // the first is true.
            if (BCompartido::IngBrutosNoValido(Constantes::gIddtActual) &&
                BCompartido::SubregimenConIngBrutos(Constantes::gIddtActual))
                Catalogo::MuestraAdvertencia(9094, QString());
        }
        // Outside the guard, so each call of InitForm starts on the amounts tab.
        TInfo->setCurrentIndex(TabMontos);
    }
    // Comes after the filling, so that values written by the set-up do not count as typing when
    // reject() asks about discarding.
    m_tecleados->olvida();
    // The present window flags are passed along; setParent without them would embed the form in
    // its owner instead of keeping it a window.
    if (pOwner && parentWidget() != pOwner)
        setParent(pOwner, windowFlags());
    setWindowModality(Qt::ApplicationModal);
    exec();
}

// The three mode methods give these fields the state "V", so a field added here is closed in each
// of them. AcNartext, AcCarttyp, AcIespnce and adcCodEAN are left out because their state depends
// on the mode.
QList<Entrel *> FItem::camposCerrados() const
{
    return {AcSCant,      AcQartuntdcl, AcCVen,       AcCzcp,       AcMcpl,       AcCartpayori,
            AcCartpayprc, AcCartuntdcl, AcCartuntofi, acCartCalDst, acCartPagReg, AcCartuso,
            AcIespnalgat, AcLista,      AcNartprdfin, AcMartfob,    AcMartass,    AcMartfle,
            AcMartcoefic, AcMartajuinc, AcMartjuded,  AcMartunitar, AcMartinstmp, AcMartinscon,
            AcMartpreofi, AcQartkgrnet, AcQartunde,   AcQartuntest, acIddtApu,    acNartApu,
            acNSbtAPu,    acQartuntApu, adcNroOr,     adcExpte,     adcCertif,    AcSCantEsp,
            acFob,        adcQsbtUntEst, adcCodEANSBT};
}

// Starts a new item: the next free number is set, the item type and tariff position are opened,
// and the rest waits for them.
void FItem::PreparaAlta()
{
    QString nart;
    QString nartext;
    // Returns the number in two forms: nartext goes to the field, nart to the calculation object.
    ItemDb::ProximoItem(Constantes::gIddtActual, nart, nartext);
    BMain::MuestraEstadoCampo(AcNartext, QStringLiteral("V"));
    AcNartext->setText(nartext);
    gAraCall->Nart = nart;
    // A new item counts as modified from the start, without waiting for an edit.
    BatchFnc::MarcaItemModificado(true);

    aplicaEstado({AcCarttyp, AcIespnce}, QStringLiteral("O"));
    BMain::MuestraEstadoCampo(adcCodEAN, QStringLiteral("F"));
    aplicaEstado(camposCerrados(), QStringLiteral("V"));

    habilita({BPresup, BAlmacenar, BOk, BBaja, BBajaVen, BBajSbt, BInsSbt, BInsertar, BInsVen,
              BSufijos, BSufItem, BDescMerca, BDescSub, cmdCopySuf, cmdDelCanc, cmdDesc,
              cmdInsCanc},
             false);
    // Of the command row, Cancel alone is left enabled at this point.
    BCancel->setEnabled(true);
}

// Opens the item number and item type and closes the rest, the tariff position included;
// HabilitaModif later opens what may be changed.
void FItem::PreparaModif()
{
    aplicaEstado({AcNartext, AcCarttyp}, QStringLiteral("O"));
    BMain::MuestraEstadoCampo(AcIespnce, QStringLiteral("V"));
    BMain::MuestraEstadoCampo(adcCodEAN, QStringLiteral("F"));
    aplicaEstado(camposCerrados(), QStringLiteral("V"));

    habilita({BPresup, BAlmacenar, BOk, BBaja, BBajaVen, BBajSbt, BInsSbt, BInsertar, BInsVen,
              BSufijos, BSufItem, cmdCopySuf, cmdDelCanc, cmdDesc, cmdInsCanc},
             false);
}

// Second stage of modify mode, undoing part of what PreparaModif closed. The sub-item list must
// already be filled, since its row count decides a state below.
void FItem::HabilitaModif()
{
    BMain::MuestraEstadoCampo(AcCarttyp, QStringLiteral("O"));
    BMain::MuestraEstadoCampo(AcIespnce, QStringLiteral("F"));
    aplicaEstado({AcSCant, AcCVen, AcCzcp, AcMcpl}, QStringLiteral("F"));
    // The declared quantity follows the list: with two sub-items it gets "O", with none it gets
    // "V".
    BMain::MuestraEstadoCampo(AcQartuntdcl, LVSItem->topLevelItemCount() > 0
                                                ? QStringLiteral("O")
                                                : QStringLiteral("V"));
    habilita({BBaja, BBajaVen, BBajSbt, BInsSbt, BInsertar, BInsVen}, true);
    habilita({BSufijos, BSufItem}, false);
}

// Delete mode: the item number stays open to choose the item, while the list and insert buttons
// are disabled.
void FItem::SetValsIndsSupr()
{
    BMain::MuestraEstadoCampo(AcNartext, QStringLiteral("O"));
    BMain::MuestraEstadoCampo(AcCarttyp, QStringLiteral("F"));
    aplicaEstado({AcIespnce, adcCodEAN, adcInfCat}, QStringLiteral("V"));
    aplicaEstado(camposCerrados(), QStringLiteral("V"));

    // The accept button is enabled here, unlike in the other two preparations, because accepting
    // is what deletes the item.
    habilita({BOk, BCancel}, true);
    habilita({cmdCopySuf, cmdDelCanc, cmdDesc, cmdInsCanc, BPresup, BAlmacenar, BBaja, BBajaVen,
              BBajSbt, BInsSbt, BInsertar, BInsVen, BSufijos, BSufItem},
             false);
}

// Called by the constructor, so the current declaration number must be set before the form is
// created.
void FItem::Form_Load()
{
    gActivo = false;
    InicializaControles();
    // Takes four characters from index 5: "ABCDEFGHIJ" would give "FGHI". A shorter number gives
    // fewer characters or none. The result is global, and the description window uses it for its
    // label codes.
    Constantes::gIstaActual = Constantes::gIddtActual.mid(5, 4);
}

// Releases what the form holds and ends InitForm's exec(). It asks nothing; questions belong to
// the callers.
void FItem::Form_Unload()
{
    // Cancel and the close event can both lead here, so a second call must do nothing.
    if (m_descargado)
        return;
    // Set before the work below, so that a call arriving in the middle of it returns at once.
    m_descargado = true;
    gLineasDescPos.clear();
    gListaSufijos.clear();
    // The description window goes with the item form, its members too.
    delete FDescItem::Cargada();
    if (frmPresup *presupuesto = frmPresup::Cargada())
        presupuesto->Form_Unload();
    // From here on gAraCall is null, which is why BCancel_Click tests it before reading its state.
    gAraCall.reset();
    gCatalogo.reset();
    done(QDialog::Rejected);
    // The next opening from the menu gets a fresh instance.
    if (defaultInstance == this)
        defaultInstance = nullptr;
    // Deferred because a handler of this form and the exec() in InitForm may still be on the
    // stack. An instance made directly stays with its maker.
    if (m_propioDefault)
        deleteLater();
}

void FItem::BCancel_Click()
{
    // Confirmation is asked when the item's state equals gValido, except in delete mode. Answering
    // No leaves the form open and untouched.
    if (gAraCall && gAraCall->CArtStuDev == Constantes::gValido && gModo != 2) {
        if (Dialogs::message(StringTable::text(723), StringTable::text(100),
                             Dialogs::Icon::Question, Dialogs::Buttons::YesNo,
                             this) == Dialogs::Answer::No)
            return;
    }
    Form_Unload();
}

// Moving the focus to the tabs validates a filled AcCzcp through the field's own signal, so its
// connected handlers run. The cancel flag is not read afterwards, so a refusal does not hold the
// focus here.
void FItem::TInfo_GotFocus()
{
    if (AcCzcp->text().isEmpty())
        return;
    bool cancel = false;
    Q_EMIT AcCzcp->Validate(cancel);
}

// Replaces QDialog's version, which would just hide the form without releasing anything.
void FItem::reject()
{
    // Escape and the close box: what was typed is not lost without asking.
    if (!m_tecleados->confirmaDescarte(this))
        return;
    // Goes on as the Cancel button does, so its own question may follow. Form_Unload closes
    // through done(), which does not come back to this method.
    muestraErrores([this] { BCancel_Click(); });
}

void FItem::closeEvent(QCloseEvent *event)
{
    // Does nothing when the form is already unloaded, thanks to m_descargado.
    muestraErrores([this] { Form_Unload(); });
    event->accept();
}

bool FItem::eventFilter(QObject *watched, QEvent *event)
{
    // The event is observed, not consumed: the base class still gets it and the tabs take the
    // focus as usual.
    if (event->type() == QEvent::FocusIn &&
        (watched == TInfo || watched == TInfo->tabBar()))
        muestraErrores([this] { TInfo_GotFocus(); });
    return QDialog::eventFilter(watched, event);
}
