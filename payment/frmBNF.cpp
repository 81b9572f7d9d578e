// The benefits dialog of the manual liquidation.
#include "frmBNF.h"
#include "BPrgnListas.h"
#include "ui_frmBNF.h"

#include "AnchoSegunFuente.h"
#include "BMainFields.h"
#include "CDataBase.h"
#include "CatalogoIdentificadores.h"
#include "CatalogoMensajes.h"
#include "Entrel.h"
#include "FrmLMan.h"
#include "Globals.h"
#include "LMan.h"
#include "LManCampos.h"
#include "LManDb.h"
#include "FItemErrores.h"
#include "Recordset.h"
#include "StringTable.h"
#include "UtilFnc.h"
#include "UtilFncValidation.h"
#include "UtilFncWindows.h"
#include "ZelError.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

namespace {

// Edits the benefits of a manual liquidation as rows of concept, percentage, base and amount,
// which reach the liquidation only on acceptance. The constructor wires the controls once;
// InitForm then sets their states for the liquidation kind and runs the modal loop. Insertion
// checks the entry fields and appends a row, a double click moves a row back into the fields, and
// CmdOk_Click rebuilds m_liq.Beneficios from the list. Rows are read by column position, so the
// column order set in InitCarteles, the insertion and the acceptance must agree.
constexpr Qt::WindowFlags frmBNFFlags =
    Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint;

} // namespace

frmBNF::frmBNF(FrmLMan &pLiquidacion)
    : QDialog(&pLiquidacion, frmBNFFlags), ui(new Ui::frmBNF), m_liq(pLiquidacion)
{
    ui->setupUi(this);
    setWindowFlags(frmBNFFlags);
    UtilFnc::TamanoFijo(this);
    setModal(true);
    lblDesc = ui->lblDesc;
    AdcConcepto = ui->AdcConcepto;
    adcCoefic = ui->adcCoefic;
    adcBase = ui->adcBase;
    lstBNF = ui->lstBNF;
    cmdInsert = ui->cmdInsert;
    cmdBaja = ui->cmdBaja;
    cmdOk = ui->cmdOk;
    cmdCancel = ui->cmdCancel;
    // Cancel is exempt from field validation, so a rejected value in a field does not stand in the
    // way of leaving.
    Entrel::setCausesValidation(cmdCancel, false);

    connect(cmdInsert, &QPushButton::clicked, this, &frmBNF::cmdInsert_Click);
    connect(cmdBaja, &QPushButton::clicked, this, &frmBNF::cmdBaja_Click);
    connect(cmdOk, &QPushButton::clicked, this, &frmBNF::CmdOk_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmBNF::cmdCancel_Click);
    connect(lstBNF, &QTreeWidget::itemDoubleClicked, this, &frmBNF::lstBNF_DblClick);
    connect(AdcConcepto, &Entrel::CheckValue, this, &frmBNF::AdcConcepto_CheckValue);
    // The list offered draws on DEOCON, the same table AdcConcepto_CheckValue looks the typed code
    // up in.
    connect(AdcConcepto, &Entrel::ListRequest, this, [this](EntrelListRequest &request) {
        BPrgn::CargaListaPTR(*AdcConcepto, QStringLiteral("DEOCON"), request, 800, 2000);
    });
    connect(adcCoefic, &Entrel::KeyPressed, this, &frmBNF::adcCoefic_KeyPressed);
    connect(adcCoefic, &Entrel::CheckValue, this, &frmBNF::adcCoefic_CheckValue);
    connect(adcBase, &Entrel::CheckValue, this, &frmBNF::adcBase_CheckValue);
    // Runs last because it uses the control pointers assigned above. It also reads m_liq.gLlamado,
    // which must therefore be set before the dialog is created.
    Form_Load();
}

frmBNF::~frmBNF() = default;

void frmBNF::InitCarteles()
{
    setWindowTitle(StringTable::text(583));
    cmdCancel->setText(StringTable::text(13));
    cmdOk->setText(StringTable::text(12));
    ui->lblConcepto->setText(StringTable::text(769));
    ui->lblCoefic->setText(StringTable::text(770));
    ui->lblBase->setText(StringTable::text(771));
    // The fifth column has width 0: it carries the concept code, while the first shows its
    // description. The duplicate check, the take-back and the acceptance all read the code from
    // there.
    LManCampos::Columnas(*lstBNF,
                         {StringTable::text(769), StringTable::text(770), StringTable::text(771),
                          StringTable::text(571), QStringLiteral("Cod Taza")},
                         {2500, 1000, 1600, 1600, 0}, {1, 2, 3});
    // The form's widths, widened to the captions and the values in the desktop's font, and
    // every column whole: the window opens as wide as they need.
    AnchoSegunFuente::columnas(lstBNF);
    AnchoSegunFuente::listaEntera(lstBNF);
}

