#pragma once

#include "Decimal.h"
#include "LeeArchivo.h"

#include <QString>

#include <functional>

class Recordset;

// The item check run of an imported declaration and the checks of the item tables it calls.
// They work on the work record set the reading passes filled, record their findings with
// AgregaError and save every change of the record set at once.
namespace LeeArchivo {

// Set while the run examines an item that has cancellation lines; the advantage check reads it.
extern bool gItemConCancelaciones;

// How the run reports its progress: the caption of the progress label and one step of the
// activity bar (which also lets the message loop run). Either may be empty.
struct AvanceItems
{
    std::function<void(const QString &)> leyenda;
    Paso paso;
};

// A check of one block of an item table that this run does not own (complementary
// information, documents): given the work record set filtered to the block.
using ChequeoBloque = std::function<bool(Recordset &)>;
struct ChequeosAjenos
{
    ChequeoBloque cpl; // called for every CPL block, also an empty one
    ChequeoBloque dvd;
};

// The run over every item, then the totals against the header and the clean-up of the item
// fields. False when a finding blocks the insertion; True also when the user cancelled (the
// caller reads gCancelar). The unit check asks the user through the dialogs seam.
bool DepuraItems(Recordset &rs, const AvanceItems &avance = {},
                 const ChequeosAjenos &ajenos = {});

// Whether the item's quantities agree where their units make them comparable ("01" is the
// kilogram); each disagreement is one entry of the item.
bool VerificaCantidades(const QString &unidadEst, const Decimal &cantEst,
                        const QString &unidadEsp, const Decimal &cantEsp,
                        const QString &unidadDcl, const Decimal &cantDcl, const Decimal &kilos,
                        int item);

// The per-block checks of the item tables; the record set comes filtered to the block.
bool DepuraRTL(Recordset &rs, int orden);
bool DepuraDCN(Recordset &rs);
bool DepuraSBT(Recordset &rs, int orden, const QString &posicion, const QString &indSufijos,
               int item, int bloque);
bool DepuraSRG(Recordset &rs);

// Removes the ART lines of fields the destination type's item indicator row does not have
// (the fixed item fields stay); False, removing nothing, without that row.
bool DepuraCamposART(Recordset &rs);

// Checks and normalises the value suffixes of a tariff position. `mensaje` must come
// non-empty ("0") for the checker to hand its failures back rather than show them; on False
// it holds the reason.
bool ValidaSufijos(const QString &posicion, QString &sufijos, QString &mensaje);

} // namespace LeeArchivo
