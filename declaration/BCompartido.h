#pragma once

#include <QDate>
#include <QString>

class Recordset;

// Shared declaration services.
namespace BCompartido {

// The numeric state code of a field-state letter: "O" 0, "P" -100, "F" 1, "V" -10, "S" -11,
// "D" -12, "C" -5, "1" to "5" give 2 to 6; any other text (lower case and empty included)
// gives -10000. Exact, case-sensitive comparison.
qint32 PesoEstadoItem(const QString &letter);

// The record set of the lines of a manifest title: in memory, no connection, empty and open,
// with the 13 fields cldsnatemb, nldsnbrpar, nldsnbrcls, nldsmsrbrt, tldsuntmsr, lldsnumcls,
// nldsdspded, tldsext, nldsnumlin, nldsfalsob, cant_total, peso_total and sob_total, in that
// order. Whatever the variable held is dropped.
void CreaRsLineas(Recordset &pRs);

// A provisional identifier for a new declaration: the year of the operation date (2 digits),
// the signed-in office, the open declaration's subregime, the next "NroInt" counter (6 digits)
// and "@". Every call consumes a counter value. Errors of the counter reach the caller.
QString NuevoIddtProvisorio();

// dd/mm/yyyy gives yyyymmdd; any text without "/" is read as ddmmyyyy and gives dd/mm/yyyy.
// Nothing is checked: another length is cut by the same positions.
QString ConvierteFecha(const QString &pFecha);

// The date of a dd/mm/yyyy text. A day or month out of range carries into the neighbouring
// month or year (30/02/2023 is 2 March 2023). Parts that are no numbers raise error 13.
QDate TextoAFecha(const QString &pFecha);

// Stores the operation date in PRM row "FecUltCx". False, with nothing shown, when it fails.
bool GrabaFecUltCx();

// The network node of the office valid at the operation date. Without such a row, or with
// a row without a node, shows message 1 or 2 of table ERR and answers False, leaving pNodo
// as it was. Database errors reach the caller.
bool ObtieneNodoAduana(const QString &pAduana, QString &pNodo);

// Runs sp_BorraComplement, which deletes an item's dependent rows before the item is stored
// again. Always True; errors reach the caller.
bool BorraComplement(const QString &pIddt, const QString &pNart);


} // namespace BCompartido
