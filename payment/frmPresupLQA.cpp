// The header documents dialog of the general budget: opening, snapshots, editing and accepting.
#include "frmPresupLQA.h"
#include "ui_frmPresupLQA.h"

#include "AnchoSegunFuente.h"
#include "BPrgnListas.h"
#include "CDataBase.h"
#include "CatalogoMensajes.h"
#include "Dialogs.h"
#include "Entrel.h"
#include "ErrorTexto.h"
#include "FilaConEnter.h"
#include "Globals.h"
#include "ItemDb.h"
#include "UtilFncValidation.h"
#include "UtilFncWindows.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

#include <algorithm>
#include <tuple>

namespace {

// Registered by the constructor and cleared by the destructor. Cargado returns it as it is,
// possibly null, while Carga creates the dialog when there is none.
frmPresupLQA *cargado = nullptr;

// Kept as one constant because the flags are applied three times: at construction, after setupUi,
// and in InitForm, where setParent replaces the window flags.
constexpr Qt::WindowFlags Marco =
    Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint;

// The button handlers catch everything derived from std::exception and report it here, since an
// exception must not travel from a slot through Qt's event loop.
void muestraFallo(const std::exception &e, QWidget *padre)
{
    Dialogs::message(QStringLiteral("Error: %1 (%2)")
                         .arg(ErrorTexto::numero(e))
                         .arg(ErrorTexto::descripcion(e)),
                     QString::fromUtf16(ApplicationTitle) + QStringLiteral(" - Error"),
                     Dialogs::Icon::Critical, Dialogs::Buttons::Ok, padre);
}

// How wide the edit row's label must be for the longest text that a row of the list can put in
// it.
int anchoParaLaLista(const QLabel *rotulo, const QTreeWidget *lista, int columna)
{
    // Takes the widest text of the column in the label's own font, then adds the label's margins
    // and one average character of slack. An empty list gives just the margins and the slack.
    const QFontMetrics fm(rotulo->font());
    int ancho = 0;
    for (int i = 0; i < lista->topLevelItemCount(); ++i)
        ancho = std::max(ancho, fm.horizontalAdvance(lista->topLevelItem(i)->text(columna)));
    const QMargins margenes = rotulo->contentsMargins();
    return ancho + margenes.left() + margenes.right() + 2 * rotulo->margin() +
           fm.averageCharWidth();
}

} // namespace

frmPresupLQA &frmPresupLQA::Carga()
{
    if (!cargado)
        new frmPresupLQA;
    return *cargado;
}

frmPresupLQA *frmPresupLQA::Cargado()
{
    return cargado;
}

void frmPresupLQA::Descarga()
{
    delete cargado;
}

frmPresupLQA::frmPresupLQA() : QDialog(nullptr, Marco), ui(std::make_unique<Ui::frmPresupLQA>())
{
    cargado = this;
    ui->setupUi(this);
    setWindowFlags(Marco);
    setModal(true);
    // These members are shortcuts to widgets that the dialog owns. They are set before Form_Load,
    // which already uses them.
    lstLQA = ui->lstLQA;
    lstDVD = ui->lstDVD;
    lblDvdDoc = ui->lblDvdDoc;
    lblDvdDesc = ui->lblDvdDesc;
    adcPresen = ui->adcPresen;
    adcRef = ui->adcRef;
    cmdInsert = ui->cmdInsert;
    cmdOk = ui->cmdOk;
    cmdCancel = ui->cmdCancel;
    // The dialog starts with an empty list of documents, so until the budget fills it no code is
    // found: respuestaTarifa gives "" and obligatorio gives false.
    gDoc = QuelobLista::nueva();
    Form_Load();
}

frmPresupLQA::~frmPresupLQA()
{
    if (cargado == this)
        cargado = nullptr;
}

