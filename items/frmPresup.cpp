// The item budget window and the benefits window.
#include "frmPresup.h"

#include "AnchoSegunFuente.h"
#include "BPrgnListas.h"
#include "BatchFncDocumentos.h"
#include "BatchFncItem.h"
#include "BatchFncValida.h"
#include "CDataBase.h"
#include "CatalogoMensajes.h"
#include "Entrel.h"
#include "FItem.h"
#include "FItemCamposDb.h"
#include "FItemErrores.h"
#include "Globals.h"
#include "ItemDb.h"
#include "Quelob.h"
#include "StringTable.h"
#include "Twips.h"
#include "TwipsLayout.h"
#include "UtilFncValidation.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTreeWidget>

namespace {

using Twips::make;
using Twips::place;

// Runs two modal windows: one shows a budget and has its documents answered, the other shows the
// benefits and only closes. A double click takes a document row out of lstBody and into the edit
// fields, the presence decides whether a reference is needed, and cmdInsert_Click checks the
// answer and puts the row back. gDocMon and gDocObl carry the cells that have no field while the
// row is out. PresupValido decides between answering and showing, so it and the lists must be set
// before InitForm, which returns only when the window is hidden. Each window has one default
// instance, created on first use and given up by Form_Unload.
constexpr Qt::WindowFlags PresupFlags =
    Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint;

// A QPointer turns null by itself when its dialog is destroyed, for instance along with the parent
// it was last shown over, so Default then creates a new window instead of returning a dangling
// one.
QPointer<frmPresup> presupDefault;
QPointer<frmBenef> benefDefault;

// Columns of a document row.
constexpr int ColDocMomento = 1;
constexpr int ColDocPresencia = 2;
constexpr int ColDocReferencia = 3;
// Hidden from the user: it keeps the answer that gDocObl takes up when the row is edited, so it
// has to travel with the row on every insert.
constexpr int ColDocRespuesta = 4;

QTreeWidget *listaPresup(QWidget *parent, const char *nombre, int columnas)
{
    auto *lista = make<QTreeWidget>(parent, nombre);
    lista->setRootIsDecorated(false);
    lista->setColumnCount(columnas);
    lista->setSelectionMode(QAbstractItemView::SingleSelection);
    lista->setSortingEnabled(false);
    return lista;
}

// Sets the widths from column 0 onwards; columns beyond the given values keep the width they had.
void anchosPresup(QTreeWidget *lista, std::initializer_list<int> twips)
{
    int columna = 0;
    for (int ancho : twips)
        lista->setColumnWidth(columna++, Twips::toPixels(ancho));
}

QStringList textosPresup(std::initializer_list<int> numeros)
{
    QStringList t;
    for (int n : numeros)
        t << StringTable::text(n);
    return t;
}

// Shows the window modally over the item form (the main window when there is none), centred
// on the screen.
void muestraModalPresup(QDialog *dialogo)
{
    // Looked up at each showing, because the default instance is created without a parent and the
    // item form may be another one by now.
    QWidget *owner = FItem::Cargada();
    // The flags are passed along because setParent without them would turn the dialog into a plain
    // child widget embedded in the owner.
    if (dialogo->parentWidget() != owner)
        dialogo->setParent(owner, dialogo->windowFlags());
    // rect() is in the dialog's own coordinates, so its centre is half the dialog's size. With a
    // 1920 by 1040 area and a 600 by 400 dialog, (959, 519) less (299, 199) places the corner at
    // (660, 320).
    if (const QScreen *pantalla = QGuiApplication::primaryScreen())
        dialogo->move(pantalla->availableGeometry().center() - dialogo->rect().center());
    // Blocks until the dialog is hidden; hiding it is enough to end the loop, which is why the
    // buttons of both windows just call hide().
    dialogo->exec();
}

} // namespace

// --- frmPresup -------------------------------------------------------------------------------

frmPresup &frmPresup::Default()
{
    if (!presupDefault) {
        auto *form = new frmPresup;
        // Marks the instance as created here, so that Form_Unload deletes it; a window constructed
        // by a caller stays the caller's.
        form->m_propioDefault = true;
        presupDefault = form;
    }
    return *presupDefault;
}