void frmBNF::Form_Load()
{
    InitCarteles();
    AdcConcepto->setButtonVisible(true);
    AdcConcepto->setTypeOfList(Entrel::ListCodes);
    AdcConcepto->setUpperCase(true);
    AdcConcepto->setNColumns(2);
    adcCoefic->setAlignment(1);
    adcCoefic->setUpperCase(true);
    adcCoefic->setTypeMask(0);
    // Five characters are enough for 12.50 or 99.99, and for the lone "*" that means the whole
    // base.
    adcCoefic->setMaxLength(5);
    adcBase->setAlignment(1);
    adcBase->setTypeMask(7);
    adcBase->setNIntegers(12);
    adcBase->setNDecimals(2);
    const bool post = m_liq.gLlamado == u"POST";
    for (Entrel *campo : {AdcConcepto, adcCoefic, adcBase})
        campo->setTypeUse(post ? Entrel::UseShown : Entrel::UseOptional);
    // These button states hold only until InitForm sets them again for the work at hand.
    cmdBaja->setEnabled(!post && lstBNF->topLevelItemCount() > 0);
    cmdInsert->setEnabled(!post);
}

void frmBNF::InitForm(QWidget *pPadre, const QString &pTipoLiq, bool pPost)
{
    // Kept before the dialog opens because insertion and double click both branch on it.
    m_tipoLiq = pTipoLiq;
    // Post-shipment work on a LIQM item changes only the base: a double click brings the row to
    // the fields, the base is edited and the row is inserted again. Hence the list and the insert
    // button stay enabled while concept and percentage get the "V" state.
    if (pPost && pTipoLiq == u"LIQM") {
        lstBNF->setEnabled(true);
        cmdInsert->setEnabled(true);
        cmdBaja->setEnabled(false);
        BMain::MuestraEstadoCampo(AdcConcepto, QStringLiteral("V"));
        BMain::MuestraEstadoCampo(adcCoefic, QStringLiteral("V"));
        BMain::MuestraEstadoCampo(adcBase, QStringLiteral("F"));
    } else if (pPost) {
        lstBNF->setEnabled(false);
        cmdInsert->setEnabled(false);
        cmdBaja->setEnabled(false);
        for (Entrel *campo : {AdcConcepto, adcCoefic, adcBase})
            BMain::MuestraEstadoCampo(campo, QStringLiteral("V"));
    } else {
        cmdInsert->setEnabled(true);
        cmdBaja->setEnabled(true);
        for (Entrel *campo : {AdcConcepto, adcCoefic, adcBase})
            BMain::MuestraEstadoCampo(campo, QStringLiteral("F"));
    }
    // setParent without flags would turn the dialog into a plain child widget inside the new
    // parent; passing them again keeps it a window.
    if (pPadre && parentWidget() != pPadre)
        setParent(pPadre, frmBNFFlags);
    UtilFnc::CentraForm(this);
    exec();
}

// Starts from rejection, so only an empty code or one that passes every test is accepted. The
// tests run in order: known in DEOCON, has a tax record, and that record's CTAXTIPCTO matches the
// program's import/export indicator.
void frmBNF::AdcConcepto_CheckValue(bool &reject)
{
    reject = true;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    lblDesc->clear();
    const QString codigo = AdcConcepto->text();
    CDataBase &db = Inicio::baseDeDatos();
    Recordset rs;
    // An empty concept may be left freely; cmdInsert_Click is what refuses it, with 2202.
    if (codigo.isEmpty()) {
        reject = false;
    } else if (db.NatPtr(QStringLiteral("DEOCON"), codigo) == -1) {
        Catalogo::MuestraError(2303);
    } else if (!LMan::LeeTax(codigo, rs)) {
        Catalogo::MuestraError(2300);
    } else if (UtilFnc::LeeCampoTexto(rs.value(QStringLiteral("CTAXTIPCTO"))) !=
               Constantes::gImpExp) {
        Catalogo::MuestraError(2309);
    } else {
        lblDesc->setText(db.NatLNat(QStringLiteral("DEOCON"), codigo));
        reject = false;
    }
    QGuiApplication::restoreOverrideCursor();
}

void frmBNF::adcCoefic_KeyPressed(qint16 &keyCode)
{
    LManCampos::FiltraPorcentaje(keyCode);
}

void frmBNF::adcCoefic_CheckValue(bool &reject)
{
    reject = !LManCampos::ValidaPorcentaje(*adcCoefic);
}

void frmBNF::adcBase_CheckValue(bool &reject)
{
    adcBase->setIsTextOk(true);
    reject = false;
    // Empty passes, since only LIQM needs a base and insertion checks that. A written base must be
    // above zero: "0.00" has sign 0 and is refused just as a negative one is.
    if (!adcBase->text().isEmpty() && Catalogo::ConvierteDecimal(adcBase->text()).sign() <= 0) {
        Catalogo::MuestraError(520);
        adcBase->setIsTextOk(false);
        reject = true;
    }
}