void frmPresupLQA::Form_Load()
{
    Entrel::setCausesValidation(cmdCancel, false);
    adcPresen->setUpperCase(true);
    adcPresen->setButtonVisible(true);
    adcPresen->setTypeOfList(Entrel::ListCodes);
    adcPresen->setMaxLength(1);
    adcRef->setUpperCase(true);
    adcRef->setMaxLength(39);
    connect(cmdInsert, &QPushButton::clicked, this, &frmPresupLQA::cmdInsert_Click);
    connect(cmdOk, &QPushButton::clicked, this, &frmPresupLQA::cmdOk_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmPresupLQA::cmdCancel_Click);
    connect(lstDVD, &QTreeWidget::itemDoubleClicked, this, &frmPresupLQA::lstDVD_DblClick);
    new FilaConEnter(lstDVD, [this] { lstDVD_DblClick(); });
    connect(adcPresen, &Entrel::CheckValue, this, &frmPresupLQA::adcPresen_CheckValue);
    connect(adcPresen, &Entrel::ListRequest, this, &frmPresupLQA::adcPresen_ListRequest);
    // The concepts' and documents' descriptions come from the reference tables: no column cuts
    // them.
    AnchoSegunFuente::columnasQueCaben(lstLQA);
    AnchoSegunFuente::columnasQueCaben(lstDVD);
    // Every column in sight, none behind a sideways scroll bar, and a reference of its longest
    // length whole in its field; the window keeps the size it opens with, whatever document is
    // taken up for editing.
    AnchoSegunFuente::listaEntera(lstLQA);
    AnchoSegunFuente::listaEntera(lstDVD);
    AnchoSegunFuente::campo(adcRef, QString(adcRef->maxLength(), u'X'));
    // The document taken up does not size its labels: the rows waiting in the list size their
    // columns before the window shows (InitForm), and the edit row keeps its place.
    for (QLabel *rotulo : {lblDvdDoc, lblDvdDesc}) {
        QSizePolicy politica = rotulo->sizePolicy();
        politica.setHorizontalPolicy(QSizePolicy::Ignored);
        rotulo->setSizePolicy(politica);
    }
    UtilFnc::TamanoDefinitivo(this);
}

void frmPresupLQA::InitForm(bool &pOkLQA, QWidget *pPadre)
{
    // The caller's flag is held by address only while exec runs, so it must outlive this call.
    // cmdOk_Click sets it to true; on every other way out it keeps the false given here.
    mOkLQA = &pOkLQA;
    pOkLQA = false;
    {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        adcPresen->setText(QString());
        adcRef->setText(QString());
        adcPresen->setProp60(true);
        lblDvdDoc->clear();
        lblDvdDesc->clear();
        adcPresen->setTypeUse(3);
        adcRef->setTypeUse(3);
        adcPresen->setNColumns(2);
        // With no document taken up, Insert is off and OK is on. lstDVD_DblClick swaps the two and
        // cmdInsert_Click swaps them back, so the dialog cannot be accepted while a document is
        // out of the list.
        cmdInsert->setEnabled(false);
        cmdOk->setEnabled(true);
        // GuardaLstTemp defines the fields itself, so it needs record sets that have none yet.
        // Reusing the old ones would add the same CAMPO names again.
        gRsLQA = Recordset();
        gRsDVD = Recordset();
        gCDocMon.clear();
        GuardaLstTemp(*lstLQA, gRsLQA);
        GuardaLstTemp(*lstDVD, gRsDVD);
        // The edit row's columns hold the longest document of the list, so that taking one up
        // shows it whole and moves nothing beside it.
        QGridLayout *grilla = ui->principal;
        // Each entry is a label, its grid column and the list column it shows, matching what
        // lstDVD_DblClick copies. The width only grows: a column already at 120 stays there when
        // the present list needs 90.
        for (const auto &[rotulo, columna, columnaLista] :
             {std::tuple{lblDvdDoc, 0, 4}, std::tuple{lblDvdDesc, 1, 0}})
            grilla->setColumnMinimumWidth(
                columna, std::max(grilla->columnMinimumWidth(columna),
                                  anchoParaLaLista(rotulo, lstDVD, columnaLista)));
        QApplication::restoreOverrideCursor();
    }
    // Reparenting resets the window flags and hides the widget, so Marco is passed again and this
    // comes before exec. A null pPadre keeps whatever parent the dialog had.
    if (pPadre && parentWidget() != pPadre)
        setParent(pPadre, Marco);
    exec();
    // Dropped as soon as the dialog closes, so that a later call of the public cmdOk_Click cannot
    // write to a flag that no longer exists.
    mOkLQA = nullptr;
}