// Unlike Default, creates nothing: null means that no default window exists.
frmPresup *frmPresup::Cargada()
{
    return presupDefault.data();
}

frmPresup::frmPresup(QWidget *parent) : QDialog(parent, PresupFlags)
{
    setObjectName(QStringLiteral("frmPresup"));
    setFixedSize(Twips::toPixels(9255), Twips::toPixels(5280));

    lstHead = listaPresup(this, "lstHead", 6);
    place(lstHead, 195, 120, 8895, 1815);
    lblDoc = make<QLabel>(this, "lblDoc");
    place(lblDoc, 195, 2055, 1935, 225);
    lblDesc = make<QLabel>(this, "lblDesc");
    place(lblDesc, 2205, 2055, 3495, 225);
    lblPres = make<QLabel>(this, "lblPres");
    place(lblPres, 5805, 2055, 975, 225);
    lblRef = make<QLabel>(this, "lblRef");
    place(lblRef, 6915, 2055, 2175, 225);
    lblTXTDoc = make<QLabel>(this, "lblTXTDoc");
    place(lblTXTDoc, 195, 2280, 1935, 375);
    lblTXTDesc = make<QLabel>(this, "lblTXTDesc");
    place(lblTXTDesc, 2205, 2280, 3495, 375);
    for (QLabel *l : {lblTXTDoc, lblTXTDesc})
        l->setFrameStyle(QFrame::Box | QFrame::Plain);
    adcPresen = make<Entrel>(this, "adcPresen");
    place(adcPresen, 5805, 2280, 975, 375);
    adcPresen->setUpperCase(true);
    adcPresen->setButtonVisible(true);
    adcRef = make<Entrel>(this, "adcRef");
    place(adcRef, 6915, 2280, 2175, 375);
    adcRef->setUpperCase(true);
    adcRef->setButtonVisible(false);
    lstBody = listaPresup(this, "lstBody", 5);
    // Four columns are visible; the fifth only stores the answer described at ColDocRespuesta.
    lstBody->setColumnHidden(ColDocRespuesta, true);
    place(lstBody, 195, 2730, 8895, 1935);
    cmdBenef = make<QPushButton>(this, "cmdBenef");
    place(cmdBenef, 1365, 4770, 1485, 435);
    cmdInsert = make<QPushButton>(this, "cmdInsert");
    place(cmdInsert, 3048, 4770, 1485, 435);
    // Stays off until a double click on a row has put a document in the fields.
    cmdInsert->setEnabled(false);
    cmdOk = make<QPushButton>(this, "cmdOk");
    place(cmdOk, 4725, 4770, 1485, 435);
    cmdCancel = make<QPushButton>(this, "cmdCancel");
    place(cmdCancel, 6405, 4770, 1485, 435);
    Entrel::setCausesValidation(cmdCancel, false);
    // QDialog would otherwise let Enter in a field press one of these buttons.
    for (QPushButton *b : {cmdBenef, cmdInsert, cmdOk, cmdCancel})
        b->setAutoDefault(false);

    connect(lstBody, &QTreeWidget::itemDoubleClicked, this, [this] { lstBody_DblClick(); });
    connect(adcPresen, &Entrel::ListRequest, this, &frmPresup::adcPresen_ListRequest);
    connect(adcPresen, &Entrel::CheckValue, this, &frmPresup::adcPresen_CheckValue);
    // The fields validate themselves on leaving; a value accepted on leaving the presence
    // decides whether a reference is needed.
    connect(adcPresen, &Entrel::Validate, this, [this](bool &cancel) {
        if (!cancel)
            adcPresen_LostFocus();
    });
    connect(cmdInsert, &QPushButton::clicked, this, &frmPresup::cmdInsert_Click);
    connect(cmdOk, &QPushButton::clicked, this, &frmPresup::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmPresup::cmdCancel_Click);
    connect(cmdBenef, &QPushButton::clicked, this, &frmPresup::cmdBenef_Click);

    // The order matters: the captions must be set before the row is measured against them, and the
    // lists must have their final width before the columns are fitted into it.
    InitCarteles();
    ajustaFilaDocumento();
    // The design's widths where the values leave room; a caption, an amount, a motive or a
    // reference never cut: the texts wrap within the window's fixed width rather than run
    // behind a sideways scroll bar.
    anchosPresup(lstHead, {2310, 1125, 1260, 980, 945, 2010});
    // The widths add up to 8880 of the list's 8895 twips, and those of lstHead to 8630. The hidden
    // fifth column gets none.
    anchosPresup(lstBody, {2280, 3345, 990, 2265});
    AnchoSegunFuente::columnasQueCaben(lstHead);
    AnchoSegunFuente::columnasQueCaben(lstBody);
}

