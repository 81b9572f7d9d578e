// The post-shipment item form: its frame, the loading of an item, the moves between items and
// the change of tab.
#include "FPostItem.h"
#include "ui_FPostItem.h"

#include "AnchoSegunFuente.h"
#include "BCompartido.h"
#include "BMainFields.h"
#include "CCtc.h"
#include "CDataBase.h"
#include "CatalogoIdentificadores.h"
#include "CtcFnc.h"
#include "Dialogs.h"
#include "Entrel.h"
#include "ErrorTexto.h"
#include "FPostCar.h"
#include "Globals.h"
#include "ItemDb.h"
#include "PostDb.h"
#include "PostItemDb.h"
#include "Recordset.h"
#include "Reloj.h"
#include "UtilFnc.h"
#include "UtilFncValidation.h"
#include "UtilFncWindows.h"
#include "CatalogoSubregimen.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>

// Binds the controls to members, connects the signals and ends with Form_Load, which needs those
// pointers. Form_Load shows a modal reminder, so creating the form already waits for the user.
FPostItem::FPostItem(QWidget *parent) : QDialog(parent), ui(new Ui::FPostItem)
{
    ui->setupUi(this);
    // Only a title bar is asked for, without a close button, so the form is left through its own
    // buttons or Escape.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    UtilFnc::TamanoFijo(this);
    setModal(true);

    LaIddtextDesc = ui->LaIddtextDesc;
    LaNartextDesc = ui->LaNartextDesc;
    LaCarttypDesc = ui->LaCarttypDesc;
    LaCartetaDesc = ui->LaCartetaDesc;
    LaIespnceDesc = ui->LaIespnceDesc;
    laIctc = ui->laIctc;
    StItem = ui->StItem;
    LaCartusoDesc = ui->LaCartusoDesc;
    LaCartpayoriDesc = ui->LaCartpayoriDesc;
    LaCartPayprcDesc = ui->LaCartPayprcDesc;
    LaMartunitarDesc = ui->LaMartunitarDesc;
    LaMartfobDesc = ui->LaMartfobDesc;
    LaMartFleDesc = ui->LaMartFleDesc;
    LaMartAssDesc = ui->LaMartAssDesc;
    LaCartuntdclDesc = ui->LaCartuntdclDesc;
    LaQartuntdclDesc = ui->LaQartuntdclDesc;
    LaCartuntestDesc = ui->LaCartuntestDesc;
    LaQartuntestDesc = ui->LaQartuntestDesc;
    LaCartundeDesc = ui->LaCartundeDesc;
    LaQartdeDesc = ui->LaQartdeDesc;
    AcMartajuinc = ui->AcMartajuinc;
    AcMartjuded = ui->AcMartjuded;
    AcMartinstmp = ui->AcMartinstmp;
    AcMartinscon = ui->AcMartinscon;
    AcQartuntdcl = ui->AcQartuntdcl;
    AcQartuntest = ui->AcQartuntest;
    AcQartde = ui->AcQartde;
    AcQartkgrnet = ui->AcQartkgrnet;
    LVSItem = ui->LVSItem;
    AcSCant = ui->AcSCant;
    adcQsbtUntEst = ui->adcQsbtUntEst;
    AcSCantEsp = ui->AcSCantEsp;
    lblPunit = ui->lblPunit;
    LaMsbtFob = ui->LaMsbtFob;
    LaCantTotDesc = ui->LaCantTotDesc;
    lblTOTFOB = ui->lblTOTFOB;
    LaCantEspTotDesc = ui->LaCantEspTotDesc;
    BInsSbt = ui->BInsSbt;
    BItmAnt = ui->BItmAnt;
    BItemSig = ui->BItemSig;
    BOk = ui->BOk;
    BCancelar = ui->BCancelar;

    // The two tabs of the cancellation lines and of the locally bought inputs are laid out
    // apart; their controls are found by name.
    tabCancelaciones = ui->tabCancelaciones;
    tabInsumosPlaza = ui->tabInsumosPlaza;
    // findChild gives null when no control has that name and type, which is why the code using
    // these members tests them first.
    lstCancel = findChild<QTreeWidget *>(QStringLiteral("lstCancel"));
    acIddtApu = findChild<Entrel *>(QStringLiteral("acIddtApu"));
    acNartApu = findChild<Entrel *>(QStringLiteral("acNartApu"));
    acNSbtAPu = findChild<Entrel *>(QStringLiteral("acNSbtAPu"));
    acQartuntApu = findChild<Entrel *>(QStringLiteral("acQartuntApu"));
    adcCertif = findChild<Entrel *>(QStringLiteral("adcCertif"));
    adcNroOr = findChild<Entrel *>(QStringLiteral("adcNroOr"));
    adcExpte = findChild<Entrel *>(QStringLiteral("adcExpte"));
    lblDDDTVenSus = findChild<QLabel *>(QStringLiteral("lblDDDTVenSus"));
    lblQARTUNTDSP = findChild<QLabel *>(QStringLiteral("lblQARTUNTDSP"));
    cmdInsCanc = findChild<QPushButton *>(QStringLiteral("cmdInsCanc"));
    cmdDelCanc = findChild<QPushButton *>(QStringLiteral("cmdDelCanc"));
    lVInsPlz = findChild<QTreeWidget *>(QStringLiteral("lVInsPlz"));
    AcIafidoc = findChild<Entrel *>(QStringLiteral("AcIafidoc"));
    AcCaficVen = findChild<Entrel *>(QStringLiteral("AcCaficVen"));
    ACNcm = findChild<Entrel *>(QStringLiteral("ACNcm"));
    AcQaficanc = findChild<Entrel *>(QStringLiteral("AcQaficanc"));
    BInsPlz = findChild<QPushButton *>(QStringLiteral("BInsPlz"));
    BDelPlz = findChild<QPushButton *>(QStringLiteral("BDelPlz"));

    // Display labels in the colours the declaration form gives the values it does not take.
    for (QLabel *l : findChildren<QLabel *>()) {
        // Picks the labels that show values: names ending in Desc in any case, plus four that do
        // not follow the pattern. Captions keep their normal colours.
        const QString n = l->objectName();
        if (!n.endsWith(QStringLiteral("Desc"), Qt::CaseInsensitive) && n != QLatin1String("laIctc") &&
            n != QLatin1String("lblPunit") && n != QLatin1String("LaMsbtFob") && n != QLatin1String("lblTOTFOB"))
            continue;
        l->setAutoFillBackground(true);
        QPalette p = l->palette();
        p.setColor(QPalette::Window, p.color(QPalette::Button));
        p.setColor(QPalette::WindowText, p.color(QPalette::Highlight));
        l->setPalette(p);
    }
    // Cancelling must work even while the focused field holds a value its check would refuse.
    Entrel::setCausesValidation(BCancelar, false);
    connect(BItemSig, &QPushButton::clicked, this, &FPostItem::BItemSig_Click);
    connect(BItmAnt, &QPushButton::clicked, this, &FPostItem::BItmAnt_Click);
    connect(BOk, &QPushButton::clicked, this, &FPostItem::BOk_Click);
    connect(BCancelar, &QPushButton::clicked, this, &FPostItem::BCancelar_Click);
    // The signal reports only the new tab, so the one being left is remembered in m_tabAnterior.
    // It is updated before the flag is tested, because changes made by code must be tracked too
    // even though they skip the validation.
    connect(StItem, &QTabWidget::currentChanged, this, [this](int) {
        const int anterior = m_tabAnterior;
        m_tabAnterior = StItem->currentIndex();
        if (!m_solapaPorCodigo)
            StItem_Click(anterior);
    });

    ConectaCampos();
    ConectaCancelaciones();
    ConectaInsumos();
    Form_Load();
}


