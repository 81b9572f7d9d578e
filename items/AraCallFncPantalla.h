#pragma once

#include "Quelob.h"

#include <QString>

class CAraCall;
class QTreeWidget;
class QTreeWidgetItem;

// The item budget window's lists filled from a fresh calculation, and what the broker typed
// there taken back. A row's tag is the data of its column 0 under Qt::UserRole. Failures gain
// " - AraCallFnc.<procedure>".
namespace AraCallFnc {

// Columns of the budget window's document list.
enum ColumnaDocumento {
    ColDocDescripcion = 0,
    ColDocMomento = 1,
    ColDocPresencia = 2,
    ColDocReferencia = 3,
    ColDocRespuesta = 4, // the tariff control's answer; no header of its own
};

// Concepts, documents and benefits of the calculation object into the three lists, each
// emptied first. Amounts read "#0.00" rounded half away from zero with "," as decimal point.
// A document is listed once per code: a second entry of a listed code adds no row.
void LlenaScreenPresup(CAraCall &pAra, QTreeWidget &pConceptos, QTreeWidget &pDocumentos,
                       QTreeWidget &pBeneficios);

// The reference typed on each listed document back into the collection: the entry of the
// row's code gets it, a code without entry is added with an empty answer.
void UpdateDocsAra(const QuelobListaRef &pDocumentos, const QTreeWidget &pLista);

// The complementary data ("D") and value suffixes ("S") the control returned into the item
// form's complementary-data list: a listed code gets the value and mark; an unlisted one is
// added unless the declaration holds that code at header level.
void UpdateInfCplAra(CAraCall &pAra, QTreeWidget &pLista);

// The amount texts of the two budget displays: a fresh budget's "#0.00" (no thousands
// separator), rounded to cents half away from zero; a stored one's "#,##0.00" as stored.
QString TextoMonto(const Decimal &pValor);
QString TextoMontoMiles(const Decimal &pValor);

// Description and moment description of a document code valid at the operation date; text 720
// and the description of option 1 of "DOCMOM" for a code DOC does not know.
void DescribeDocumento(const QString &pCodigo, QString &pDescripcion, QString &pMomento);
// The first row of the list whose tag is the code; nullptr when none.
QTreeWidgetItem *FilaPorEtiqueta(const QTreeWidget &pLista, const QString &pEtiqueta);
// The abbreviation of a guarantee motive valid at the operation date, or the code itself.
QString TextoMotivo(const QString &pCodigo);

} // namespace AraCallFnc