frmPresup::~frmPresup() = default;

// The document being edited: each caption over its field at least as wide as its text; the
// window and its lists widen with the row.
void frmPresup::ajustaFilaDocumento()
{
    // The result is how far the row of fields has grown to the right. Both lists and the window
    // take the same increase, so the right margin stays as designed.
    const int corrimiento = AnchoSegunFuente::rotulosSobreCampos(
        {{lblDoc, lblTXTDoc}, {lblDesc, lblTXTDesc}, {lblPres, adcPresen}, {lblRef, adcRef}});
    if (corrimiento == 0)
        return;
    for (QTreeWidget *lista : {lstHead, lstBody})
        lista->resize(lista->width() + corrimiento, lista->height());
    setFixedSize(width() + corrimiento, height());
}

void frmPresup::InitCarteles()
{
    setWindowTitle(StringTable::text(569));
    QStringList cabecera = textosPresup({570, 571, 572, 573, 574});
    // The sixth caption of lstHead is fixed text; the other five come from the string table.
    cabecera << QStringLiteral("Motivo");
    lstHead->setHeaderLabels(cabecera);
    lblDoc->setText(StringTable::text(575));
    lblDesc->setText(StringTable::text(576));
    lblPres->setText(StringTable::text(577));
    lblRef->setText(StringTable::text(578));
    cmdBenef->setText(StringTable::text(579));
    cmdInsert->setText(StringTable::text(580));
    cmdOk->setText(StringTable::text(12));
    cmdCancel->setText(StringTable::text(13));
    // The empty caption belongs to the hidden column.
    lstBody->setHeaderLabels(textosPresup({575, 576, 577, 578}) << QString());
}

// Resets the edit fields and Cancel but touches neither the lists nor PresupValido, which the
// caller has prepared. The override cursor is restored before the modal call, as that call returns
// only once the user has finished.
void frmPresup::InitForm()
{
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    lblTXTDesc->clear();
    lblTXTDoc->clear();
    adcRef->setValue(Value());
    adcRef->setTypeUse(Entrel::UseShown);
    adcRef->setMaxLength(39);
    adcPresen->setValue(Value());
    adcPresen->setTypeUse(Entrel::UseShown);
    adcPresen->setNColumns(2);
    cmdInsert->setEnabled(false);
    // An earlier showing may have been cancelled with a document still in the fields, which leaves
    // this button off.
    cmdOk->setEnabled(true);
    cmdCancel->setEnabled(true);
    Cancel = false;
    QGuiApplication::restoreOverrideCursor();
    muestraModalPresup(this);
}