FPostItem::~FPostItem() = default;

namespace {

QString tituloErrorItem()
{
    return QString::fromUtf16(ApplicationTitle) + QStringLiteral(" - Error");
}

} // namespace

// A missing control and an empty or null value all count as zero, so the arithmetic of the callers
// needs no special cases.
Decimal FPostItem::valor(const Entrel *pCampo)
{
    if (!pCampo)
        return Decimal();
    const Value v = pCampo->value();
    if (v.isEmpty() || v.isNull())
        return Decimal();
    return v.toDecimal();
}

void FPostItem::ponValor(Entrel *pCampo, const Decimal &pValor)
{
    if (pCampo)
        pCampo->setValue(Value(pValor));
}

void FPostItem::estado(Entrel *pCampo, const QString &pLetra)
{
    if (pCampo)
        BMain::MuestraEstadoCampo(pCampo, pLetra);
}

// A borrowed pointer: the car form owns the recordset. It is null when there is no car form or no
// snapshot. The cursor is shared, so moving it here moves it for the car form as well.
Recordset *FPostItem::snapshot() const
{
    FPostCar *car = FPostCar::instance();
    return car && car->gRsArt ? car->gRsArt.get() : nullptr;
}

// Places the shared snapshot on the item whose number is in LaNartextDesc, so that label must be
// filled first. When nothing matches, the cursor is left at the end and the result is false.
bool FPostItem::buscaEnSnapshot()
{
    Recordset *rs = snapshot();
    if (!rs || rs->recordCount() == 0)
        return false;
    rs->moveFirst();
    QString numero = LaNartextDesc->text();
    // A quote inside the number would close the search literal early, so it is doubled: A'1 is
    // searched as A''1.
    numero.replace(u'\'', QStringLiteral("''"));
    rs->find(QStringLiteral("NARTEXT = '") + numero + u'\'');
    return !rs->eof();
}

