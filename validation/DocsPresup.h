#pragma once

#include <QString>

class CAraCall;
class QTreeWidget;
class Recordset;

// The documents the budget of the run's items asks to present, kept in the work file
// "PRESUPDOC.ZEL" (Constantes::gArchivoPresupDoc) until the validation window's documents stage
// answers and stores them. One row per document, the rows of an item together, in the order
// written: NART (integer), NARTEXT, DOCUMENTO (description), DESCRIP (moment), TAG (code),
// PRESENCIA (yes or no code, or empty), REFERENCIA, RTAARA (the tariff's answer).
namespace BatchFnc {

// Appends the documents of the budgeted item to the file; the file is created (maybe empty)
// when missing. A document the tariff answers "SI" or "NO" is present or absent by that
// answer; any other answer keeps the presence the declaration stored for it. True; errors
// gain " - BatchFnc.GuardaDocsPresup".
bool GuardaDocsPresup(CAraCall &pAra);

// The description and moment of a document code, and the presence and reference the open
// declaration stores for it under the item (empty without a row).
void DatosDocumento(const QString &pNart, const QString &pCodigo, QString &pDescripcion,
                    QString &pMomento, QString &pPresencia, QString &pReferencia);

// The description (ldocdesc) and moment (DOCMOM) of a code valid at the operation date; text
// 720 "Sin Descripción" and the first moment when it is not.
void DescripcionDocumento(const QString &pCodigo, QString &pDescripcion, QString &pMomento);

// The list filled from the row set's current row to its end (the caller filters it to one
// item and clears the list); the first row selected. False on any error, showing nothing.
bool CargaListaDocumentos(Recordset &pRs, QTreeWidget *pLista);

// Whether the file holds rows of the item (0012 and 12 alike). Errors, a missing file among
// them, gain " - BatchFnc.TieneDocs".
bool TieneDocs(const QString &pNart);

// The file opened; and the row set written back whole (a new file renamed over the old).
// Either refuses a path that is not the work file itself: another name, or a link that would
// take the file out of the work folder.
Recordset AbreDocsPresup();
void GuardaArchivoDocs(const Recordset &pRs);

} // namespace BatchFnc
