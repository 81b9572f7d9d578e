#pragma once

#include <QString>
#include <QStringList>

class CDataBase;
class Recordset;

// The declaration models: a named copy of a declaration under preparation (header, items,
// complementary data, advantages, sub-items and gross income) and the declarations made from
// one. Every store is one transaction; a failure raises and leaves the tables as they were.
namespace ModelosDb {

// Adds the rows of pOrigen to pDestino (an updatable record set of its table) column by column
// by name: the identifier columns take pId, the workstation lock is Null, a Null column is not
// written. The rows are written in one batch.
void CopiaRegistros(Recordset &pDestino, Recordset &pOrigen, const QString &pId);

// The names of the declarant's models, as read.
QStringList Modelos(const QString &pCuit);
// Whether a model of that name exists (any declarant's).
bool ExisteModelo(const QString &pNombre);
// The declaration that uses that identifier as its IDDT or IDDTEXT, named by its IDDTEXT (the
// identifier itself for gross-income rows of no declaration and of no model); empty when none
// does.
QString DeclaracionConIdentificador(const QString &pId);
// The IDDT of the declaration of that IDDTEXT; empty when there is none.
QString IddtDeDeclaracion(const QString &pIddtext);

// The declaration pIddt saved as the model pNombre. False when the declaration is not there.
bool GeneraModelo(const QString &pIddt, const QString &pNombre);
// A new declaration pNuevo made from the model, its header states "I". False when the model is
// not there.
bool GeneraDeclaracion(const QString &pNombre, const QString &pNuevo);
// The model's office and destination type; false when the model is not there.
bool DatosModelo(const QString &pNombre, QString &pCddtbur, QString &pIsta);
// The model and its rows deleted, all or none. False when the model is not there.
bool BorraModelo(const QString &pNombre);

} // namespace ModelosDb
