#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The reference look-ups of the cash-guarantee form: the type pairs of CMT and CTM and the
// motives of MGA, valid at the operation date.
namespace ConstitGtiasDb {

// The pair of a guarantee type and a motive: whether it exists, and its memory-of-motives
// code (TCMTREQ, a TABON code).
struct ParMotivo
{
    QString requiereMemoria;
};
std::optional<ParMotivo> ParTipoMotivo(const QString &pTipo, const QString &pMotivo);

// Whether the guarantee type admits the currency.
bool ParTipoMoneda(const QString &pTipo, const QString &pMoneda);
// The currencies the guarantee type admits, in the order the table gives them; empty when it
// has no valid pair.
QStringList MonedasDelTipo(const QString &pTipo);

// The abbreviation (LMGAABR) of a guarantee motive; empty when it has no valid row.
QString AbreviaturaMotivo(const QString &pMotivo);

} // namespace ConstitGtiasDb
