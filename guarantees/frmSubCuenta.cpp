// The sub-account query: its fields, the query and the choice of a deposit.
#include "frmSubCuenta.h"
#include "ui_frmSubCuenta.h"

#include "AnchoSegunFuente.h"
#include "BMainLookups.h"
#include "BPrgnListas.h"
#include "CDataBase.h"
#include "CajaError.h"
#include "CatalogoIdentificadores.h"
#include "CatalogoMensajes.h"
#include "Dialogs.h"
#include "Entrel.h"
#include "FechaCampo.h"
#include "FilaConEnter.h"
#include "Globals.h"
#include "OrdenCabecera.h"
#include "Reloj.h"
#include "StringTable.h"
#include "SubCuentaDb.h"
#include "Twips.h"
#include "UtilFnc.h"
#include "UtilFncValidation.h"
#include "UtilFncWindows.h"
#include "ZelSrv.h"

#include <QApplication>
#include <QDate>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

namespace {

constexpr Qt::WindowFlags SubCuentaFlags =
    Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint;

// Deposits of different sub-account types are not summed.
const QString SinTotal = QString(22, u'*');

// A critical box whose text and title are numbered messages.
void box(int texto, int titulo)
{
    QApplication::restoreOverrideCursor();
    Dialogs::message(Catalogo::ObtieneMensaje(texto), Catalogo::ObtieneMensaje(titulo),
                     Dialogs::Icon::Critical);
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

// NatPtr answers -1 for a code that the table does not have.
bool esCodigoPtr(const char *tipo, const QString &codigo)
{
    return Inicio::baseDeDatos().NatPtr(QString::fromLatin1(tipo), codigo) != -1;
}

} // namespace

frmSubCuenta::frmSubCuenta(QWidget *parent)
    : QDialog(parent, SubCuentaFlags), ui(new Ui::frmSubCuenta)
{
    ui->setupUi(this);
    setWindowFlags(SubCuentaFlags);
    // Placed at the size it keeps: a query's sub-accounts wrap within the list.
    UtilFnc::TamanoDefinitivo(this);
    setModal(true);
    AdcAduReg = ui->AdcAduReg;
    adcImport = ui->adcImport;
    adcTipCta = ui->adcTipCta;
    adcSalPen = ui->adcSalPen;
    adcDde = ui->adcDde;
    adcHta = ui->adcHta;
    lblNomImp = ui->lblNomImp;
    lblCuitDesp = ui->lblCuitDesp;
    lblDescDesp = ui->lblDescDesp;
    lblCartel = ui->lblCartel;
    lblTotal = ui->lblTotal;
    lstResp = ui->lstResp;
    cmdCons = ui->cmdCons;
    cmdExit = ui->cmdExit;

    for (Entrel *fecha : {adcDde, adcHta}) {
        fecha->setTypeMask(5);
        fecha->setTypeOfList(Entrel::ListDate);
        fecha->setButtonVisible(true);
    }
    for (Entrel *codigo : {AdcAduReg, adcTipCta, adcSalPen}) {
        codigo->setUpperCase(true);
        codigo->setButtonVisible(true);
        codigo->setTypeOfList(Entrel::ListCodes);
    }
    // Overrides the list type just set by the loop, so it must stay after it: the customs rows are
    // added by AdcAduReg_ListRequest instead of coming from a code table.
    AdcAduReg->setTypeOfList(Entrel::ListOwnRows);
    adcImport->setButtonVisible(false);
    // The exit button does not trigger the validation of the field being left, so a value that
    // would be refused does not hold the user in the window.
    Entrel::setCausesValidation(cmdExit, false);
    lstResp->setSortingEnabled(false);
    m_orden = std::make_unique<OrdenCabecera>(lstResp);
    // Disabling sorting on a QTreeWidget also makes its header unclickable. Without this line
    // sectionClicked would not be emitted and lstResp_ColumnClick would never run.
    lstResp->header()->setSectionsClickable(true);

    connect(AdcAduReg, &Entrel::ListRequest, this, &frmSubCuenta::AdcAduReg_ListRequest);
    connect(adcTipCta, &Entrel::ListRequest, this, [this](EntrelListRequest &request) {
        BPrgn::CargaListaPTR(*adcTipCta, QStringLiteral("TIPCMA"), request, 800, 2000);
    });
    connect(adcSalPen, &Entrel::ListRequest, this, [this](EntrelListRequest &request) {
        BPrgn::CargaListaPTR(*adcSalPen, QStringLiteral("TABON"), request, 800, 2000);
    });
    connect(AdcAduReg, &Entrel::CheckValue, this, &frmSubCuenta::AdcAduReg_CheckValue);
    connect(adcTipCta, &Entrel::CheckValue, this, &frmSubCuenta::adcTipCta_CheckValue);
    connect(adcSalPen, &Entrel::CheckValue, this, &frmSubCuenta::adcSalPen_CheckValue);
    connect(adcDde, &Entrel::CheckValue, this, &frmSubCuenta::adcDde_CheckValue);
    connect(adcHta, &Entrel::CheckValue, this, &frmSubCuenta::adcHta_CheckValue);
    connect(adcImport, &Entrel::CheckValue, this, &frmSubCuenta::adcImport_CheckValue);
    connect(cmdCons, &QPushButton::clicked, this, &frmSubCuenta::cmdCons_Click);
    connect(cmdExit, &QPushButton::clicked, this, &frmSubCuenta::cmdExit_Click);
    connect(lstResp, &QTreeWidget::itemDoubleClicked, this, &frmSubCuenta::lstResp_DblClick);
    // Gives the keyboard the same choice as a double click on the row.
    new FilaConEnter(lstResp, [this] { lstResp_DblClick(); });
    connect(lstResp->header(), &QHeaderView::sectionClicked, this,
            &frmSubCuenta::lstResp_ColumnClick);

    InitCarteles();
    gpSaldo = Decimal(0);
}

frmSubCuenta::~frmSubCuenta() = default;

void frmSubCuenta::InitCarteles()
{
    setWindowTitle(QStringLiteral("Consulta de la Sub Cuenta"));
    ui->lblCartelAdReg->setText(StringTable::text(319));
    ui->lblImport->setText(StringTable::text(321));
    ui->lblDesp->setText(StringTable::text(306));
    ui->lblTipCta->setText(StringTable::text(333));
    ui->lblSalPen->setText(StringTable::text(334));
    ui->fraAcreditacion->setTitle(StringTable::text(335));
    ui->lblFecDde->setText(StringTable::text(307));
    ui->lblFecHta->setText(StringTable::text(308));
    lblCartel->setText(StringTable::text(343) + QStringLiteral(": ") + StringTable::text(342));
    // As wide as its design and as the stars it shows when the balances are not summed.
    lblTotal->setText(SinTotal);
    // The size hint is read while the stars are still in the label, which is why the text is set
    // before and cleared after. The minimum width then holds for the stars and for shorter totals.
    lblTotal->setMinimumWidth(qMax(Twips::toPixels(1640), lblTotal->sizeHint().width()));
    lblTotal->clear();
    cmdCons->setText(StringTable::text(315));
    cmdExit->setText(StringTable::text(316));
    // String table number and width in twips of each column. The last entry has no text and no
    // width: it belongs to column 7, which is hidden.
    const struct
    {
        int texto, ancho;
    } columnas[] = {{336, 1050}, {337, 525}, {338, 830},  {339, 1600},
                    {340, 1190}, {341, 1440}, {342, 1680}, {0, 0}};
    for (int c = 0; c < 8; ++c) {
        lstResp->headerItem()->setText(c, columnas[c].texto ? StringTable::text(columnas[c].texto)
                                                            : QString());
        lstResp->setColumnWidth(c, Twips::toPixels(columnas[c].ancho));
    }
    for (int c : {5, 6})
        lstResp->headerItem()->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    // Column 7 keeps the means code as the service sent it, since column 3 only shows its
    // abbreviation; lstResp_DblClick reads it from there.
    lstResp->setColumnHidden(7, true);
    AnchoSegunFuente::columnasQueCaben(lstResp);
    AnchoSegunFuente::listaEntera(lstResp);
}

// Sets the fields for the caller and runs the window modally until cmdExit_Click. Called with
// anything but "MENU", the importer is fixed, and gpCuitImp and gpDescImp must be filled
// beforehand. A non-empty p_TipoSubCuenta fixes the sub-account type too. The caller gets the
// choice from the gp fields, not from a return value.
void frmSubCuenta::InitForm(const QString &p_Origen_LLamada, const QString &p_TipoSubCuenta,
                            QWidget *pForm, bool pAduanaLocal)
{
    CDataBase &db = Inicio::baseDeDatos();
    gpAduanaLocal = pAduanaLocal;
    // The use type is set again at each opening because an earlier one with a given sub-account
    // type leaves adcTipCta as display only.
    for (Entrel *campo : {adcTipCta, adcSalPen}) {
        campo->setTypeUse(Entrel::UseOptional);
        campo->setValidateWithList(true);
        campo->setNColumns(2);
    }
    // With the local customs allowed the field starts empty and can be filled in; otherwise it
    // only shows the first ADUCEN code, the one at position 0.
    if (gpAduanaLocal) {
        AdcAduReg->setTypeUse(Entrel::UseOptional);
        AdcAduReg->setText(QString());
    } else {
        AdcAduReg->setTypeUse(Entrel::UseShown);
        AdcAduReg->setText(db.PtrCNat(QStringLiteral("ADUCEN"), 0));
    }
    AdcAduReg->setValidateWithList(true);
    AdcAduReg->setNColumns(2);
    limpiaLista();
    adcDde->setTypeUse(Entrel::UseMandatory);
    adcDde->setText(db.OperDate());
    adcHta->setText(db.OperDate());
    adcImport->setFixedLength(11);
    adcImport->setMaxLength(11);
    if (p_Origen_LLamada == u"MENU") {
        adcImport->setTypeUse(Entrel::UseMandatory);
        lblNomImp->clear();
    } else {
        adcImport->setTypeUse(Entrel::UseShown);
        adcImport->setText(gpCuitImp);
        lblNomImp->setText(gpDescImp);
    }
    lblCuitDesp->setText(Inicio::gCuit);
    lblDescDesp->setText(Constantes::gDescDesp);
    // The list stays disabled until cmdCons_Click has loaded an answer into it.
    lstResp->setEnabled(false);
    if (!p_TipoSubCuenta.isEmpty()) {
        adcTipCta->setText(p_TipoSubCuenta);
        adcTipCta->setTypeUse(Entrel::UseShown);
    }
    // The flags are passed again because setParent with the parent alone resets the window flags,
    // and the dialog would become a child widget inside pForm. Reparenting also hides the widget,
    // so it is done before exec shows it.
    if (pForm && pForm != parentWidget())
        setParent(pForm, SubCuentaFlags);
    UtilFnc::CentraForm(this);
    exec();
}

// Rows and total go together, so a total is not left beside an empty list. The field checks call
// this because a changed criterion makes the loaded rows stale.
void frmSubCuenta::limpiaLista()
{
    lstResp->clear();
    lblTotal->clear();
}

void frmSubCuenta::AdcAduReg_ListRequest(EntrelListRequest &request)
{
    CDataBase &db = Inicio::baseDeDatos();
    // The request may come with fewer than two columns; they are added before being indexed below.
    while (request.columns.size() < 2)
        request.columns.append(EntrelColumn{});
    request.columns[0].header = QStringLiteral("Descripcion");
    request.columns[0].description = QStringLiteral("Descripcion de la aduana");
    request.columns[0].width = 3000;
    request.columns[1].header = QStringLiteral("Aduana");
    request.columns[1].description = QStringLiteral("Codigo de aduana");
    request.columns[1].width = 800;
    // The code is in the second column and the description in the first, so the rows below must be
    // added as description, then code.
    request.codeColumn = 1;
    request.descColumn = 0;
    AdcAduReg->AddItem(db.PtrLNat(QStringLiteral("ADUCEN"), 0),
                       db.PtrCNat(QStringLiteral("ADUCEN"), 0));
    // The user's own customs is offered only under the condition in which AdcAduReg_CheckValue
    // accepts it; the two must be changed together.
    if (gpAduanaLocal)
        AdcAduReg->AddItem(BMain::ObtieneNombreAduana(Constantes::gAduana), Constantes::gAduana);
}

// An empty field passes, as do an ADUCEN code and, when the local customs is allowed, gAduana,
// even if that one is not in the table.
void frmSubCuenta::AdcAduReg_CheckValue(bool &reject)
{
    const QString codigo = AdcAduReg->text();
    if (codigo.isEmpty() || esCodigoPtr("ADUCEN", codigo) ||
        (gpAduanaLocal && codigo == Constantes::gAduana))
        return;
    box(2020, 2020);
    reject = true;
}

void frmSubCuenta::adcTipCta_CheckValue(bool &reject)
{
    // Cleared before the code is checked, so even a refused type leaves no rows that were queried
    // with the former one.
    limpiaLista();
    if (!adcTipCta->text().isEmpty() && !esCodigoPtr("TIPCMA", adcTipCta->text())) {
        box(2020, 2020);
        reject = true;
    }
}

void frmSubCuenta::adcSalPen_CheckValue(bool &reject)
{
    limpiaLista();
    if (!adcSalPen->text().isEmpty() && !esCodigoPtr("TABON", adcSalPen->text())) {
        box(2020, 2020);
        reject = true;
    }
}

// The start date may be neither after the operation date nor after a filled end date; equal dates
// pass. With an operation date of 10 March and an end date of 5 March, 12 March gives message
// 5206, 7 March gives 5204 and 5 March is accepted. The list is cleared only when the date is
// accepted.
void frmSubCuenta::adcDde_CheckValue(bool &reject)
{
    const QDate desde = FechaCampo::de(adcDde);
    if (desde > FechaCampo::operacion()) {
        Catalogo::MuestraError(5206);
        reject = true;
    } else if (!adcHta->text().isEmpty() && desde > FechaCampo::de(adcHta)) {
        Catalogo::MuestraError(5204);
        reject = true;
    } else {
        limpiaLista();
    }
}

// Mirror of adcDde_CheckValue: the operation date is tested first, then the order of the two
// dates. An empty end date is not compared with the start date.
void frmSubCuenta::adcHta_CheckValue(bool &reject)
{
    const QDate hasta = FechaCampo::de(adcHta);
    if (hasta > FechaCampo::operacion()) {
        Catalogo::MuestraError(5207);
        reject = true;
    } else if (!adcHta->text().isEmpty() && hasta < FechaCampo::de(adcDde)) {
        Catalogo::MuestraError(5205);
        reject = true;
    } else {
        limpiaLista();
    }
}

void frmSubCuenta::adcImport_CheckValue(bool &reject)
{
    const Reloj reloj;
    // Refused from the outset, so each early return below rejects the importer and only reaching
    // the last line accepts it.
    reject = true;
    auto msg = std::make_unique<MensajeSrv>();
    msg->PoneCelda(0, 0, adcImport->text());
    msg->PoneCelda(0, 1, AdcAduReg->text());
    QString error;
    // The reply comes back in the same message object, replacing the request cells. If the service
    // cannot be run, the list is left as it was.
    if (!ZelSrv::EjecutaServicio(QStringLiteral("sd_ipr"), msg, 2100, 15, error))
        return;
    limpiaLista();
    if (msg->Celda(0, 0) != u"OK") {
        box(15, 34);
        return;
    }
    // Row 0 carries the status and the data start in row 1, so an OK reply with fewer than two
    // rows brings no importer.
    if (msg->Filas() < 2) {
        box(422, 422);
        return;
    }
    lblNomImp->setText(msg->Celda(1, 5));
    reject = false;
}

void frmSubCuenta::cmdCons_Click()
{
    Reloj reloj;
    // Qt does not support exceptions leaving a slot, so those raised while querying or loading are
    // caught and shown here.
    try {
        // Disabled first, so that any of the returns below leaves a list in which no row can be
        // chosen.
        lstResp->setEnabled(false);
        if (adcImport->text().isEmpty() || adcDde->text().isEmpty() || adcHta->text().isEmpty()) {
            reloj.pausa();
            Dialogs::message(Catalogo::ObtieneMensaje(5202), Catalogo::ObtieneMensaje(5202),
                             Dialogs::Icon::Critical);
            return;
        }
        if (!UtilFnc::ValidaControles(this))
            return;
        // The service takes its criteria by position in row 0: customs, sub-account type,
        // importer, the CUIT in lblCuitDesp, both dates and the pending balance code. An optional
        // field left blank is sent as an empty cell, so the others keep their positions.
        auto msg = std::make_unique<MensajeSrv>();
        msg->PoneCelda(0, 0, AdcAduReg->text());
        msg->PoneCelda(0, 1, adcTipCta->text());
        msg->PoneCelda(0, 2, adcImport->text());
        msg->PoneCelda(0, 3, lblCuitDesp->text());
        // The dates are formatted explicitly, so the request does not depend on how the fields
        // display them.
        msg->PoneCelda(0, 4, FechaCampo::de(adcDde).toString(QStringLiteral("dd/MM/yyyy")));
        msg->PoneCelda(0, 5, FechaCampo::de(adcHta).toString(QStringLiteral("dd/MM/yyyy")));
        msg->PoneCelda(0, 6, adcSalPen->text());
        QString error;
        if (!ZelSrv::EjecutaServicio(QStringLiteral("sd_ccm"), msg, 2100, 15, error))
            return;
        if (msg->Celda(0, 0) != u"OK") {
            reloj.pausa();
            Dialogs::message(Catalogo::ObtieneMensaje(15), Catalogo::ObtieneMensaje(34),
                             Dialogs::Icon::Critical);
            return;
        }
        // Answered, the next key starts another query: it goes to the first field, its value
        // selected, whether the query was started from a field or from its button.
        if (msg->Filas() == 1) {
            // Only the status row came back: the query worked but found no sub-accounts.
            reloj.pausa();
            Catalogo::MuestraError(5200);
            UtilFnc::FocoAlPrimerCampo(this);
            return;
        }
        LlenaLstResp(*msg);
        lstResp->setEnabled(true);
        UtilFnc::FocoAlPrimerCampo(this);
    } catch (const std::exception &e) {
        muestraErrorGarantias(this, e);
    }
}

// Expects a reply whose status has already been checked, with the sub-accounts from row 1 on. It
// replaces the rows and the total; enabling the list is left to cmdCons_Click.
void frmSubCuenta::LlenaLstResp(const MensajeSrv &pMsg)
{
    limpiaLista();
    // The reply's order until the user sorts.
    lstResp->setSortingEnabled(false);
    // Needed again after the line above, which turns header clicks off together with sorting.
    lstResp->header()->setSectionsClickable(true);
    Decimal total(0);
    // 101 rows are the status row and 100 sub-accounts. The message is only a notice, and the rows
    // are loaded all the same.
    if (pMsg.Filas() == 101)
        Catalogo::MuestraError(5201);
    // Only a query limited to one sub-account type gets a sum; with the type empty the total shows
    // stars.
    const bool sumaSaldos = !adcTipCta->text().isEmpty();
    for (int i = 1; i < pMsg.Filas(); ++i) {
        const QString medio = pMsg.Celda(i, 2);
        const QString saldo = UtilFnc::ConvierteDecimalPunto(pMsg.Celda(i, 6)).format(2);
        // The columns do not follow the reply's order: columns 0 to 6 take cells 5, 0, 1, 2, 3, 4
        // and 6. Cell 2 is used twice, abbreviated in column 3 and as received in the hidden
        // column 7. lstResp_DblClick relies on these positions.
        auto *fila = new QTreeWidgetItem(
            lstResp, {pMsg.Celda(i, 5), pMsg.Celda(i, 0), pMsg.Celda(i, 1),
                      SubCuentaDb::AbreviaturaMedio(medio), pMsg.Celda(i, 3),
                      UtilFnc::ConvierteDecimalPunto(pMsg.Celda(i, 4)).format(2), saldo, medio});
        for (int c : {5, 6})
            fila->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
        // Adds the balance as displayed, so the total matches the visible rows: two balances of
        // 10.004 show as 10.00 and add up to 20.00, not 20.008.
        if (sumaSaldos)
            total += Catalogo::ConvierteDecimal(saldo);
    }
    lblTotal->setText(sumaSaldos ? total.format(2) : SinTotal);
}

void frmSubCuenta::lstResp_ColumnClick(int column)
{
    // The widget's own sorting is off, so the header click is passed to m_orden, which was built
    // on this list.
    m_orden->clic(column, 0);
}

// Shows the chosen sub-account and then copies it to the gp fields. The window stays open, so
// another row can still be chosen; the last one replaces the earlier ones.
void frmSubCuenta::lstResp_DblClick()
{
    const QTreeWidgetItem *fila = lstResp->currentItem();
    // A tree can have a current item that is not selected, so both are checked before taking the
    // row as a choice.
    if (!fila || !fila->isSelected())
        return;
    const QTreeWidgetItem *titulos = lstResp->headerItem();
    const auto linea = [&](int columna, const QString &valor) {
        return titulos->text(columna) + QStringLiteral(": ") + valor;
    };
    const QStringList lineas = {
        linea(1, fila->text(1)),
        linea(2, Inicio::baseDeDatos().NatLNat(QStringLiteral("TIPCMA"), fila->text(2))),
        linea(3, fila->text(3)), linea(4, fila->text(4)), linea(6, fila->text(6))};
    Dialogs::message(lineas.join(QStringLiteral("\r\n")), QStringLiteral("Subcuenta seleccionada"),
                     Dialogs::Icon::Information, Dialogs::Buttons::Ok, this);
    // The message shows the description of the type and the abbreviated means, but what is stored
    // are the codes from columns 2 and 7. Sorting does not matter, because the values come from
    // the row itself.
    gpYear = fila->text(1);
    gpSubCta = fila->text(2);
    gpMedioDep = fila->text(7);
    gpNroDep = fila->text(4);
    gpSaldo = Catalogo::ConvierteDecimal(fila->text(6));
}

// Leaving with no selected row empties the gp fields, so a choice made before a new query cleared
// the list is not handed to the caller. With a row selected they keep what lstResp_DblClick last
// stored; nothing is copied here.
void frmSubCuenta::cmdExit_Click()
{
    const QTreeWidgetItem *fila = lstResp->currentItem();
    if (!fila || !fila->isSelected()) {
        gpYear.clear();
        gpSubCta.clear();
        gpNroDep.clear();
        gpMedioDep.clear();
        gpSaldo = Decimal(0);
    }
    hide();
    // The result is Rejected whether or not a deposit was chosen; the gp fields tell the
    // difference.
    done(QDialog::Rejected);
}

// Escape takes the same way out as the button, so the gp fields are emptied in that case too when
// no row is selected.
void frmSubCuenta::reject()
{
    cmdExit_Click();
}