void frmPresupLQA::GuardaLstTemp(const QTreeWidget &pLst, Recordset &pRs)
{
    const int columnas = pLst.columnCount();
    // The names count from 1 but values are set by position from 0: column 0 goes to CAMPO1, and
    // column 4 to CAMPO5. All fields are defined before the record set is opened.
    for (int c = 1; c <= columnas; ++c)
        pRs.appendField(QStringLiteral("CAMPO%1").arg(c), AdType::VarChar, 300);
    pRs.open();
    for (int i = 0; i < pLst.topLevelItemCount(); ++i) {
        const QTreeWidgetItem *fila = pLst.topLevelItem(i);
        pRs.addNew();
        // Only the texts of the cells are kept. Anything else set on a row, such as a colour or
        // item data, would not come back after a cancel.
        for (int c = 0; c < columnas; ++c)
            pRs.setValue(c, Value(fila->text(c)));
        pRs.update();
    }
}

void frmPresupLQA::RecuperaLstTemp(QTreeWidget &pLst, Recordset &pRs)
{
    // No records means that the list was empty when the dialog opened, or that the snapshot has
    // already been dropped. The list is then left alone.
    if (pRs.recordCount() == 0)
        return;
    // The rows are rebuilt as new items, so no pointer to an earlier row may be used afterwards.
    pLst.clear();
    for (pRs.moveFirst(); !pRs.eof(); pRs.moveNext()) {
        QStringList fila;
        for (int c = 0; c < pRs.fieldCount(); ++c)
            fila.append(pRs.value(c).toText());
        new QTreeWidgetItem(&pLst, fila);
    }
    pRs = Recordset();
}

void frmPresupLQA::adcPresen_ListRequest(EntrelListRequest &request)
{
    BPrgn::CargaListaPTR(*adcPresen, QStringLiteral("TABON"), request, 800, 2000);
}

void frmPresupLQA::adcPresen_CheckValue(bool &reject)
{
    const QString valor = adcPresen->text();
    if (valor == Constantes::gSi) {
        adcRef->setTypeUse(0);
    } else if (valor == Constantes::gNo) {
        // A document that is not presented carries no reference: the field is emptied and marked
        // as good, so that the blank does not count as a pending error.
        adcRef->setTypeUse(3);
        adcRef->setText(QString());
        adcRef->setIsTextOk(true);
    } else {
        Catalogo::MuestraError(2150);
        reject = true;
    }
}

void frmPresupLQA::lstDVD_DblClick()
{
    QTreeWidgetItem *fila = lstDVD->currentItem();
    // A text in lblDvdDoc means that a document is already being edited. Its row is no longer in
    // the list, so taking up a second one would overwrite the only copy of its data.
    if (lstDVD->topLevelItemCount() == 0 || !fila || !lblDvdDoc->text().isEmpty())
        return;
    // The columns are 0 description, 1 the value kept in gCDocMon, 2 presence, 3 reference and 4
    // document code. cmdInsert_Click has to write them back in the same order.
    lblDvdDoc->setText(fila->text(4));
    lblDvdDesc->setText(fila->text(0));
    adcPresen->setText(fila->text(2));
    adcRef->setText(fila->text(3));
    if (fila->text(2) == Constantes::gNo)
        adcRef->setIsTextOk(true);
    gCDocMon = fila->text(1);
    // Deleting the item also takes it out of the list, so every cell must have been copied by now.
    delete fila;
    adcRef->setTypeUse(2);
    adcPresen->setTypeUse(2);
    cmdOk->setEnabled(false);
    cmdInsert->setEnabled(true);
    adcPresen->SetFocus();
}

QString frmPresupLQA::respuestaTarifa(const QString &pCodigo) const
{
    const QuelobItemRef doc = gDoc ? gDoc->Item(pCodigo) : QuelobItemRef();
    return doc ? doc->Valor() : QString();
}

