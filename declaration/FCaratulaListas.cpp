// The header form: the lists of complementary information, invoices and third parties.
#include "FCaratula.h"

#include "ui_FCaratula.h"

#include "CatalogoMensajes.h"
#include "Dialogs.h"
#include "Entrel.h"
#include "Globals.h"
#include "StringTable.h"

#include <QPushButton>
#include <QTreeWidget>

namespace {

// The row whose first column is the text; codes and references compare as the database
// keeps them, without regard to letter case.
QTreeWidgetItem *filaConTexto(QTreeWidget *lista, const QString &texto)
{
    // Only top-level rows are searched and the first match wins; null tells the caller that the
    // text is not in the list yet.
    for (int i = 0; i < lista->topLevelItemCount(); ++i)
        if (lista->topLevelItem(i)->text(0).compare(texto, Qt::CaseInsensitive) == 0)
            return lista->topLevelItem(i);
    return nullptr;
}

// Removes the selected row; False when the list has no rows or none is selected.
bool quitaSeleccionada(QTreeWidget *lista)
{
    if (lista->topLevelItemCount() == 0 || !lista->currentItem())
        return false;
    // Deleting a QTreeWidgetItem also takes it out of its tree, so no separate removal is needed.
    delete lista->currentItem();
    return true;
}

} // namespace

// Call this once per form: a second call would add a second set of connections, and one click
// would then run its handler twice.
void FCaratula::conectaListas()
{
    connect(ui->BInsertar, &QPushButton::clicked, this, [this] { BInsertar_Click(); });
    connect(ui->BBaja, &QPushButton::clicked, this, [this] { BBaja_Click(); });
    connect(ui->BInsFac, &QPushButton::clicked, this, [this] { BInsFac_Click(); });
    connect(ui->BBajaFac, &QPushButton::clicked, this, [this] { BBajaFac_Click(); });
    connect(ui->BInsTrc, &QPushButton::clicked, this, [this] { BInsTrc_Click(); });
    connect(ui->BBajaTrc, &QPushButton::clicked, this, [this] { BBajaTrc_Click(); });
    connect(ui->lstFact, &QTreeWidget::itemDoubleClicked, this, [this] { lstFact_DblClick(); });
    connect(ui->lstTrf, &QTreeWidget::itemDoubleClicked, this, [this] { lstTrf_DblClick(); });
    // A list reached with the keyboard brings its page to the front, as the fields do.
    for (QTreeWidget *lista : {ui->lstInfo, ui->lstFact, ui->lstTrf})
        lista->installEventFilter(this);
}

// Adds a code with its value, or replaces the value of a code already listed after asking. Both
// fields are required.
void FCaratula::BInsertar_Click()
{
    if (ui->AcCzcp->text().isEmpty() || ui->AcMcpl->text().isEmpty()) {
        Catalogo::MuestraError(2202);
        ui->AcCzcp->SetFocus();
        return;
    }
    QTreeWidgetItem *fila = filaConTexto(ui->lstInfo, ui->AcCzcp->value().toText());
    bool escribe = true;
    if (!fila) {
        // A new row starts with its code alone; the shared step below fills in the value and the
        // difference mark, as it does for a replaced row.
        fila = new QTreeWidgetItem(ui->lstInfo, {ui->AcCzcp->text()});
    } else {
        // Any answer other than Yes leaves the listed value alone, though the entry fields are
        // still emptied.
        escribe = Dialogs::message(StringTable::text(844), StringTable::text(100),
                                   Dialogs::Icon::Question, Dialogs::Buttons::YesNo,
                                   this) == Dialogs::Answer::Yes;
    }
    gDDTModif = true;
    if (escribe) {
        fila->setText(1, ui->AcMcpl->text());
        // ValidaCzcp leaves this mark in gICPLDIFF for the code it checked, so that check must
        // precede the insertion. ObtieneInfComp keeps the stored mark in the same role of column
        // 0.
        fila->setData(0, Qt::UserRole, gICPLDIFF);
    }
    ui->AcCzcp->setText(QString());
    ui->AcMcpl->setText(QString());
    // With the code gone, no value is required until another code is entered.
    ui->AcMcpl->setTypeUse(Entrel::UseOptional);
    ui->AcCzcp->SetFocus();
}

void FCaratula::BBaja_Click()
{
    if (quitaSeleccionada(ui->lstInfo))
        gDDTModif = true;
}

