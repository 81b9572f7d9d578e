// The guarantee query: its fields, the query and the list.
#include "frmConGtias.h"
#include "ui_frmConGtias.h"

#include "AnchoSegunFuente.h"
#include "BPrgnListas.h"
#include "CDataBase.h"
#include "CajaError.h"
#include "CatalogoMensajes.h"
#include "Entrel.h"
#include "FechaCampo.h"
#include "FilaConEnter.h"
#include "Globals.h"
#include "OrdenCabecera.h"
#include "Reloj.h"
#include "StringTable.h"
#include "Twips.h"
#include "UtilFncValidation.h"
#include "UtilFncWindows.h"
#include "ZelSrv.h"
#include "ZelSrvConsultas.h"
#include "frmDetGar.h"

#include <QDate>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

namespace {

// Runs the guarantee query dialog, from the fields to the list and the detail window. InitForm
// stores the filters, presets the fields and blocks in exec until the exit. cmdCons_Click
// validates, sends the request and hands the reply to CargaGarantias, which fills the list and the
// work file from the same filtered rows. Changing the start date, importer or availability empties
// the list, so that it does not show rows of other criteria. Leaving deletes the work file.
constexpr Qt::WindowFlags ConGtiasFlags =
    Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint;

// Shared setup of both date fields, so that they take the same mask and the same date list.
void campoFecha(Entrel *campo)
{
    campo->setTypeMask(5);
    campo->setTypeOfList(Entrel::ListDate);
    campo->setButtonVisible(true);
}

} // namespace

frmConGtias::frmConGtias(QWidget *parent)
    : QDialog(parent, ConGtiasFlags), ui(new Ui::frmConGtias)
{
    ui->setupUi(this);
    setWindowFlags(ConGtiasFlags);
    // Placed at the size it keeps: a query's guarantees wrap within the list.
    UtilFnc::TamanoDefinitivo(this);
    setModal(true);
    // These members are shortcuts to widgets that setupUi created; they do not own them.
    adcDde = ui->adcDde;
    adcHta = ui->adcHta;
    adcCUIT = ui->adcCUIT;
    adcDisp = ui->adcDisp;
    lblNombre = ui->lblNombre;
    lblNomImp = ui->lblNomImp;
    lblNumero = ui->lblNumero;
    lstDec = ui->lstDec;
    cmdCons = ui->cmdCons;
    cmdExit = ui->cmdExit;

    campoFecha(adcDde);
    campoFecha(adcHta);
    adcCUIT->setUpperCase(true);
    adcCUIT->setButtonVisible(false);
    adcDisp->setUpperCase(true);
    adcDisp->setButtonVisible(true);
    adcDisp->setTypeOfList(Entrel::ListCodes);
    adcDisp->setValidateWithList(true);
    // Lets the user leave through the exit button even when the current field holds a value that
    // would be rejected.
    Entrel::setCausesValidation(cmdExit, false);
    // The tree's own sorting stays off because m_orden does the ordering.
    lstDec->setSortingEnabled(false);
    m_orden = std::make_unique<OrdenCabecera>(lstDec);
    lstDec->header()->setSectionsClickable(true);

    connect(adcDde, &Entrel::CheckValue, this, &frmConGtias::adcDde_CheckValue);
    connect(adcHta, &Entrel::CheckValue, this, &frmConGtias::adcHta_CheckValue);
    connect(adcDisp, &Entrel::CheckValue, this, &frmConGtias::adcDisp_CheckValue);
    connect(adcDisp, &Entrel::ListRequest, this, &frmConGtias::adcDisp_ListRequest);
    connect(adcCUIT, &Entrel::CheckValue, this, &frmConGtias::adcCUIT_CheckValue);
    connect(adcCUIT, &Entrel::Validate, this, &frmConGtias::adcCUIT_Validate);
    connect(cmdCons, &QPushButton::clicked, this, &frmConGtias::cmdCons_Click);
    connect(cmdExit, &QPushButton::clicked, this, &frmConGtias::cmdExit_Click);
    connect(lstDec, &QTreeWidget::itemDoubleClicked, this, &frmConGtias::lstDec_DblClick);
    // Shares the double-click handler, which checks for itself that a row is selected.
    new FilaConEnter(lstDec, [this] { lstDec_DblClick(); });
    connect(lstDec->header(), &QHeaderView::sectionClicked, this,
            &frmConGtias::lstDec_ColumnClick);

    // Must precede the width adjustments below, since it sets the header texts and the starting
    // column widths.
    InitCarteles();
    // The guarantees' numbers, names and amounts whole, whatever the desktop's font.
    AnchoSegunFuente::columnasQueCaben(lstDec);
    AnchoSegunFuente::listaEntera(lstDec);
    UtilFnc::LimpiaForm(this);
    gpCGAR_IGAR.clear();
}