void FPostItem::muestraError(const std::exception &e)
{
    Dialogs::message(QStringLiteral("Error [%1]: %2")
                         .arg(ErrorTexto::numero(e))
                         .arg(ErrorTexto::descripcion(e)),
                     tituloErrorItem(), Dialogs::Icon::Critical, Dialogs::Buttons::Ok, this);
}

// Changes tab without validating the one being left. The signal is not emitted when the tab is
// already the current one, so m_tabAnterior is set here as well.
void FPostItem::muestraSolapa(int pTab)
{
    m_solapaPorCodigo = true;
    StItem->setCurrentIndex(pTab);
    m_solapaPorCodigo = false;
    m_tabAnterior = StItem->currentIndex();
}

// Loads the first item and then runs the form modally. The inner block ends the clock before exec,
// which does not return until the form closes.
void FPostItem::InitForm()
{
    {
        Reloj reloj;
        UtilFnc::LimpiaForm(this);
        CargaItem(QString());
        if (gNart.isEmpty()) {
            // Nothing could be shown (no item, or its certificate refused): only Cancelar.
            BItmAnt->setEnabled(false);
            BItemSig->setEnabled(false);
            BOk->setEnabled(false);
        }
    }
    exec();
}

bool FPostItem::ItemValido(const QString &pIddt, const QString &pNart)
{
    return PostItemDb::ItemEnEstado(pIddt, pNart, Constantes::gValido);
}

