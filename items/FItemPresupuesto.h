#pragma once

class CAraCall;
class QTreeWidget;

// The item budget window's lists filled from a budget the item has stored: the calculation
// object's collections as read back from its LQA, BNF and DVD rows. Amounts read "#,##0.00".
// Failures gain " - FItem.<procedure>".
namespace FItemPresupuesto {

// The document list (one row per code; presence from whether a reference is stored, its
// first row selected) and the concept list (tag: the tax code).
void CargaPresupDB(CAraCall &pAra, QTreeWidget &pDocumentos, QTreeWidget &pConceptos);
// The benefit list, emptied first. True when it has rows: the benefits button is then
// enabled and the concept list's first row selected.
bool CargaBenefDB(CAraCall &pAra, QTreeWidget &pBeneficios, QTreeWidget &pConceptos);

} // namespace FItemPresupuesto
