// The post-shipment declaration form: its frame, life cycle, button rules and step buttons.
#include "FPostCar.h"
#include "ui_FPostCar.h"

#include "BPost.h"
#include "CDataBase.h"
#include "CMarcarDesp.h"
#include "CMsgDesp.h"
#include "BMainFields.h"
#include "CatalogoIdentificadores.h"
#include "Dialogs.h"
#include "Entrel.h"
#include "ErrorTexto.h"
#include "FMain.h"
#include "Globals.h"
#include "PostDb.h"
#include "Reloj.h"
#include "StringTable.h"
#include "Tarvel.h"
#include "UtilFnc.h"
#include "UtilFncValidation.h"
#include "UtilFncWindows.h"
#include "ValidaPost.h"
#include "ZelSrvMascara.h"
#include "frmDecOfic.h"

#include <QApplication>
#include <QFont>
#include <QKeyEvent>
#include <QPushButton>

#include <map>

namespace {

// The one loaded form, or null. The constructor sets it and the destructor clears it, so a form
// deleted by its parent window leaves no stale pointer.
FPostCar *cargado = nullptr;

// The map lives inside the function so that it exists at the first call, even when setPaso is
// called while other static objects are still being set up.
std::map<FPostCar::Paso, FPostCar::Accion> &pasos()
{
    static std::map<FPostCar::Paso, FPostCar::Accion> instalados;
    return instalados;
}

// Why a step button stays off while its step is not installed.
QString pendiente(FPostCar::Paso paso)
{
    // A new step needs a case here and in boton(), whose result the callers use without a null
    // check.
    switch (paso) {
    case FPostCar::Paso::Items:
        return QStringLiteral("No disponible todavía: el formulario de ítems de post embarque.");
    case FPostCar::Paso::PresItems:
        return QStringLiteral("No disponible todavía: el presupuesto de ítems de post embarque.");
    case FPostCar::Paso::PacRom:
        return QStringLiteral("No disponible todavía: la certificación PAC/ROM de post embarque.");
    case FPostCar::Paso::PresGral:
        return QStringLiteral("No disponible todavía: el presupuesto general de post embarque.");
    case FPostCar::Paso::Oficializar:
        return QStringLiteral("No disponible todavía: la oficialización de post embarque.");
    }
    return QString();
}

QString tituloError()
{
    return QString::fromUtf16(ApplicationTitle) + QStringLiteral(" - Error");
}

} // namespace

// Installs, replaces or removes the action behind a step. An empty action erases the entry, so a
// step found in the map can be called without a further test. The buttons of an open form follow a
// change at the next HabilitaBotones.
void FPostCar::setPaso(Paso paso, Accion accion)
{
    if (accion)
        pasos()[paso] = std::move(accion);
    else
        pasos().erase(paso);
}