void FPostItem::Form_Load()
{
    if (acNSbtAPu) {
        acNSbtAPu->setTypeMask(1);
        acNSbtAPu->setNIntegers(4);
    }
    // These controls are found by name and may be null, so each is configured only if it exists.
    if (adcExpte)
        adcExpte->setMaxLength(14);
    if (adcNroOr) {
        adcNroOr->setTypeMask(2);
        adcNroOr->setNIntegers(2);
    }
    if (adcCertif) {
        adcCertif->setTypeMask(0);
        adcCertif->setMaxLength(10);
    }
    if (lstCancel) {
        static const double anchos[] = {1514.835, 799.9371, 840.189, 1574.929,
                                        1399.748, 1500.095, 959.8111, 1170.142};
        // Each width is divided by 15 and cut to whole pixels: 1514.835 becomes 100. Columns the
        // tree does not have are skipped.
        for (int c = 7; c >= 0; --c)
            if (c < lstCancel->columnCount())
                lstCancel->setColumnWidth(c, int(anchos[c] / 15.0));
        // The widths are the least: a declaration number, a position or a caption wider in
        // the desktop's font widens its column.
        AnchoSegunFuente::columnas(lstCancel);
    }
    // The form is not shown yet: the reminder stands over the window that opens it.
    Dialogs::message(QStringLiteral("Recuerde ajustar las cancelaciones en caso de corresponder"),
                     QStringLiteral("Sistema Velna"), Dialogs::Icon::Information,
                     Dialogs::Buttons::Ok, parentWidget() ? parentWidget() : this);
}

// Shows the item that follows pClave; an empty key gives the first one. False means there is no
// such item or its certificate was refused, and the item fields then stay as they were, although
// the first tab has already been brought forward.
bool FPostItem::CargaItem(const QString &pClave)
{
    muestraSolapa(0);
    Recordset rs;
    if (!PostItemDb::SiguienteItem(gIddt, pClave, rs))
        return false;
    // With an empty key no search is made below, so the snapshot has to stand on its first row to
    // match the first item.
    Recordset *snap = snapshot();
    if (snap && snap->recordCount() > 0)
        snap->moveFirst();
    rs.moveFirst();

    // A certificate the central system refuses leaves the item shown before in place, with
    // its own number and certificate, so nothing typed for it is stored under another item.
    const QString nartAnterior = gNart;
    const std::shared_ptr<CCtc> ctcAnterior = CtcItem;
    const QString ictcAnterior = laIctc->text();
    // gNart changes first because GetICtc looks up the certificate of that item and fills CtcItem.
    // From here until the check accepts, these two members and laIctc belong to the new item while
    // the rest of the form still shows the old one.
    gNart = UtilFnc::LeeCampoTexto(rs.value(QStringLiteral("NART")));
    laIctc->setText(BCompartido::GetICtc(gIddt, gNart, CtcItem));
    // An item without a certificate needs no check and goes straight on to be shown.
    if (!laIctc->text().isEmpty()) {
        QString msg;
        bool aceptado = false;
        {
            aceptado = CtcFnc::SrvSdValCtc(laIctc->text(), ItemDb::ObtieneCuitImpExp(gIddtext),
                                           UtilFnc::LeeCampoTexto(rs.value(QStringLiteral("IESPNCE"))),
                                           UtilFnc::LeeCampoTexto(rs.value(QStringLiteral("CARTUNTDCL"))),
                                           *CtcItem, msg);
        }
        if (!aceptado) {
            // All three values go back together; restoring only some would pair one item's number
            // with another's certificate.
            gNart = nartAnterior;
            CtcItem = ctcAnterior;
            laIctc->setText(ictcAnterior);
            return false;
        }
    }

    auto texto = [&rs](const char *col) { return UtilFnc::LeeCampoTexto(rs.value(QLatin1String(col))); };
    auto monto = [&rs](const char *col, int dec) {
        return UtilFnc::LeeCampoDecimal(rs.value(QLatin1String(col))).format(dec);
    };
    LaIddtextDesc->setText(gIddtext);
    LaCartetaDesc->setText(Inicio::gDataBase->NatLNat(QStringLiteral("STADDT"), texto("CARTETA")));
    LaNartextDesc->setText(texto("NARTEXT"));
    // Has to come after LaNartextDesc is set, since the search takes the number from that label.
    if (!pClave.isEmpty())
        buscaEnSnapshot();
    // A search without a match leaves the snapshot at its end. This is then false, and the
    // declared quantities show as 0.00 instead of being read from a row that is not there.
    const bool haySnap = snap && !snap->eof() && !snap->bof() && snap->recordCount() > 0;
    // The permit's quantities in the form of the shipped ones beside them: an item's
    // quantities are kept and typed with two decimals.
    auto declarada = [&](const char *col) {
        return haySnap ? UtilFnc::LeeCampoDecimal(snap->value(QLatin1String(col))).format(2)
                       : Decimal().format(2);
    };
    LaCarttypDesc->setText(texto("CARTTYP"));
    LaIespnceDesc->setText(texto("IESPNCE"));
    LaCartusoDesc->setText(texto("CARTUSO"));
    LaCartpayoriDesc->setText(texto("CARTPAYORI"));
    LaCartPayprcDesc->setText(texto("CARTPAYPRC"));
    LaCartuntdclDesc->setText(texto("CARTUNTDCL"));
    LaQartuntdclDesc->setText(declarada("QARTUNTDCL"));
    LaCartuntestDesc->setText(texto("CARTUNTEST"));
    LaQartuntestDesc->setText(declarada("QARTUNTEST"));
    LaCartundeDesc->setText(texto("CARTUNDE"));
    LaQartdeDesc->setText(declarada("QARTDE"));
    LaMartfobDesc->setText(monto("MARTFOB", 2));
    LaMartFleDesc->setText(monto("MARTFLE", 2));
    LaMartAssDesc->setText(monto("MARTASS", 2));
    LaMartunitarDesc->setText(monto("MARTUNITAR", 5));

    // The editable fields take the values of the row just read, whereas the quantity labels beside
    // them come from the snapshot. That keeps the permitted figure visible next to the one being
    // shipped.
    const std::pair<Entrel *, const char *> valores[] = {
        {AcMartajuinc, "MARTAJUINC"}, {AcMartjuded, "MARTAJUDED"}, {AcMartinstmp, "MARTINSTMP"},
        {AcMartinscon, "MARTINSCON"}, {AcQartuntdcl, "QARTUNTDCL"}, {AcQartuntest, "QARTUNTEST"},
        {AcQartde, "QARTDE"},         {AcQartkgrnet, "QARTKGRNET"}};
    for (const auto &[campo, col] : valores)
        ponValor(campo, UtilFnc::LeeCampoDecimal(rs.value(QLatin1String(col))));

    // Without a snapshot row the item counts as having no sub-items.
    gHaySbt = haySnap && UtilFnc::LeeCampoTexto(snap->value(QStringLiteral("CARTSBITEM"))) ==
                             Constantes::gSi;

    RecalculaValores(gNart);
    RefrescaSubItems(gNart);
    CargaCancelaciones(gNart);
    RefrescaInsumosPlaza(gNart);
    HabilitaCamposItem();
    rs.close();
    return true;
}

