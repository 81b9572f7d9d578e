// A budget the item has stored, shown in the budget window as an accepted one.
#include "FItemPresupuesto.h"

#include "AraCallFncPantalla.h"
#include "CAraCall.h"
#include "CDataBase.h"
#include "FItemFilas.h"
#include "Globals.h"
#include "ZelError.h"

#include <QTreeWidget>

namespace FItemPresupuesto {

// Both lists are emptied and refilled from the collections pAra holds at the time, so the caller
// has to load those first. This has to run before CargaBenefDB, which selects the first concept
// row: clearing the concepts afterwards would lose that selection.
void CargaPresupDB(CAraCall &pAra, QTreeWidget &pDocumentos, QTreeWidget &pConceptos)
{
    trapped(QStringLiteral("FItem.CargaPresupDB"), [&] {
        pDocumentos.clear();
        for (const QuelobItemRef &d : *pAra.Documentos()) {
            // When a code comes up twice the first entry wins, so a later entry's reference is not
            // shown.
            if (AraCallFnc::FilaPorEtiqueta(pDocumentos, d->Clave()))
                continue;
            QString descripcion, momento;
            AraCallFnc::DescribeDocumento(d->Clave(), descripcion, momento);
            // A stored document with reference "A1" reads gSi and one without reads gNo. The last
            // column, which holds the raw answer in a fresh budget, stays empty here.
            auto *fila = new QTreeWidgetItem(
                {descripcion.trimmed(), momento,
                 d->Texto().isEmpty() ? Constantes::gNo : Constantes::gSi, d->Texto(),
                 QString()});
            // The tag is what FilaPorEtiqueta compares, so without it a repeated code would get a
            // second row.
            FItemFilas::ponEtiqueta(fila, d->Clave());
            pDocumentos.addTopLevelItem(fila);
        }
        if (pDocumentos.topLevelItemCount() > 0)
            pDocumentos.setCurrentItem(pDocumentos.topLevelItem(0));

        CDataBase &db = Inicio::baseDeDatos();
        pConceptos.clear();
        for (const QuelobConceptoRef &c : *pAra.Conceptos()) {
            const QString motivo = AraCallFnc::TextoMotivo(c->MotivoGarantia());
            auto *fila = new QTreeWidgetItem(
                {db.NatLNat(QStringLiteral("CODTAX"), c->Codigo()),
                 AraCallFnc::TextoMontoMiles(c->Monto()), AraCallFnc::TextoMontoMiles(c->Base()),
                 AraCallFnc::TextoMontoMiles(c->Coeficiente()), c->Tipo(),
                 motivo.isEmpty() ? QStringLiteral(" ") : motivo});
            FItemFilas::ponEtiqueta(fila, c->Codigo());
            pConceptos.addTopLevelItem(fila);
        }
    });
}

bool CargaBenefDB(CAraCall &pAra, QTreeWidget &pBeneficios, QTreeWidget &pConceptos)
{
    return trapped(QStringLiteral("FItem.CargaBenefDB"), [&] {
        CDataBase &db = Inicio::baseDeDatos();
        pBeneficios.clear();
        for (const QuelobConceptoRef &b : *pAra.Beneficios())
            pBeneficios.addTopLevelItem(new QTreeWidgetItem(
                {b->Codigo(), db.NatLNat(QStringLiteral("CODTAX"), b->Codigo()),
                 AraCallFnc::TextoMontoMiles(b->Coeficiente()),
                 AraCallFnc::TextoMontoMiles(b->Monto()), AraCallFnc::TextoMontoMiles(b->Base())}));
        // With no benefits the concept list keeps whatever row was current, and the caller
        // disables the benefits button with this result.
        if (pBeneficios.topLevelItemCount() == 0)
            return false;
        if (pConceptos.topLevelItemCount() > 0)
            pConceptos.setCurrentItem(pConceptos.topLevelItem(0));
        return true;
    });
}

} // namespace FItemPresupuesto