// Builds the form as a child of the main window, wires the fields and buttons, and ends with
// Form_Load. The form is not shown here; InitForm does that.
FPostCar::FPostCar() : QDialog(FMain::instance()), ui(new Ui::FPostCar)
{
    cargado = this;
    ui->setupUi(this);
    // Fixed, without the window's own buttons: Cancelar is the way out.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(true);
    // These members only point at widgets that setupUi has created as children of the form, so
    // they can be set no earlier than this and are not deleted separately.
    lblID = ui->lblID;
    LaMensajeDesc = ui->LaMensajeDesc;
    AcIddtext = ui->AcIddtext;
    adcMddtFle = ui->adcMddtFle;
    adcMddtAss = ui->adcMddtAss;
    Label1 = ui->Label1;
    LaCddtagrDesc = ui->LaCddtagrDesc;
    LaLddtagrDesc = ui->LaLddtagrDesc;
    Label2 = ui->Label2;
    LaNddtimmioeDesc = ui->LaNddtimmioeDesc;
    LaExpDesc = ui->LaExpDesc;
    Frame1 = ui->Frame1;
    Frame2 = ui->Frame2;
    Frame3 = ui->Frame3;
    Frame4 = ui->Frame4;
    LaDddtoficiaDesc = ui->LaDddtoficiaDesc;
    LaDddtvenembDesc = ui->LaDddtvenembDesc;
    LaDddtembarqDesc = ui->LaDddtembarqDesc;
    LaPagDesc = ui->LaPagDesc;
    LaGarDesc = ui->LaGarDesc;
    LaReintDesc = ui->LaReintDesc;
    LaMddtfobDesc = ui->LaMddtfobDesc;
    LaBulDecDesc = ui->LaBulDecDesc;
    LaBulCumpDesc = ui->LaBulCumpDesc;
    LaCtrlUnidDesc = ui->LaCtrlUnidDesc;
    BItem = ui->BItem;
    BPresItem = ui->BPresItem;
    BPacRom = ui->BPacRom;
    BPresGral = ui->BPresGral;
    BOfic = ui->BOfic;
    BCancel = ui->BCancel;

    // Display labels: the scroll-bar colour behind highlighted text, as the other forms show
    // values they do not take.
    for (QLabel *l : findChildren<QLabel *>()) {
        // Picks the value labels by the end of their names: LaMddtfobDesc is styled, Label1 and
        // lblID are left alone.
        if (!l->objectName().endsWith(QStringLiteral("Desc"), Qt::CaseInsensitive))
            continue;
        // Without this a child label does not paint its own background, and the Window colour set
        // below would not show.
        l->setAutoFillBackground(true);
        QPalette p = l->palette();
        p.setColor(QPalette::Window, p.color(QPalette::Button));
        p.setColor(QPalette::WindowText, p.color(QPalette::Highlight));
        l->setPalette(p);
        l->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("00.000.000.000,00")));
    }
    // These two hold text and not amounts, so they need more room. It must come after the loop,
    // which has just given them the width of an amount.
    LaExpDesc->setMinimumWidth(fontMetrics().horizontalAdvance(QString(30, QLatin1Char('W'))));
    LaMensajeDesc->setMinimumWidth(fontMetrics().horizontalAdvance(QString(30, QLatin1Char('W'))));
    {
        // The status names each step of a run item after item and is painted at once every
        // time; its texts (step names, item numbers) need no shaping, which was most of a paint.
        QFont sinFormas = LaMensajeDesc->font();
        sinFormas.setStyleStrategy(QFont::PreferNoShaping);
        LaMensajeDesc->setFont(sinFormas);
    }

    AcIddtext->setUpperCase(true);
    AcIddtext->setButtonVisible(true);
    AcIddtext->setTypeOfList(Entrel::ListSearch);
    AcIddtext->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("WWWWWWWWWWWWWWWWWW")));
    lblID->setBuddy(AcIddtext);
    for (Entrel *monto : {adcMddtFle, adcMddtAss}) {
        monto->setTypeMask(7);
        monto->setAlignment(1);
        // The sample has 14 whole digits and 2 decimals, the same limits that InitForm sets on
        // both fields, so a change in one place belongs in the other as well.
        monto->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("00.000.000.000.000,00")));
    }
    ui->Label10->setBuddy(adcMddtFle);
    ui->Label8->setBuddy(adcMddtAss);
    // Cancelar must stay usable while a field holds a value that would be refused.
    Entrel::setCausesValidation(BCancel, false);

    AraPost = std::make_unique<Tarvel>();
    // The callback has no room for the message of the mask check: only the result and the value,
    // which may be rewritten, go back to the caller.
    AraPost->setValidaValorCpl([](bool &resultado, const QString &codigo, QString &valor) {
        QString mensaje;
        ZelSrv::ValidaMascaraZCP(resultado, codigo, valor, mensaje);
    });
    VPost = new ValidaPost(this);
    VPost->setObjectName(QStringLiteral("VPost"));

    connect(AcIddtext, &Entrel::ButtonClick, this, &FPostCar::AcIddtext_ButtonClick);
    connect(AcIddtext, &Entrel::CheckValue, this, &FPostCar::AcIddtext_CheckValue);
    connect(adcMddtFle, &Entrel::CheckValue, this, &FPostCar::adcMddtFle_CheckValue);
    connect(adcMddtAss, &Entrel::CheckValue, this, &FPostCar::adcMddtAss_CheckValue);
    connect(VPost, &ValidaPost::Progreso, this, &FPostCar::VPost_Progreso);
    // Items has its own handler because it stores changed amounts before its step runs. The other
    // four go straight through corre.
    connect(BItem, &QPushButton::clicked, this, &FPostCar::BItem_Click);
    connect(BPresItem, &QPushButton::clicked, this, [this] { corre(Paso::PresItems); });
    connect(BPacRom, &QPushButton::clicked, this, [this] { corre(Paso::PacRom); });
    connect(BPresGral, &QPushButton::clicked, this, [this] { corre(Paso::PresGral); });
    connect(BOfic, &QPushButton::clicked, this, [this] { corre(Paso::Oficializar); });
    connect(BCancel, &QPushButton::clicked, this, &FPostCar::BCancel_Click);
    Form_Load();
}