void FCaratula::BInsFac_Click()
{
    // References are taken only after an affirmative presence answer; otherwise the focus goes to
    // that question without a message.
    if (ui->acPresencia->value().toText() != Constantes::gSi) {
        ui->acPresencia->SetFocus();
        return;
    }
    if (ui->AcReferencia->text().isEmpty()) {
        Catalogo::MuestraError(2002);
    } else if (filaConTexto(ui->lstFact, ui->AcReferencia->value().toText())) {
        // Case is ignored, so "ab1" is refused when "AB1" is listed. A refused reference stays in
        // the field to be corrected; only an accepted one is cleared.
        Catalogo::MuestraError(2001);
    } else {
        new QTreeWidgetItem(ui->lstFact, {ui->AcReferencia->text()});
        gDDTModif = true;
        ui->AcReferencia->setText(QString());
    }
    ui->AcReferencia->SetFocus();
}

void FCaratula::BBajaFac_Click()
{
    if (quitaSeleccionada(ui->lstFact))
        gDDTModif = true;
}

// Moves an invoice back into its field for editing. It does nothing while the field holds text, so
// a reference being typed is not overwritten.
void FCaratula::lstFact_DblClick()
{
    QTreeWidgetItem *fila = ui->lstFact->currentItem();
    if (!ui->AcReferencia->value().toText().isEmpty() || !fila)
        return;
    // The text is copied before the row is deleted, since the row owns it.
    ui->AcReferencia->setValue(fila->text(0));
    delete fila;
}

// Type and number together identify a third party: the same number under another type is a
// different one, and name and address play no part. Unlike filaConTexto, this comparison respects
// letter case.
bool FCaratula::ExisteTercero(const QString &pTipo, const QString &pNumero) const
{
    for (int i = 0; i < ui->lstTrf->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *fila = ui->lstTrf->topLevelItem(i);
        if (fila->text(0) == pTipo && fila->text(1) == pNumero)
            return true;
    }
    return false;
}

void FCaratula::BInsTrc_Click()
{
    if (ExisteTercero(ui->AcTipo->value().toText(), ui->AcNumero->value().toText())) {
        ui->AcTipo->SetFocus();
        Catalogo::MuestraError(9045);
        return;
    }
    bool rechazo = false;
    // The number's check runs before the test for empty fields because it can bring in the name
    // and address that the test requires.
    ui->AcNumero->NewValidate(rechazo);
    if (ui->AcTipo->text().isEmpty() || ui->AcNumero->text().isEmpty() ||
        ui->AcNombre->text().isEmpty() || ui->AcDomicilio->text().isEmpty() || rechazo) {
        Catalogo::MuestraError(2002);
        ui->AcTipo->SetFocus();
        return;
    }
    // The column order type, number, name, address is shared with ObtieneTerceros and
    // lstTrf_DblClick; change it in all three together.
    new QTreeWidgetItem(ui->lstTrf, {ui->AcTipo->text(), ui->AcNumero->text(), ui->AcNombre->text(),
                                     ui->AcDomicilio->text()});
    gDDTModif = true;
    // Name and address return to optional for the next entry, whatever use the last number gave
    // them.
    ui->AcNombre->setTypeUse(Entrel::UseOptional);
    ui->AcDomicilio->setTypeUse(Entrel::UseOptional);
    for (Entrel *campo : {ui->AcTipo, ui->AcNumero, ui->AcNombre, ui->AcDomicilio})
        campo->setText(QString());
}

void FCaratula::BBajaTrc_Click()
{
    if (quitaSeleccionada(ui->lstTrf))
        gDDTModif = true;
}

// Moves a third party back into the fields for editing, but only while type and number are both
// empty. A name or address left there is overwritten.
void FCaratula::lstTrf_DblClick()
{
    QTreeWidgetItem *fila = ui->lstTrf->currentItem();
    if (!ui->AcTipo->value().toText().isEmpty() || !ui->AcNumero->value().toText().isEmpty() ||
        !fila)
        return;
    const QList<Entrel *> campos = {ui->AcTipo, ui->AcNumero, ui->AcNombre, ui->AcDomicilio};
    // The field at position i takes column i, so the list above must follow the column order.
    for (int i = 0; i < campos.size(); ++i)
        campos[i]->setValue(fila->text(i));
    // With the row gone, ExisteTercero does not take the same party for a duplicate when it is
    // inserted again.
    delete fila;
    ui->AcTipo->setIsTextOk(true);
    ui->AcNumero->setIsTextOk(true);
    // The number's check brings name and address up to date.
    bool rechazo = false;
    // The outcome is not read here; BInsTrc_Click runs the check again and refuses the row if it
    // fails.
    ui->AcNumero->NewValidate(rechazo);
    gDDTModif = true;
    // Both are checked again before the row goes back into the list.
    ui->AcTipo->setIsTextOk(false);
    ui->AcNumero->setIsTextOk(false);
}
