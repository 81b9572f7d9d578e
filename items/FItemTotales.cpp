// The item form's answer to the tariff object's request for the item totals.
#include "FItem.h"

#include "AraCallFnc.h"
#include "CAraCall.h"
#include "Dialogs.h"
#include "ErrorTexto.h"
#include "Globals.h"

#include <QTreeWidget>

namespace {

// The sub-item list view as the totals see it: column n of a row is its n-th text.
class FilasVistaSubitems : public AraCallFnc::FilasSubitem
{
public:
    // The view is borrowed, not owned: it must outlive this adapter, which the handler below
    // creates for a single call.
    explicit FilasVistaSubitems(QTreeWidget *vista) : m_vista(vista) {}
    int Filas() const override { return m_vista->topLevelItemCount(); }
    QString Texto(int pFila, int pColumna) const override
    {
        // The row must lie between 0 and Filas() - 1, because topLevelItem returns null outside
        // that range.
        return m_vista->topLevelItem(pFila)->text(pColumna);
    }
    void PoneTexto(int pFila, int pColumna, const QString &pTexto) override
    {
        m_vista->topLevelItem(pFila)->setText(pColumna, pTexto);
    }

private:
    QTreeWidget *m_vista;
};

} // namespace

void FItem::conectaEventosTotales()
{
    // Cancel is a reference that carries the answer back, so the handler must finish before the
    // signal returns; a queued call would come too late.
    connect(gAraCall.get(), &CAraCall::LoadTotals, this, &FItem::gAraCall_LoadTotals,
            Qt::DirectConnection);
}

void FItem::gAraCall_LoadTotals(bool &Cancel)
{
    // Refused until proved otherwise: a False result or an exception leaves the request cancelled.
    Cancel = true;
    try {
        bool hecho;
        if (LVSItem->topLevelItemCount() > 0) {
            FilasVistaSubitems filas(LVSItem);
            hecho = AraCallFnc::TotalAraSBT(filas, *gAraCall);
        } else {
            hecho = AraCallFnc::TotalARANoSBT(*gAraCall);
        }
        if (hecho)
            Cancel = false;
    } catch (const std::exception &e) {
        // The exception ends here instead of travelling through Qt's signal delivery; Cancel is
        // still true at this point.
        Dialogs::message(QStringLiteral("Error [%1]: %2")
                             .arg(ErrorTexto::numero(e))
                             .arg(ErrorTexto::descripcion(e)),
                         QString::fromUtf16(ApplicationTitle) + QStringLiteral(" - Error"),
                         Dialogs::Icon::Critical, Dialogs::Buttons::Ok, this);
    }
}