// Starts the editing of a document. Nothing happens without a selected row, while another document
// is still in the fields, or when the budget is already valid and therefore only shown.
void frmPresup::lstBody_DblClick()
{
    QTreeWidgetItem *fila = lstBody->currentItem();
    if (lstBody->topLevelItemCount() == 0 || !fila || !fila->isSelected() ||
        !lblTXTDoc->text().isEmpty() || PresupValido)
        return;
    adcPresen->setTypeUse(Entrel::UseOptional);
    adcRef->setTypeUse(Entrel::UseOptional);
    lblTXTDoc->setText(BatchFnc::CodigoDocumento(fila));
    lblTXTDesc->setText(fila->text(0));
    // An undecided document's blank presence is an empty field, not a wrong answer.
    adcPresen->setValue(Value(fila->text(ColDocPresencia).trimmed()));
    adcRef->setValue(Value(fila->text(ColDocReferencia)));
    // These two cells have no field of their own; they are kept here until cmdInsert_Click writes
    // them back.
    gDocMon = fila->text(ColDocMomento);
    gDocObl = fila->text(ColDocRespuesta);
    // Deleting the item also takes it out of the list, so every cell must have been read by now.
    // From here until the insert the document exists only in the fields and the two members.
    delete fila;
    // Accepting now would close the window with this document missing from the list, so only the
    // insert turns the button on again.
    cmdOk->setEnabled(false);
    cmdInsert->setEnabled(true);
    // A document of the second moment not yet presented is proposed as absent.
    if (adcPresen->value().toText() != Constantes::gSi &&
        gDocMon == Inicio::baseDeDatos().PtrLNat(QStringLiteral("DOCMOM"), 2)) {
        // Only a proposal: the user can still change the presence, and leaving the field with gSi
        // makes the reference mandatory again.
        adcPresen->setValue(Value(Constantes::gNo));
        adcRef->setTypeUse(Entrel::UseNotApplicable);
    }
    adcPresen->SetFocus();
    bool cancel = false;
    adcPresen->NewValidate(cancel);
}

void frmPresup::adcPresen_ListRequest(EntrelListRequest &request)
{
    BPrgn::CargaListaPTR(*adcPresen, QStringLiteral("TABON"), request, 800, 2000);
}

void frmPresup::adcPresen_CheckValue(bool &reject)
{
    // An empty presence is left to the insert, which asks for it (2202).
    const QString presencia = adcPresen->value().toText();
    QString error;
    // Only the verdict is used; the text returned in error is not shown from here.
    reject = !presencia.isEmpty() && !BatchFnc::ValidaPresencia(presencia, error);
}

// Sets the reference according to the accepted presence: gSi makes it mandatory and moves there,
// gNo makes it not applicable and moves on to the insert. Other values leave it unchanged.
void frmPresup::adcPresen_LostFocus()
{
    // Validation may also arrive while the window is hidden, when moving the focus would be
    // pointless.
    if (!isVisible() || !adcPresen->isTextOk())
        return;
    const QString presencia = adcPresen->value().toText();
    if (presencia == Constantes::gSi) {
        adcRef->setTypeUse(Entrel::UseMandatory);
        adcRef->SetFocus();
    } else if (presencia == Constantes::gNo) {
        adcRef->setTypeUse(Entrel::UseNotApplicable);
        cmdInsert->setFocus();
    }
}

// Checks run from the fields themselves to the database query. Each refusal returns with the
// document still in the fields and cmdOk still off, so the user corrects it and inserts again.
void frmPresup::cmdInsert_Click()
{
    try {
        if (!UtilFnc::ValidaControles(this))
            return;
        const QString presencia = adcPresen->value().toText().trimmed();
        const QString referencia = adcRef->value().toText();
        if (presencia.isEmpty()) {
            Catalogo::MuestraError(2202);
            return;
        }
        if (presencia == Constantes::gSi && referencia.isEmpty()) {
            Catalogo::MuestraError(2203);
            adcRef->SetFocus();
            return;
        }
        // The presence may not contradict the stored answer: "SI" excludes gNo and "NO" excludes
        // gSi. Any other content of gDocObl imposes nothing here.
        if ((gDocObl == u"SI" && presencia == Constantes::gNo) ||
            (gDocObl == u"NO" && presencia == Constantes::gSi)) {
            Catalogo::MuestraError(71);
            adcPresen->SetFocus();
            return;
        }
        // A document that is present needs no such query; for the rest, a compulsory one cannot be
        // inserted as absent.
        if (presencia != Constantes::gSi &&
            ItemDb::DocObligatorio(QuelobItem(lblTXTDoc->text(), gDocObl, QString()))) {
            Catalogo::MuestraError(2230);
            return;
        }
        // Builds a new row, hidden answer included, in place of the one deleted by
        // lstBody_DblClick.
        BatchFnc::AgregaDocumentoLista(lstBody, lblTXTDesc->text(), gDocMon, presencia,
                                       referencia, gDocObl, lblTXTDoc->text());
        // An empty lblTXTDoc is what tells lstBody_DblClick that no document is being edited, so
        // clearing it allows the next one.
        lblTXTDoc->clear();
        lblTXTDesc->clear();
        adcPresen->setValue(Value());
        adcPresen->setTypeUse(Entrel::UseNotApplicable);
        adcRef->setTypeUse(Entrel::UseNotApplicable);
        cmdOk->setEnabled(true);
        if (FItem *item = FItem::Cargada())
            item->gNoUpdate = false;
    } catch (const std::exception &e) {
        // An exception may have come from a step that had set a wait cursor; with none set, this
        // call does nothing.
        QGuiApplication::restoreOverrideCursor();
        if (FItem *item = FItem::Cargada())
            item->Ara.Limpia();
        setEnabled(true);
        FItemErrores::muestra(this, e, false);
    }
}