// gIsbt is emptied before loading, so a sub-item chosen in the previous item is not taken as
// chosen in this one.
void FPostItem::RefrescaSubItems(const QString &pNart)
{
    gIsbt.clear();
    CargaSubItems(pNart);
    HabilitaSubItem();
}

void FPostItem::RefrescaInsumosPlaza(const QString &pNart)
{
    CargaInsumosPlaza(pNart);
    HabilitaInsumosPlaza();
}

// A non-empty gIsbt means a sub-item is being edited. Its three quantity fields and the insert
// button open only then; otherwise the fields and the derived FOB and unit price are cleared.
void FPostItem::HabilitaSubItem()
{
    const bool elegido = !gIsbt.isEmpty();
    if (elegido) {
        for (Entrel *c : {AcSCant, adcQsbtUntEst, AcSCantEsp}) {
            estado(c, QStringLiteral("F"));
            c->setProp60(true);
        }
        // Of the three quantities only AcSCant starts as not yet accepted; the other two begin as
        // accepted.
        AcSCant->setIsTextOk(false);
        adcQsbtUntEst->setIsTextOk(true);
        AcSCantEsp->setIsTextOk(true);
    } else {
        LaMsbtFob->clear();
        lblPunit->clear();
        for (Entrel *c : {AcSCant, adcQsbtUntEst, AcSCantEsp}) {
            c->setText(QString());
            estado(c, QStringLiteral("V"));
        }
    }
    BInsSbt->setEnabled(elegido);
}