// Form_Unload runs first, while the widgets still exist.
FPostCar::~FPostCar()
{
    Form_Unload();
    if (cargado == this)
        cargado = nullptr;
}

FPostCar &FPostCar::Carga()
{
    // The result of new is not kept here because the constructor itself stores the form in
    // cargado.
    if (!cargado)
        new FPostCar;
    return *cargado;
}

// Unlike Carga, this never creates the form and may return null.
FPostCar *FPostCar::instance()
{
    return cargado;
}

void FPostCar::Descarga()
{
    // Deleting null does nothing and the destructor clears the pointer, so a second call is
    // harmless.
    delete cargado;
}

// Starts with new marking and message objects and without the concept, benefit and document lists,
// so nothing of an earlier declaration is carried over.
void FPostCar::Form_Load()
{
    gMarcarDesp = std::make_unique<CMarcarDesp>();
    gMsgDesp = std::make_unique<CMsgDesp>();
    gConceptos.reset();
    gBeneficios.reset();
    gDocumentos.reset();
}

// The counterpart of Form_Load, which also lets go of the record sets read in between. It must
// work on a form that never loaded a declaration; resetting what is already empty does nothing.
void FPostCar::Form_Unload()
{
    gRsArt.reset();
    gRsSbt.reset();
    gRsApt.reset();
    grsDCN.reset();
    grsDCNORI.reset();
    grsAFI.reset();
    gMarcarDesp.reset();
    gMsgDesp.reset();
    Constantes::gIddtActual.clear();
    gConceptos.reset();
    gBeneficios.reset();
    gDocumentos.reset();
}

// Prepares the empty form and shows it. exec() runs its own event loop, so the call returns only
// once the dialog is closed, and everything the user does happens inside it.
void FPostCar::InitForm()
{
    UtilFnc::LimpiaForm(this);
    AcIddtext->setTypeMask(0);
    AcIddtext->setFixedLength(16);
    AcIddtext->setMaxLength(16);
    BMain::MuestraEstadoCampo(AcIddtext, QStringLiteral("O"));
    for (Entrel *monto : {adcMddtFle, adcMddtAss}) {
        monto->setNIntegers(14);
        monto->setNDecimals(2);
        BMain::MuestraEstadoCampo(monto, QStringLiteral("V"));
    }
    BItem->setEnabled(true);
    // These four depend on a declaration and stay off until HabilitaBotones has read one.
    for (QPushButton *b : {BPresItem, BPacRom, BPresGral, BOfic})
        b->setEnabled(false);
    // Items answers "no items" on an empty form; once its step is installed it follows the
    // rules, until then it says why it is off.
    if (!pasos().count(Paso::Items))
        BItem->setToolTip(pendiente(Paso::Items));
    for (Paso p : {Paso::PresItems, Paso::PacRom, Paso::PresGral, Paso::Oficializar})
        boton(p)->setToolTip(pasos().count(p) ? QString() : pendiente(p));
    UtilFnc::CentraForm(this);
    AcIddtext->SetFocus();
    exec();
}

QPushButton *FPostCar::boton(Paso paso) const
{
    switch (paso) {
    case Paso::Items:
        return BItem;
    case Paso::PresItems:
        return BPresItem;
    case Paso::PacRom:
        return BPacRom;
    case Paso::PresGral:
        return BPresGral;
    case Paso::Oficializar:
        return BOfic;
    }
    return nullptr;
}

// Escape is taken here so that it acts like Cancelar. It is consumed even when Cancelar is off,
// otherwise QDialog would handle the key itself.
void FPostCar::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        // Off while a budget run yields to the message loop: no copy is removed under it.
        if (BCancel->isEnabled())
            BCancel_Click();
        return;
    }
    QDialog::keyPressEvent(event);
}

// QDialog also comes here when the window is closed by the system. The base version is not called,
// because BCancel_Click must remove the detailed copy first and then ends the dialog through
// done(). While Cancelar is off nothing happens and the form stays open.
void FPostCar::reject()
{
    if (BCancel->isEnabled())
        BCancel_Click();
}

void FPostCar::AcIddtext_ButtonClick()
{
    frmDecOfic &picker = frmDecOfic::Carga();
    picker.InitForm();
    // The chosen declaration has to be read before Descarga ends the picker.
    AcIddtext->setText(picker.gDeclaracion);
    // The number was put in by code and not typed, so it is marked as not yet checked.
    AcIddtext->setIsTextOk(false);
    frmDecOfic::Descarga();
}

