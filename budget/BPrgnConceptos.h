#pragma once

#include "Value.h"

#include <QString>

class CLitMen;

// The settlement of a whole declaration: its stored concept rows (LQA, items and header) become
// settlement lines, the lines to guarantee get their due dates and go to the guarantee motive
// memory, and the gross-income concept "900" is spread over the declaration's jurisdictions.
// The general budget form supplies gTiptaxG (the TIPTAX code of the lines to guarantee) and
// QDDTREGSUS of its declaration (the suspension term in days).
namespace BPrgn {

// The lines of the settlement pIliq appended to pLit, equal tax, type and motive summed (blanks
// around the motive do not count). The memory starts afresh and is rounded to 2 places at the
// end. False, with a box shown and no line for that group, when a "900" group finds no
// jurisdiction valid at the operation date or would give one of them a negative share; the
// other groups still load. Errors reach the caller.
bool CargaConceptosLiq(const QString &pIliq, CLitMen &pLit, const QString &pTiptaxG,
                       const Value &pQddtRegSus);

// Due date, dd/mm/yyyy, of a line to guarantee from the date: the declaration's suspension term
// for a motive that follows it under a suspensive subregime, else the motive's own days.
QString CalculaVencimientoGarantia(const QString &pMotivo, const QString &pFecha,
                                   const Value &pQddtRegSus);
// The date plus the days of the motive valid at it; the date itself without one.
QString CalculaPlazoMotivo(const QString &pMotivo, const QString &pFecha);

// The memory of a pending settlement that is to be paid or guaranteed: the amount of every
// line to guarantee under its motive, starting afresh; no rounding.
void CargaMotivosGarantia(CLitMen &pLit, const QString &pTiptaxG);

} // namespace BPrgn