// Local inputs can be entered only when the item has a certificate and the subregime requires one
// at the declaration's date. The entry fields are emptied in both cases, so a half-typed line does
// not survive a change of item.
void FPostItem::HabilitaInsumosPlaza()
{
    const QString ictc = CtcItem ? CtcItem->ICTC : QString();
    const bool requiere = Catalogo::RequiereCtc(gDddtoficia, Constantes::gIstaActual);
    for (Entrel *c : {AcIafidoc, AcCaficVen})
        if (c)
            c->setValue(Value());
    for (Entrel *c : {AcQaficanc, ACNcm})
        if (c)
            c->setText(QString());
    const bool abre = !ictc.isEmpty() && requiere;
    for (Entrel *c : {AcIafidoc, AcCaficVen, AcQaficanc, ACNcm})
        estado(c, abre ? QStringLiteral("F") : QStringLiteral("P"));
    if (BInsPlz)
        BInsPlz->setEnabled(abre);
    if (BDelPlz)
        BDelPlz->setEnabled(abre);
    StItem->setTabEnabled(3, abre);
}

// True means the form must stay on this item. Lines begun but not inserted are looked for before
// the fields are validated, and the tab holding them is brought forward so the user sees what is
// pending.
bool FPostItem::bloqueaMovimiento()
{
    if (!gIsbt.isEmpty()) {
        Dialogs::message(QStringLiteral("Error en los subitems"), QString::fromUtf16(ApplicationTitle),
                         Dialogs::Icon::Critical, Dialogs::Buttons::Ok, this);
        muestraSolapa(1);
        return true;
    }
    if (acIddtApu && !acIddtApu->text().isEmpty()) {
        Dialogs::message(QStringLiteral("Falta insertar lineas de cancelaciones"), windowTitle(),
                         Dialogs::Icon::Critical, Dialogs::Buttons::Ok, this);
        muestraSolapa(2);
        return true;
    }
    // A field's check may abandon the form (net kilos 0): nothing of it is stored then.
    return !UtilFnc::ValidaControles(this) || !isVisible();
}

// Deductions may reach the FOB plus the additions but not pass it: with a FOB of 100.00 and
// additions of 5, 105 is accepted and 105.01 is refused. Both sides are rounded to six decimals so
// that a trailing difference does not decide.
bool FPostItem::deduccionesExceden()
{
    const Decimal deducir = UtilFnc::Redondea(Value(valor(AcMartjuded)), 6);
    const Decimal tope = UtilFnc::Redondea(
        Value(Catalogo::ConvierteDecimal(LaMartfobDesc->text()) + valor(AcMartajuinc)), 6);
    if (deducir > tope) {
        Catalogo::MuestraError(2132);
        return true;
    }
    return false;
}

// Stores the current item and shows its neighbour. Wrong quantities do not hold the user back: the
// item is marked as not valid and the move goes on, without storing inputs or cancellations. With
// right quantities, excessive deductions or a failed write do stop the move. True means the
// current item was dealt with, not that another one was found.
bool FPostItem::SeMueve(bool pSiguiente)
{
    if (gNart.isEmpty() || bloqueaMovimiento())
        return false;
    Reloj reloj;
    // The values are written before ValidaCantidades, which receives only the item number and not
    // the fields. They therefore remain stored even if a later step returns false.
    GrabaValoresItem();
    if (!ValidaCantidades(gNart)) {
        if (!MarcaEstadoItem(false))
            return false;
    } else {
        if (deduccionesExceden())
            return false;
        // The certificate's minimum is recalculated from the quantity now in the field, before the
        // inputs are stored.
        if (CtcItem)
            CtcItem->CalculoMinIns(valor(AcQartuntdcl));
        if (!GrabaInsumosPlaza(gNart))
            return false;
        if (!GrabaCancelaciones(gNart))
            return false;
        if (!MarcaEstadoItem(true))
            return false;
    }
    QString clave;
    if (pSiguiente) {
        clave = LaNartextDesc->text();
    } else {
        // CargaItem shows the item after the key, so going back means passing the number two
        // below: from 0005 the key is 0003 and item 0004 appears. From item 2 the key would be 0,
        // and an empty one is passed to reach the first item.
        const int numero = LaNartextDesc->text().toInt();
        clave = numero == 2 ? QString() : QStringLiteral("%1").arg(numero - 2, 4, 10, QLatin1Char('0'));
    }
    CargaItem(clave);
    // The next key is the item now shown: the button pressed, or the field it was pressed
    // from, would take it.
    UtilFnc::FocoAlPrimerCampo(StItem->currentWidget());
    return true;
}