void FPostCar::VPost_Progreso(const QString &texto)
{
    LaMensajeDesc->setText(texto);
    LaMensajeDesc->repaint();
    // Keeps the window alive during a long run, but it also lets clicks and keys through in the
    // middle of it. Handlers can therefore start while the run is still going, which is why Escape
    // and reject look at Cancelar's state.
    QApplication::processEvents();
}

// Works out which buttons the stored declaration allows, without touching the widgets. The answer
// is empty when its header cannot be read.
std::optional<FPostCar::Botones> FPostCar::ReglasBotones()
{
    Recordset ddt;
    if (!PostDb::LeeCabeceraActualizable(AcIddtext->text(), ddt))
        return std::nullopt;
    const auto texto = [&](const char *c) {
        return UtilFnc::LeeCampoTexto(ddt.value(QString::fromLatin1(c)));
    };
    Botones b;
    // With this CDDTECO only the last step is switched on; the other four flags keep the values
    // Botones starts with.
    if (texto("CDDTECO") == Inicio::gDataBase->PtrCNat(QStringLiteral("TABON"), 1)) {
        b.ofic = true;
    } else {
        const QString iddt = texto("IDDT");
        // Invalid items block in any case. Otherwise, unless CDDTCIRVIS is "R", the items must
        // differ from the snapshot: an unchanged declaration, one without a snapshot or one with
        // another number of items is blocked. The comparison moves the current row of gRsArt, so a
        // position held there is lost.
        bool bloqueado = PostDb::HayItemsInvalidos(iddt);
        if (!bloqueado && texto("CDDTCIRVIS") != u"R")
            bloqueado = !(gRsArt && BPost::ArtModificado(iddt, *gRsArt));
        const bool s = texto("CDDTSTUDEV") == Constantes::gValido;
        const bool g = texto("CDDTSTUSGG") == Constantes::gValido;
        // Items stays on even when the rest is blocked, so the items can still be opened and
        // corrected. Unblocked, with CDDTSTUDEV valid but CDDTSTUSGG not, everything except
        // Oficializar is on.
        b.item = true;
        b.presItem = !bloqueado;
        b.pacRom = !bloqueado && s;
        b.presGral = !bloqueado && s;
        b.ofic = !bloqueado && s && g;
    }
    ddt.close();
    return b;
}

void FPostCar::HabilitaBotones()
{
    // Switched off first, so that a header that cannot be read leaves them off. In that case Items
    // and Cancelar keep the state they had.
    for (QPushButton *b : {BPresItem, BPacRom, BPresGral, BOfic})
        b->setEnabled(false);
    const std::optional<Botones> reglas = ReglasBotones();
    if (!reglas)
        return;
    // Pairs each step with its rule, so that one loop can combine the rule with whether the step
    // is installed.
    const std::pair<Paso, bool> estados[] = {
        {Paso::Items, reglas->item},       {Paso::PresItems, reglas->presItem},
        {Paso::PacRom, reglas->pacRom},    {Paso::PresGral, reglas->presGral},
        {Paso::Oficializar, reglas->ofic},
    };
    for (const auto &[paso, encendido] : estados) {
        const bool instalado = pasos().count(paso) > 0;
        // Items is this form's own button (the spread and the totals); only the item form it
        // opens afterwards may be missing, which its tooltip says.
        boton(paso)->setEnabled(encendido && (instalado || paso == Paso::Items));
        boton(paso)->setToolTip(instalado ? QString() : pendiente(paso));
    }
    BCancel->setEnabled(true);
}

// A step button's access key presses it while the freight or insurance field still holds the
// focus, so the field was never left: its typed value is checked here as leaving it would, and a
// refused value stops the step, as does an accepted one that turned the step's button off.
bool FPostCar::MontosAceptados(QPushButton *boton)
{
    // The button is looked at after the fields, since checking them can run handlers that switch
    // it off. The order of the two conditions matters.
    return UtilFnc::ValidaControlesLista({adcMddtFle, adcMddtAss}) && boton->isEnabled();
}

