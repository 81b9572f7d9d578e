#pragma once

#include <QList>

class CDataBase;
class Recordset;
class Value;

// The data layer's procedures over the tables of a declaration.
namespace DeclarationTables {

// sp_BorraDetallado(@IDDT_1): deletes the declaration with that identifier from DDT and
// every declaration table of Catalogo::ListaTablas and every item table, in one transaction.
Recordset sp_BorraDetallado(CDataBase &db, const QList<Value> &inputs);

// Registers the procedures above with the database object; running it again does nothing.
void registerProcedures();

} // namespace DeclarationTables
