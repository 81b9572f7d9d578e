#pragma once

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

} // namespace BCompartido