bool frmPresupLQA::obligatorio(const QString &pCodigo) const
{
    // Without a list or without this code in it, the document is treated as not mandatory.
    const QuelobItemRef doc = gDoc ? gDoc->Item(pCodigo) : QuelobItemRef();
    return doc && ItemDb::DocObligatorio(*doc);
}

void frmPresupLQA::cmdInsert_Click()
{
    try {
        if (!UtilFnc::ValidaControles(this))
            return;
        CDataBase &db = Inicio::baseDeDatos(QStringLiteral("frmPresupLQA"));
        const QString presencia = adcPresen->text();
        const QString codigo = lblDvdDoc->text();
        if (presencia.isEmpty() || db.NatPtr(QStringLiteral("TABON"), presencia) < 0) {
            Catalogo::MuestraError(2202);
            adcPresen->SetFocus();
            return;
        }
        const QString respuesta = respuestaTarifa(codigo);
        // The answer must not contradict the one given to the tariff calculation: "NO" there rules
        // out gSi here, and "SI" rules out gNo. An empty answer restricts nothing.
        if ((respuesta == u"NO" && presencia == Constantes::gSi) ||
            (respuesta == u"SI" && presencia == Constantes::gNo)) {
            Catalogo::MuestraError(71);
            adcPresen->SetFocus();
            return;
        }
        if (presencia == Constantes::gSi && adcRef->text().isEmpty()) {
            Catalogo::MuestraError(2203);
            adcRef->SetFocus();
            return;
        }
        if (presencia == Constantes::gNo && obligatorio(codigo)) {
            Catalogo::MuestraError(2230);
            adcPresen->SetFocus();
            return;
        }
        for (int i = 0; i < lstDVD->topLevelItemCount(); ++i)
            if (lstDVD->topLevelItem(i)->text(4) == codigo)
                return;
        // The row returns at the end of the list, not at the place it was taken from.
        new QTreeWidgetItem(lstDVD, {lblDvdDesc->text(), gCDocMon, presencia, adcRef->text(),
                                     codigo});
        // Emptying this label is what lets lstDVD_DblClick take up another document.
        lblDvdDoc->clear();
        lblDvdDesc->clear();
        adcPresen->setText(QString());
        adcRef->setText(QString());
        adcPresen->setTypeUse(4);
        adcRef->setTypeUse(4);
        cmdInsert->setEnabled(false);
        cmdOk->setEnabled(true);
    } catch (const std::exception &e) {
        muestraFallo(e, this);
    }
}

void frmPresupLQA::cmdOk_Click()
{
    try {
        if (!UtilFnc::ValidaControles(this))
            return;
        // Every row is checked again, because rows that were never taken up for editing have not
        // passed through cmdInsert_Click. The first failing row stops the acceptance and the
        // dialog stays open.
        for (int i = 0; i < lstDVD->topLevelItemCount(); ++i) {
            const QTreeWidgetItem *fila = lstDVD->topLevelItem(i);
            const QString presencia = fila->text(2);
            if (presencia != Constantes::gSi && presencia != Constantes::gNo) {
                Catalogo::MuestraError(2200);
                return;
            }
            if (presencia != Constantes::gSi && obligatorio(fila->text(4))) {
                Catalogo::MuestraError(2230);
                return;
            }
        }
        // Dropping the snapshots makes the edited lists final, as there is nothing left to restore
        // from.
        gRsLQA = Recordset();
        gRsDVD = Recordset();
        if (mOkLQA)
            *mOkLQA = true;
        hide();
    } catch (const std::exception &e) {
        muestraFallo(e, this);
    }
}

void frmPresupLQA::cmdCancel_Click()
{
    // The snapshots were taken with all rows in place, so a document still in the edit row comes
    // back too. The edit row itself is cleared at the next InitForm.
    RecuperaLstTemp(*lstLQA, gRsLQA);
    RecuperaLstTemp(*lstDVD, gRsDVD);
    hide();
}

void frmPresupLQA::reject()
{
    // Escape is the cancel button, while it is available.
    if (cmdCancel->isEnabled())
        cmdCancel_Click();
}
