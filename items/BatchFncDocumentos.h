#pragma once

#include <QString>

class QTreeWidget;

// The lists of documents to present of a budgeted item: one row per document, its text the
// description, columns 1 to 3 the moment label, the presence (yes or no code) and the
// reference, column 4 the tariff control's answer ("SI", "NO" or another text), and the
// document code as the row's tag.
namespace BatchFnc {

// Writes a document into the list: the row tagged with pCodigo, or a new last row with pTexto
// when there is none (an existing row keeps its text).
void AgregaDocumentoLista(QTreeWidget *pLista, const QString &pTexto, const QString &pMomento,
                          const QString &pPresencia, const QString &pReferencia,
                          const QString &pRespuesta, const QString &pCodigo);

// True when every row is complete; the first row that is not raises 2151 (presence neither
// yes nor no), 1013 (present without reference) or 2230 (absent, but it must be presented),
// described by the row's text, " - " and the message text.
bool DocsCompletos(QTreeWidget *pLista);

// The code of a document row.
QString CodigoDocumento(const class QTreeWidgetItem *pFila);

} // namespace BatchFnc