// Runs an installed step after the amounts have been accepted. It does not refresh the buttons
// afterwards, so a step that changes the declaration has to see to that.
void FPostCar::corre(Paso paso)
{
    const auto it = pasos().find(paso);
    if (it == pasos().end() || !MontosAceptados(boton(paso)))
        return;
    try {
        // The action runs in place inside the map, so it must not replace or remove its own step
        // through setPaso while it is running.
        it->second(*this);
    } catch (const std::exception &e) {
        // Exceptions are turned into a message here because they must not pass through Qt's signal
        // delivery. The description is filled in last, so a "%1" inside it is not taken for a
        // place to fill.
        Dialogs::message(QStringLiteral("Error: %1 (%2)")
                             .arg(ErrorTexto::numero(e))
                             .arg(ErrorTexto::descripcion(e)),
                         tituloError(), Dialogs::Icon::Critical, Dialogs::Buttons::Ok, this);
    }
}

// Stores changed freight and insurance, opens the item form if one is installed, and then works
// out the buttons again.
void FPostCar::BItem_Click()
{
    if (!MontosAceptados(BItem))
        return;
    Reloj reloj;
    try {
        // Without the item record set there is nothing to spread the amounts over or to open.
        if (!gRsArt) {
            // Paused before whatever waits for the user: this message, the item form and the error
            // box below.
            reloj.pausa();
            Dialogs::message(QStringLiteral("Error: No hay ítems"),
                             QString::fromUtf16(ApplicationTitle), Dialogs::Icon::Critical,
                             Dialogs::Buttons::Ok, this);
            return;
        }
        if (gMontosModif) {
            // An empty field counts as 0. The FOB value is taken from the label, so the label must
            // show the current total by now.
            const Decimal fle = adcMddtFle->value().isEmpty() ? Decimal() : adcMddtFle->value().toDecimal();
            const Decimal ass = adcMddtAss->value().isEmpty() ? Decimal() : adcMddtAss->value().toDecimal();
            // The items come before the header totals. An error thrown while spreading goes to the
            // catch below, and the totals are then not written.
            ProrrateaItems(gIddt, Catalogo::ConvierteDecimal(LaMddtfobDesc->text()), fle, ass);
            GrabaTotalesDdt(gIddt, Catalogo::ConvierteDecimal(LaMddtfobDesc->text()), fle, ass);
        }
        const auto it = pasos().find(Paso::Items);
        reloj.pausa();
        // Without an installed item form the amounts are stored all the same and the buttons still
        // follow.
        if (it != pasos().end())
            it->second(*this);
        // The item form may have changed the very rows that the button rules compare and check.
        HabilitaBotones();
    } catch (const std::exception &e) {
        reloj.pausa();
        Dialogs::message(QStringLiteral("Error: %1 (%2)")
                             .arg(ErrorTexto::numero(e))
                             .arg(ErrorTexto::descripcion(e)),
                         tituloError(), Dialogs::Icon::Critical, Dialogs::Buttons::Ok, this);
    }
}

// The single way out of the form: the button, Escape and reject all end here.
void FPostCar::BCancel_Click()
{
    // With no declaration number there is no detailed copy to remove.
    if (!AcIddtext->text().isEmpty())
        Catalogo::BorraDetallado(AcIddtext->text(), QString());
    hide();
    // Ends the exec() in InitForm. The form object itself lives on until Descarga.
    done(QDialog::Rejected);
}

bool FPostCar::ProrrateaItems(const QString &pIddt, const Decimal &pMddtfob,
                              const Decimal &pMddtfle, const Decimal &pMddtass)
{
    // Errors are not caught here but reach the caller, unlike in GrabaTotalesDdt.
    return PostDb::ProrrateaItems(pIddt, pMddtfob, pMddtfle, pMddtass);
}

bool FPostCar::GrabaTotalesDdt(const QString &pIddt, const Decimal &pFob, const Decimal &pFle,
                               const Decimal &pAss)
{
    // Shows its own error and answers false, so a failed write does not break off the caller:
    // BItem_Click goes on to the item form.
    try {
        return PostDb::GrabaTotalesDdt(pIddt, pFob, pFle, pAss);
    } catch (const std::exception &e) {
        Dialogs::message(QStringLiteral("Error [%1]: %2")
                             .arg(ErrorTexto::numero(e))
                             .arg(ErrorTexto::descripcion(e)),
                         tituloError(), Dialogs::Icon::Critical, Dialogs::Buttons::Ok, this);
        return false;
    }
}

// Paints the status at once but, unlike VPost_Progreso, does not process events, so no other
// handler can start in between.
void FPostCar::muestraEstado(const QString &texto)
{
    LaMensajeDesc->setText(texto);
    LaMensajeDesc->repaint();
}