// Appends the entry fields as a row after checking them, their presence and that the concept is
// not yet listed. Nothing is added or cleared when a check fails, so the user can correct the
// entry.
void frmBNF::cmdInsert_Click()
{
    if (!UtilFnc::ValidaControles(this))
        return;
    const QString concepto = AdcConcepto->text();
    const QString coeficiente = adcCoefic->text();
    const QString base = adcBase->text();
    if (concepto.isEmpty() || coeficiente.isEmpty() || (m_tipoLiq == u"LIQM" && base.isEmpty())) {
        Catalogo::MuestraError(2202);
        return;
    }
    // Compares codes in the hidden column, not the descriptions shown, so a concept can be listed
    // once.
    for (int i = 0; i < lstBNF->topLevelItemCount(); ++i) {
        if (lstBNF->topLevelItem(i)->text(4) == concepto) {
            Catalogo::MuestraError(2001);
            return;
        }
    }
    QStringList fila{Inicio::baseDeDatos().NatLNat(QStringLiteral("DEOCON"), concepto), coeficiente};
    if (m_tipoLiq == u"LIQM" && coeficiente != u"*") {
        // A base of 1000.00 at 12.5 gives 1000 * 12.5 / 100 = 125.00, rounded to two decimals.
        const Decimal monto = (Catalogo::ConvierteDecimal(base) *
                               Catalogo::ConvierteDecimal(coeficiente) / Decimal(100))
                                  .rounded(2);
        fila << base << monto.format(2);
    } else if (m_tipoLiq == u"LIQM") {
        // With "*" the amount is the base itself: 1000.00 gives 1000.00, with no conversion of the
        // text.
        fila << base << base;
    } else {
        // Other kinds carry no base or amount, but the two empty cells are still needed to keep
        // the concept code in column 4.
        fila << QString() << QString();
    }
    fila << concepto;
    auto *item = new QTreeWidgetItem(fila);
    for (int c = 1; c <= 3; ++c)
        item->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    lstBNF->addTopLevelItem(item);
    limpiaCampos();
    cmdBaja->setEnabled(lstBNF->topLevelItemCount() > 0);
}

// Moves a row back for editing, in LIQM only. The concept field must be empty, otherwise an entry
// still being written would be overwritten.
void frmBNF::lstBNF_DblClick()
{
    QTreeWidgetItem *fila = LManCampos::FilaSeleccionada(*lstBNF);
    if (!fila || !AdcConcepto->text().isEmpty() || m_tipoLiq != u"LIQM")
        return;
    AdcConcepto->setValue(fila->text(4));
    lblDesc->setText(fila->text(0));
    adcCoefic->setValue(fila->text(1));
    adcBase->setValue(fila->text(2));
    // The row leaves the list, or the duplicate check would refuse it on reinsertion. The fields
    // are filled first because deletion ends the item's life; takeTopLevelItem hands ownership to
    // the caller.
    delete lstBNF->takeTopLevelItem(lstBNF->indexOfTopLevelItem(fila));
}

void frmBNF::cmdBaja_Click()
{
    if (QTreeWidgetItem *fila = LManCampos::FilaSeleccionada(*lstBNF))
        delete lstBNF->takeTopLevelItem(lstBNF->indexOfTopLevelItem(fila));
    cmdBaja->setEnabled(lstBNF->topLevelItemCount() > 0);
}

// Empties the liquidation's benefits and adds one per row. Text still in the entry fields is not
// stored, as only the list is read.
void frmBNF::CmdOk_Click()
{
    FItemErrores::conErrores(this, [&] {
        trapped(QStringLiteral("frmBNF.CmdOk_Click"), [&] {
            QuelobConceptos &beneficios = *m_liq.Beneficios;
            beneficios.Limpia();
            for (int i = 0; i < lstBNF->topLevelItemCount(); ++i) {
                const QTreeWidgetItem *f = lstBNF->topLevelItem(i);
                // The amount (column 3) goes before the base (column 2), the reverse of the order
                // on screen. "*" is stored as 100, which agrees with its amount being equal to the
                // base.
                beneficios.Agrega(f->text(4), Catalogo::ConvierteDecimal(f->text(3)),
                                  Catalogo::ConvierteDecimal(f->text(2)), QString(),
                                  f->text(1) == u"*" ? Decimal(100)
                                                      : Catalogo::ConvierteDecimal(f->text(1)),
                                  QString(), Decimal());
            }
        });
        // Reached only when the storing step returns normally; an exception leaving it skips the
        // close.
        done(QDialog::Accepted);
    });
}

// Also runs for Escape, through reject(). Clearing the fields matters for the next opening, since
// a concept left there would keep lstBNF_DblClick from taking a row back.
void frmBNF::cmdCancel_Click()
{
    limpiaCampos();
    if (m_liq.gLlamado != u"POST")
        FItemErrores::conErrores(this, [&] { LMan::LlenarLstBNF(*lstBNF, *m_liq.Beneficios); });
    done(QDialog::Rejected);
}

void frmBNF::limpiaCampos()
{
    for (Entrel *campo : {AdcConcepto, adcCoefic, adcBase}) {
        // The accepted mark is dropped along with the text, so the next entry does not inherit the
        // validation of the previous one.
        campo->setValue(Value());
        campo->setIsTextOk(false);
    }
    lblDesc->clear();
}
