#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

// The work file of the guarantee query, "CGAR.TMP" in the work folder: one record per reply
// cell of sd_consgar, 17 for each guarantee listed, in the order of the list. The query
// writes it, the detail window reads one guarantee's block from it, leaving the query
// deletes it.
namespace ConsGar {

constexpr int CeldasGarantia = 17;
using Garantia = std::array<QString, CeldasGarantia>;

QString ArchivoCGar();

// Writes the listed guarantees, replacing what an earlier query of the same opening left.
void GuardaCGar(const QList<Garantia> &pGarantias);
// The first block whose first cell is the guarantee number; nothing without a file or block.
std::optional<Garantia> LeeGarantia(const QString &pNumero);
void BorraCGar();

// Whether a reply row is listed under the query's state and type filters (empty: no filter).
bool PasaFiltros(const Garantia &pFila, const QString &pEstado, const QString &pTipo);

} // namespace ConsGar
