// Item form: the item's EAN code and the sub-item list's EAN and statistical-value columns.
#include "FItem.h"

#include "BatchFncItem.h"
#include "BatchFncValida.h"
#include "Entrel.h"
#include "ErrorTexto.h"
#include "FItemEventos.h"
#include "Globals.h"

#include <QApplication>
#include <QTabWidget>
#include <QTreeWidget>

namespace {

// Columns of LVSItem read here.
constexpr int ColEanSbt = 12;

} // namespace

// Connects the EAN field and the catalogue selector. adcCodEAN_CheckValue traps its own errors, so
// it is connected directly, while the handlers without a try block that report through a box go
// through conErrores.
void FItem::conectaEan()
{
    using FItemEventos::conErrores;
    connect(adcCodEAN, &Entrel::CheckValue, this, [this](bool &rechazo) {
        adcCodEAN_CheckValue(rechazo);
    });
    connect(adcCodEAN, &Entrel::Validate, this, [this](bool &cancel) {
        conErrores(this, [&] { adcCodEAN_Validate(cancel); });
    });
    connect(adcInfCat, &Entrel::ListRequest, this, [this](EntrelListRequest &pedido) {
        conErrores(this, [&] { adcInfCat_ListRequest(pedido); });
    });
    FItemEventos::alEnfocar(adcInfCat->lineEdit(), [this] { adcInfCat_GotFocus(); });
}

void FItem::adcCodEAN_Validate(bool &cancel)
{
    // The field has validated itself on leaving; an accepted value marks the item. A code left
    // as it stood, loaded or accepted before, is no change.
    if (!cancel && !adcCodEAN->leftUnchanged())
        BatchFnc::MarcaItemModificado(true);
}

// Validates the item's EAN code with the form disabled and the wait cursor shown.
void FItem::adcCodEAN_CheckValue(bool &reject)
{
    // Refused unless ValidaCodEAN accepts the code, so an exception also leaves the field refused.
    reject = true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    setEnabled(false);
    auto restablece = [this] {
        setEnabled(true);
        QApplication::restoreOverrideCursor();
    };
    try {
        BatchFnc::MarcaItemModificado(true);
        const ::Value valor = adcCodEAN->value();
        QString errText;
        if (BatchFnc::ValidaCodEAN(valor.toText(), errText)) {
            adcCodEAN->setValue(valor);
            reject = false;
        }
        restablece();
    } catch (const std::exception &e) {
        // The form is enabled and the cursor restored before the box opens, so the user can answer
        // it normally.
        restablece();
        Dialogs::message(QStringLiteral("Error [%1]: %2")
                             .arg(ErrorTexto::numero(e))
                             .arg(ErrorTexto::descripcion(e)),
                         QString::fromUtf16(ApplicationTitle) + QStringLiteral(" - Error"),
                         Dialogs::Icon::Critical, Dialogs::Buttons::Ok, this);
    }
}

void FItem::adcInfCat_GotFocus()
{
    TInfo->setCurrentIndex(TabInfCatalogada);
}

// Offers the lines whose catalogue data can be shown. With sub-items only those having an EAN code
// are listed; without them, the item's own code is.
void FItem::adcInfCat_ListRequest(EntrelListRequest &request)
{
    request.codeColumn = 0;
    request.descColumn = 1;
    request.columns = {EntrelColumn{QStringLiteral("Código"), 800, 0, QStringLiteral("Código EAN")},
                       EntrelColumn{QStringLiteral("Itm/Sbt"), 3000, 0,
                                    QStringLiteral("Item/Sub Item")}};
    const int n = LVSItem->topLevelItemCount();
    if (n > 0) {
        for (int i = 0; i < n; ++i) {
            const QString ean = LVSItem->topLevelItem(i)->text(ColEanSbt);
            // Numbers are the row index plus 1, padded to four digits: index 2 gives "0003", which
            // adcInfCat_CheckValue turns back into index 2. Rows without a code are left out but
            // keep their number, so the list may go from "0001" to "0003".
            if (!ean.isEmpty())
                adcInfCat->AddItem(QStringLiteral("%1").arg(i + 1, 4, 10, QLatin1Char('0')), ean);
        }
    } else if (!adcCodEAN->text().isEmpty()) {
        // "0000" cannot clash with a sub-item, whose numbers start at "0001"; adcInfCat_CheckValue
        // reads it as the item itself.
        adcInfCat->AddItem(QStringLiteral("0000"), adcCodEAN->text());
    }
}

// True when there is at least one sub-item and all of them have an EAN code; the first empty one
// ends the search.
bool FItem::SbtWhitCodEan()
{
    const int n = LVSItem->topLevelItemCount();
    for (int i = 0; i < n; ++i)
        if (LVSItem->topLevelItem(i)->text(ColEanSbt).isEmpty())
            return false;
    // An empty list passes through the loop without a failure, so the count decides and gives
    // false.
    return n > 0;
}

