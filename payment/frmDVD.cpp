// The documents dialog of the manual liquidation.
#include "frmDVD.h"
#include "ui_frmDVD.h"

#include "AnchoSegunFuente.h"
#include "BMainFields.h"
#include "CDataBase.h"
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

#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

namespace {

// Edits the documents of a manual liquidation as a list of code and reference pairs. InitForm
// records whether this is post-shipment work, sets the controls to match and runs the modal loop.
// Insertion moves the fields into a new row and a double click moves a row back. Acceptance checks
// the list against m_liq.Documentos before closing, except in post-shipment work.
constexpr Qt::WindowFlags frmDVDFlags =
    Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint;

} // namespace

frmDVD::frmDVD(FrmLMan &pLiquidacion)
    : QDialog(&pLiquidacion, frmDVDFlags), ui(new Ui::frmDVD), m_liq(pLiquidacion)
{
    ui->setupUi(this);
    setWindowFlags(frmDVDFlags);
    UtilFnc::TamanoFijo(this);
    setModal(true);
    AdcCodigo = ui->AdcCodigo;
    adcRefer = ui->adcRefer;
    lstDVD = ui->lstDVD;
    cmdInsert = ui->cmdInsert;
    cmdBaja = ui->cmdBaja;
    cmdOk = ui->cmdOk;
    cmdCancel = ui->cmdCancel;
    Entrel::setCausesValidation(cmdCancel, false);

    AdcCodigo->setButtonVisible(true);
    // The field gets its rows from AdcCodigo_ListRequest, which adds them one by one instead of
    // giving a query.
    AdcCodigo->setTypeOfList(Entrel::ListOwnRows);
    AdcCodigo->setMaxLength(20);
    AdcCodigo->setUpperCase(true);
    adcRefer->setMaxLength(39);
    adcRefer->setUpperCase(true);

    connect(cmdInsert, &QPushButton::clicked, this, &frmDVD::cmdInsert_Click);
    connect(cmdBaja, &QPushButton::clicked, this, &frmDVD::cmdBaja_Click);
    connect(cmdOk, &QPushButton::clicked, this, &frmDVD::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmDVD::cmdCancel_Click);
    connect(lstDVD, &QTreeWidget::itemDoubleClicked, this, &frmDVD::lstDVD_DblClick);
    connect(AdcCodigo, &Entrel::CheckValue, this, &frmDVD::AdcCodigo_CheckValue);
    connect(AdcCodigo, &Entrel::ListRequest, this, &frmDVD::AdcCodigo_ListRequest);
    // Comes after the pointers are assigned, as it uses them, and needs m_liq.gLlamado already
    // set.
    Form_Load();
}

frmDVD::~frmDVD() = default;

void frmDVD::InitCarteles()
{
    setWindowTitle(QStringLiteral("Documentos"));
    cmdCancel->setText(StringTable::text(13));
    cmdOk->setText(StringTable::text(12));
    ui->lblCodigo->setText(StringTable::text(611));
    ui->lblRefer->setText(QStringLiteral("Referencia"));
    // Column 0 is the document code itself and column 1 the reference; insertion, take-back and
    // the duplicate check rely on that order.
    LManCampos::Columnas(*lstDVD, {StringTable::text(611), QStringLiteral("Referencia")},
                         {3870, 3945}, {});
    // The form's widths, widened to the captions and the values in the desktop's font, and
    // every column whole: the window opens as wide as they need.
    AnchoSegunFuente::columnas(lstDVD);
    AnchoSegunFuente::listaEntera(lstDVD);
}

void frmDVD::Form_Load()
{
    InitCarteles();
    AdcCodigo->setNColumns(2);
    // Sets the starting states from gLlamado; InitForm later sets the buttons and field states
    // from its own pPost argument.
    const bool post = m_liq.gLlamado == u"POST";
    for (Entrel *campo : {AdcCodigo, adcRefer})
        campo->setTypeUse(post ? Entrel::UseShown : Entrel::UseOptional);
    cmdBaja->setEnabled(!post);
    cmdInsert->setEnabled(!post);
}

// Prepares and shows the dialog, returning when it closes. The liquidation kind makes no
// difference here, only pPost does.
void frmDVD::InitForm(QWidget *pPadre, const QString &pTipoLiq, bool pPost)
{
    Q_UNUSED(pTipoLiq);
    // Must be set before exec, because the double click and the acceptance consult it while the
    // dialog is open.
    m_post = pPost;
    cmdInsert->setEnabled(!pPost);
    cmdBaja->setEnabled(!pPost);
    for (Entrel *campo : {AdcCodigo, adcRefer})
        BMain::MuestraEstadoCampo(campo, pPost ? QStringLiteral("V") : QStringLiteral("F"));
    // The flags are passed again because setParent without them would embed the dialog in its new
    // parent as a plain child.
    if (pPadre && parentWidget() != pPadre)
        setParent(pPadre, frmDVDFlags);
    UtilFnc::CentraForm(this);
    exec();
}

