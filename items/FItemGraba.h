#pragma once

#include <QString>

#include <functional>

// Storing the item open in the item form: the stores of its cancellations, certificate inputs
// and locally bought inputs, and the SQL of the item's store and deletion.
namespace BatchFnc {

// Each appends the list's rows for the form's item inside its own transaction (a savepoint
// inside the item's store). A failure is undone, shown under the form's caption and answered
// False; nothing of that list is then written. A drawback line of the cancellations writes its
// DBK and TDB rows before its DCN row; when either write is refused the list is undone and
// answered False without a message.
bool GuardaCancelaciones();
bool GuardaCertificadosInsumos();
bool GuardaInsumosPlaza();

} // namespace BatchFnc

namespace FItemGrabaDb {

// True when an item of the declaration names the item as its final product (NARTPRDFIN).
bool TieneReferenciasPrdFin(const QString &pIddt, const QString &pNartext);
// The item row and every row of the item in the item tables (procedure sp_delete_ART).
void sp_delete_ART(const QString &pIddt, const QString &pNart);
// The item's earlier locally bought inputs.
void BorraInsumosPlaza(const QString &pIddt, const QString &pNart);
// CARTCATAL and CARTCRC of the item row; pCrc is ignored when not catalogued (CARTCRC Null).
void MarcaCatalogo(const QString &pIddt, const QString &pNart, bool pCatalogado,
                   const QString &pCrc);

} // namespace FItemGrabaDb

namespace FItemGraba {

// Fault injection for tests: called after each numbered step of the item's store; False
// makes the step fail as a writer answering False would, an exception as a writer raising.
using ObservadorPaso = std::function<bool(int paso)>;
// The accept's steps after the store, numbered after the store's 19: its budget rows, the
// send (False acts as a refusal) and the marking of the sent item as valid.
enum PasoAcepta : int { PasoBNF = 20, PasoDVD, PasoLQA, PasoEnvio, PasoValido };
void setObservadorPaso(ObservadorPaso observador);
bool pasoCumplido(int paso);

} // namespace FItemGraba