void FPostItem::BItemSig_Click()
{
    // Qt does not support exceptions leaving a slot, so they are caught and shown here; the same
    // holds for BItmAnt_Click.
    try {
        SeMueve(true);
    } catch (const std::exception &e) {
        muestraError(e);
    }
}

void FPostItem::BItmAnt_Click()
{
    try {
        SeMueve(false);
    } catch (const std::exception &e) {
        muestraError(e);
    }
}

// Closes without storing. Hiding the form also makes isVisible false, which bloqueaMovimiento
// reads as abandoned when a field's check has cancelled the form during a move.
void FPostItem::BCancelar_Click()
{
    hide();
    done(QDialog::Rejected);
}

// Escape reaches a QDialog through reject, so it is sent the same way as the button.
// BCancelar_Click ends with done and not with reject, which avoids a recursion.
void FPostItem::reject()
{
    BCancelar_Click();
}

void FPostItem::keyPressEvent(QKeyEvent *event)
{
    QDialog::keyPressEvent(event);
}

void FPostItem::StItem_Click(int pTabAnterior)
{
    // Does nothing when the remembered tab is still the current one, as no tab has been left.
    if (pTabAnterior != StItem->currentIndex())
        ValidaSolapa(pTabAnterior);
}

// Checks the fields of the tab just left. By then the new tab is already showing and the outcome
// is not used, so a refused value does not bring the old tab back from here; the moves validate
// the whole form again.
void FPostItem::ValidaSolapa(int pTab)
{
    QList<QObject *> campos;
    switch (pTab) {
    case 0:
        campos = {AcMartajuinc, AcMartjuded, AcQartuntdcl, AcQartuntest,
                  AcQartde,     AcQartkgrnet, AcMartinstmp, AcMartinscon};
        break;
    case 1:
        campos = {AcSCant, adcQsbtUntEst, AcSCantEsp};
        break;
    case 2:
        // This tab's controls are found by name, so the missing ones are left out of the list.
        // Those of the first two tabs come from the form itself and need no test.
        for (Entrel *c : {acIddtApu, acNartApu, acNSbtAPu, acQartuntApu, adcExpte, adcNroOr, adcCertif})
            if (c)
                campos.append(c);
        break;
    // The remaining tab, that of the local inputs, is not checked on leaving.
    default:
        return;
    }
    UtilFnc::ValidaControlesLista(campos);
}

// A tab's Insertar pressed by its access key leaves the field being typed without leaving it:
// the value is checked here as leaving the field would, so that what the field's check derives
// from it (the sub-item's FOB and equal-unit quantities, the weighting factor's form) is what
// the button stores, and a refused value is inserted nowhere.
bool FPostItem::CampoConFocoAceptado()
{
    // The focus may lie on a widget inside the field, so the search climbs through the parents
    // until it meets an Entrel or the form itself. Only that one field is validated.
    for (QWidget *w = QApplication::focusWidget(); w && w != this; w = w->parentWidget())
        if (auto *campo = qobject_cast<Entrel *>(w))
            return UtilFnc::ValidaControlesLista({campo});
    // With the focus outside an input field, on a button for instance, there is no value pending
    // and the insertion may go on.
    return true;
}