// Rejects unless the code is empty, or is found and not excluded. Emptiness is left to
// cmdInsert_Click, so the user can leave the field blank.
void frmDVD::AdcCodigo_CheckValue(bool &reject)
{
    reject = true;
    const QString codigo = AdcCodigo->text();
    if (codigo.isEmpty()) {
        reject = false;
        return;
    }
    Recordset rs;
    if (!LMan::LeeDoc(codigo, rs)) {
        Catalogo::MuestraError(2304);
        return;
    }
    const Value interno = rs.value(QStringLiteral("CDOCINT"));
    // The exclusion test goes by the internal code, not the typed one; a document whose CDOCINT is
    // null skips the test and is accepted.
    if (!interno.isNull() && LMan::EsDocExcluido(UtilFnc::LeeCampoTexto(interno))) {
        Catalogo::MuestraError(2305);
        return;
    }
    reject = false;
}

void frmDVD::AdcCodigo_ListRequest(EntrelListRequest &request)
{
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    request.sql.clear();
    // Each row is added below as description, then code, so the code is taken from column 1 and
    // the description from column 0.
    request.codeColumn = 1;
    request.descColumn = 0;
    request.columns = {EntrelColumn{StringTable::text(107), 4000, 0, QString()},
                       EntrelColumn{StringTable::text(148), 2000, 0, QString()}};
    try {
        Recordset rs;
        LManDb::LeeDocumentosVigentes(rs);
        for (; !rs.eof(); rs.moveNext()) {
            const QString interno = UtilFnc::LeeCampoTexto(rs.value(QStringLiteral("CDOCINT")));
            // Excluded documents are left out of the list as well, while a typed one is refused
            // with 2305.
            if (!LMan::EsDocExcluido(interno))
                AdcCodigo->AddItem(UtilFnc::LeeCampoTexto(rs.value(QStringLiteral("LDOCDESC"))),
                                   UtilFnc::LeeCampoTexto(rs.value(QStringLiteral("CDOC"))));
        }
    } catch (...) {
        // Override cursors stack in Qt, so each one set must be restored; without this an
        // exception would leave the wait cursor on.
        QGuiApplication::restoreOverrideCursor();
        throw;
    }
    QGuiApplication::restoreOverrideCursor();
}

void frmDVD::cmdInsert_Click()
{
    FItemErrores::conErrores(this, [&] {
        // Both fields are checked before their texts are read; a failed check leaves the entry as
        // it is.
        if (!UtilFnc::ValidaControlesLista({AdcCodigo, adcRefer}))
            return;
        const QString codigo = AdcCodigo->text();
        const QString referencia = adcRefer->text();
        // A code is required. The reference may be blank only for codes that EsDocMomento2
        // accepts.
        if (codigo.isEmpty() || (referencia.isEmpty() && !LMan::EsDocMomento2(codigo))) {
            Catalogo::MuestraError(2202);
            return;
        }
        for (int i = 0; i < lstDVD->topLevelItemCount(); ++i) {
            // Only the code counts: the same document with a different reference is still refused
            // as a duplicate.
            if (lstDVD->topLevelItem(i)->text(0) == codigo) {
                Catalogo::MuestraError(2001);
                return;
            }
        }
        lstDVD->addTopLevelItem(new QTreeWidgetItem(QStringList{codigo, referencia}));
        AdcCodigo->setValue(Value());
        adcRefer->setValue(Value());
        // The emptied fields lose their accepted mark, so the next entry has to earn its own.
        AdcCodigo->setIsTextOk(false);
        adcRefer->setIsTextOk(false);
        cmdBaja->setEnabled(lstDVD->topLevelItemCount() > 0);
    });
}

// Takes a row back into the fields for editing. It does nothing in post-shipment work, or while a
// code is already being entered, which would be overwritten.
void frmDVD::lstDVD_DblClick()
{
    QTreeWidgetItem *fila = LManCampos::FilaSeleccionada(*lstDVD);
    if (!fila || !AdcCodigo->text().isEmpty() || m_post)
        return;
    AdcCodigo->setValue(fila->text(0));
    adcRefer->setValue(fila->text(1));
    AdcCodigo->setIsTextOk(false);
    adcRefer->setIsTextOk(false);
    // Copied first, deleted after: the item's texts are gone once it is destroyed. Leaving the
    // list also lets the same code be inserted again.
    delete lstDVD->takeTopLevelItem(lstDVD->indexOfTopLevelItem(fila));
    AdcCodigo->SetFocus();
}

void frmDVD::cmdBaja_Click()
{
    try {
        if (QTreeWidgetItem *fila = LManCampos::FilaSeleccionada(*lstDVD))
            delete lstDVD->takeTopLevelItem(lstDVD->indexOfTopLevelItem(fila));
        // Turns the button off once the last row is gone; with no row selected nothing is removed
        // and only this state is refreshed.
        cmdBaja->setEnabled(lstDVD->topLevelItemCount() > 0);
    } catch (const std::exception &e) {
        FItemErrores::muestra(this, e, true);
    }
}

void frmDVD::cmdOK_Click()
{
    FItemErrores::conErrores(this, [&] {
        // Post-shipment work closes without the check, since the condition stops at m_post.
        // Otherwise a false result keeps the dialog open with its rows intact.
        if (m_post || LMan::ValidaDocsExigidos(*m_liq.Documentos, *lstDVD))
            done(QDialog::Accepted);
    });
}

void frmDVD::cmdCancel_Click()
{
    // Leaves the list and the fields as they stand; the dialog's result code is what tells a
    // cancel from an acceptance.
    done(QDialog::Rejected);
}