// Defined here because the unique_ptr members need the complete OrdenCabecera and Ui::frmConGtias
// types, which the header only declares forward.
frmConGtias::~frmConGtias() = default;

void frmConGtias::InitCarteles()
{
    setWindowTitle(StringTable::text(348));
    ui->lblDesp->setText(StringTable::text(306));
    ui->lblDde->setText(StringTable::text(307));
    ui->lblHta->setText(StringTable::text(308));
    ui->lblCuit->setText(StringTable::text(309));
    ui->lblTotal->setText(StringTable::text(352));
    ui->lblDisp->setText(StringTable::text(349));
    cmdCons->setText(StringTable::text(315));
    cmdExit->setText(StringTable::text(316));
    lstDec->setToolTip(StringTable::text(368));
    const struct
    {
        // Each entry pairs a string table number with a width in twips, in column order: column 0
        // takes text 350 and 1600 twips.
        int texto, ancho;
    } columnas[] = {{350, 1600}, {309, 3900}, {324, 1200}, {351, 1300}};
    for (int c = 0; c < 4; ++c) {
        lstDec->headerItem()->setText(c, StringTable::text(columnas[c].texto));
        lstDec->setColumnWidth(c, Twips::toPixels(columnas[c].ancho));
    }
}

// The caller sets gpCuitImp before this call, because it decides how the fields are used. The call
// returns only when the dialog closes.
void frmConGtias::InitForm(const QString &pEtaGar, const QString &pTipoGar)
{
    gpCGARETA = pEtaGar;
    gpCGarTip = pTipoGar;
    const QString hoy = Inicio::baseDeDatos().OperDate();
    for (Entrel *fecha : {adcDde, adcHta}) {
        fecha->setTypeUse(Entrel::UseMandatory);
        fecha->setText(hoy);
        fecha->setIsTextOk(false);
    }
    lstDec->setEnabled(false);
    lblNombre->setText(Constantes::gDescDesp);
    lblNumero->clear();
    adcDisp->setNColumns(2);
    adcDisp->setTypeUse(Entrel::UseMandatory);
    if (!gpCuitImp.isEmpty()) {
        adcCUIT->setTypeUse(Entrel::UseShown);
        adcHta->setTypeUse(Entrel::UseShown);
    } else {
        // Without a fixed importer the CUIT may be left blank; 11 is both its fixed and its
        // maximum length.
        adcCUIT->setTypeUse(Entrel::UseOptional);
        adcCUIT->setFixedLength(11);
        adcCUIT->setMaxLength(11);
        lblNomImp->clear();
    }
    UtilFnc::CentraForm(this);
    adcDde->SetFocus();
    exec();
}

// Clears the rows and their count together so they cannot disagree. The work file is left alone.
void frmConGtias::limpiaLista()
{
    lstDec->clear();
    lblNumero->clear();
}

void frmConGtias::adcDde_CheckValue(bool &reject)
{
    // The operation date itself is accepted; the day after it is rejected.
    if (FechaCampo::de(adcDde) > FechaCampo::operacion()) {
        Catalogo::MuestraError(5206);
        reject = true;
        return;
    }
    limpiaLista();
}

// Tests only against the operation date. The order of the two dates is checked in cmdCons_Click,
// when both are known.
void frmConGtias::adcHta_CheckValue(bool &reject)
{
    if (FechaCampo::de(adcHta) > FechaCampo::operacion()) {
        Catalogo::MuestraError(1065);
        reject = true;
    }
}

// Accepts the value as it is; the listed rows answered the previous one, so they go.
void frmConGtias::adcDisp_CheckValue(bool &)
{
    limpiaLista();
}

void frmConGtias::adcDisp_ListRequest(EntrelListRequest &request)
{
    BPrgn::CargaListaPTR(*adcDisp, QStringLiteral("TABON"), request, 800, 2000);
}

void frmConGtias::adcCUIT_CheckValue(bool &reject)
{
    const Reloj reloj;
    // Starts as rejected so that both early returns, for a blank CUIT and for a failed look-up,
    // refuse the value.
    reject = true;
    limpiaLista();
    const QString cuit = adcCUIT->text();
    if (cuit.isEmpty()) {
        lblNomImp->clear();
        return;
    }
    ZelSrv::DatosIPR datos;
    QString error;
    if (!ZelSrv::ConsultaIPR(cuit, datos, 1, error)) {
        adcCUIT->SetFocus();
        return;
    }
    // Indexes count from zero, so these are the sixth and tenth fields of the register.
    lblNomImp->setText(datos.campo[5]);
    gpCiprgoper = datos.campo[9];
    reject = false;
}