// Checks the documents only for a budget not yet valid; one that is merely shown closes at once.
void frmPresup::cmdOK_Click()
{
    try {
        if (!PresupValido) {
            if (!UtilFnc::ValidaControles(this))
                return;
            BatchFnc::DocsCompletos(lstBody);
            BatchFnc::MarcaItemModificado(false);
            // Set last, so that an exception from the calls above leaves the budget open to
            // changes and the window on screen.
            PresupValido = true;
        }
        Cancel = false;
        hide();
    } catch (const std::exception &e) {
        FItemErrores::muestra(this, e, false);
    }
}

void frmPresup::cmdCancel_Click()
{
    Cancel = true;
    hide();
}

// Does not call the base class: hiding already ends the modal loop, and Cancel carries the answer.
void frmPresup::reject()
{
    cmdCancel_Click();
}

void frmPresup::cmdBenef_Click()
{
    frmBenef::Default().InitForm();
}

// The benefits window goes first.
void frmPresup::Form_Unload()
{
    if (frmBenef *benef = frmBenef::Cargada())
        benef->Form_Unload();
    hide();
    // Forgotten at once, because deleteLater destroys the window only when control is back in the
    // event loop; a call to Default in between must get a new one.
    if (presupDefault == this)
        presupDefault = nullptr;
    if (m_propioDefault)
        deleteLater();
}

// --- frmBenef --------------------------------------------------------------------------------

frmBenef &frmBenef::Default()
{
    if (!benefDefault) {
        auto *form = new frmBenef;
        form->m_propioDefault = true;
        benefDefault = form;
    }
    return *benefDefault;
}

frmBenef *frmBenef::Cargada()
{
    return benefDefault.data();
}

frmBenef::frmBenef(QWidget *parent) : QDialog(parent, PresupFlags)
{
    setObjectName(QStringLiteral("frmBenef"));
    setFixedSize(Twips::toPixels(8070), Twips::toPixels(2610));
    lstBenef = listaPresup(this, "lstBenef", 5);
    place(lstBenef, 128, 98, 7815, 1935);
    cmdOk = make<QPushButton>(this, "cmdOk");
    place(cmdOk, 3413, 2160, 1245, 375);
    cmdOk->setAutoDefault(false);
    connect(cmdOk, &QPushButton::clicked, this, &frmBenef::cmdOK_Click);
    InitCarteles();
}

frmBenef::~frmBenef() = default;

void frmBenef::InitCarteles()
{
    setWindowTitle(StringTable::text(583));
    lstBenef->setHeaderLabels(textosPresup({570, 576, 573, 581, 582}));
    // The five widths add up to 7800 of the list's 7815 twips.
    anchosPresup(lstBenef, {1440, 2040, 1215, 1665, 1440});
    cmdOk->setText(StringTable::text(12));
}

void frmBenef::InitForm()
{
    muestraModalPresup(this);
}

void frmBenef::cmdOK_Click()
{
    hide();
}

// Escape equals the only button, as there is nothing to discard.
void frmBenef::reject()
{
    cmdOK_Click();
}

// Same order as in frmPresup: hidden, forgotten, then deleted later, since a handler of this
// window may still be running.
void frmBenef::Form_Unload()
{
    hide();
    if (benefDefault == this)
        benefDefault = nullptr;
    if (m_propioDefault)
        deleteLater();
}