// Keeps the importer's name from staying on screen beside a blank CUIT.
void frmConGtias::adcCUIT_Validate(bool &cancel)
{
    if (!cancel && adcCUIT->text().isEmpty())
        lblNomImp->clear();
}

void frmConGtias::cmdCons_Click()
{
    const Reloj reloj;
    try {
        // Equal dates pass, giving a query of a single day.
        if (FechaCampo::de(adcHta) < FechaCampo::de(adcDde)) {
            Catalogo::MuestraError(8001);
            adcDde->SetFocus();
            return;
        }
        limpiaLista();
        // adcCUIT_CheckValue rejects a blank CUIT, though the query allows one, so it is marked as
        // accepted before ValidaControles runs.
        if (adcCUIT->text().isEmpty())
            adcCUIT->setIsTextOk(true);
        if (!UtilFnc::ValidaControles(this))
            return;
        // The request is a single row whose cells are known by position. A blank importer leaves
        // cell 2 unset, and the later cells keep their places.
        auto msg = std::make_unique<MensajeSrv>();
        msg->PoneCelda(0, 0, adcDde->text());
        msg->PoneCelda(0, 1, adcHta->text());
        if (!adcCUIT->text().isEmpty())
            msg->PoneCelda(0, 2, adcCUIT->text());
        msg->PoneCelda(0, 3, Inicio::gCuit);
        msg->PoneCelda(0, 4, adcDisp->text());
        msg->PoneCelda(0, 5, Constantes::gAduana);
        if (!gpCiprgoper.isEmpty())
            msg->PoneCelda(0, 6, gpCiprgoper);
        QString error;
        // The same msg object carries the reply afterwards, so its rows are no longer those of the
        // request.
        if (!ZelSrv::EjecutaServicio(QStringLiteral("sd_consgar"), msg, 2100, 401, error))
            return;
        // Answered, the next key starts another query: it goes to the first field, its value
        // selected, whether the query was started from a field or from its button.
        if (msg->Filas() < 2) {
            // Row 0 of the reply is not a guarantee, so fewer than two rows means that nothing was
            // found.
            Catalogo::MuestraError(9099);
            UtilFnc::FocoAlPrimerCampo(this);
            return;
        }
        lstDec->setEnabled(true);
        CargaGarantias(*msg);
        m_orden->ordena(1);
        // Comes after CargaGarantias, which blanks this label through limpiaLista. It counts the
        // rows that passed the filters: five reply rows with one filtered out give 3.
        lblNumero->setText(QString::number(lstDec->topLevelItemCount()));
        UtilFnc::FocoAlPrimerCampo(this);
    } catch (const std::exception &e) {
        muestraErrorGarantias(this, e);
    }
}

// Filters the reply once and feeds the list and the work file from the same rows, so each listed
// guarantee can be found by its number.
void frmConGtias::CargaGarantias(const MensajeSrv &pMsg)
{
    CDataBase &db = Inicio::baseDeDatos();
    limpiaLista();
    QList<ConsGar::Garantia> listadas;
    for (int i = 1; i < pMsg.Filas(); ++i) {
        ConsGar::Garantia fila;
        for (int c = 0; c < ConsGar::CeldasGarantia; ++c)
            fila[c] = pMsg.Celda(i, c);
        if (!ConsGar::PasaFiltros(fila, gpCGARETA, gpCGarTip))
            continue;
        // The tree owns the new item. The columns show cells 0, 13, 7 and 14, the last formatted
        // by NatLNat.
        new QTreeWidgetItem(lstDec, {fila[0], fila[13], fila[7],
                                     db.NatLNat(QStringLiteral("DEVPAG"), fila[14])});
        listadas.append(fila);
    }
    if (listadas.isEmpty())
        Catalogo::MuestraError(9099);
    // Saved in reply order. Sorting the list later does not matter, because LeeGarantia searches
    // by number and not by row position.
    ConsGar::GuardaCGar(listadas);
}

void frmConGtias::lstDec_ColumnClick(int column)
{
    m_orden->clic(column, 2);
}

void frmConGtias::lstDec_DblClick()
{
    const QTreeWidgetItem *fila = lstDec->currentItem();
    // A tree can have a current item that is not selected, so both conditions are tested.
    if (!fila || !fila->isSelected())
        return;
    frmDetGar detalle(this);
    detalle.InitForm();
}

// A failed deletion is reported but does not keep the window open.
void frmConGtias::cmdExit_Click()
{
    try {
        ConsGar::BorraCGar();
    } catch (const std::exception &e) {
        muestraErrorGarantias(this, e);
    }
    hide();
    done(QDialog::Rejected);
}

// Escape and the title bar's close reach a QDialog through reject, so they too delete the work
// file. cmdExit_Click ends in done, not reject, which would call back here without end.
void frmConGtias::reject()
{
    cmdExit_Click();
}
