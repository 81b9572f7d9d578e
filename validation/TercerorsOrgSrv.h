#pragma once

#include "Decimal.h"

#include <QString>

class Recordset;

// What the central system says about intervening agencies: the prior interventions of a
// declaration (sd_consip) and the check of cancelled lines of entries with an intervening agency
// (sd_canito).
namespace TercerorsOrg {

// The two record sets of the prior-intervention query, empty: the interventions (C1 agency, C2
// its name, C3 state, C4 level, C5 officialization date, C6 comment date, C7 comment) and the
// item balances (C1 item, C2 position, C3 unit, C4 declared, C5 available, C6).
void CreaRsConSip(Recordset &pRsSip, Recordset &pRsSaldos);

// Asks sd_consip for the declaration and adds a row per reply row: rows marked exactly "SIP" to
// pRsSip, the others to pRsSaldos; both left on their first row. Every failure raises: 16 with
// message 16's text when the request was not sent, -9999 with the server's text for an empty,
// "!OK" or "ERR" status.
bool CallSrvConSip(const QString &pDestinacion, Recordset &pRsSip, Recordset &pRsSaldos);

// The cancelled lines to check (IddApu, NartApu, IsbtApu, qsbtapu, qsbtapu_ori) and the
// check's result (OK, C1 to C3, C4 the position of an accepted line), empty.
void CreaRsCanIto(Recordset &pRsLineas, Recordset &pRsResultado);

void AgregaLineaApu(const QString &pIddApu, const QString &pNartApu, const QString &pIsbtApu,
                    const Decimal &pCantidad, const Decimal &pCantOri, Recordset &pRsLineas);

// The data of the item that cancels, as every sd_canito request repeats it in its header row.
struct DatosItemIto
{
    QString iddt;          // the open declaration (its DDT row gives the header's first cells)
    QString origen;        // country of origin
    QString procedencia;   // country of provenance
    QString posicion;      // tariff position
    Decimal precioUnitario;
    QString unidad;        // declared unit
    QString procDdt;       // national code of PROCDDT (option 1; 3 on the post-shipment form)
    Decimal cantDcl;       // declared quantity
    QString unidadEst;     // statistical unit
    Decimal cantEst;       // statistical quantity
    QString estado;        // state of the goods
    QString sufijos;       // value suffixes, may be empty
};

// Sends the lines of pRsLineas to sd_canito, at most 239 a request, each request with the same
// header row, and appends every reply line to pRsResultado (left on its first row). True when
// every request was answered; a refused line is a result row, not a failure. pMsg blank shows
// the failures in boxes; otherwise ("0") they come back in it: "No existen datos de la
// declaracion" without the DDT row (nothing is sent), message 14 or 16 when a request could not
// be sent, the server's text for an empty, "!OK" or "ERR" status. The rows of requests already
// answered stay.
bool CallSrvCanIto(const DatosItemIto &pItem, Recordset &pRsLineas, Recordset &pRsResultado,
                   QString &pMsg);

// The check of one cancelled line: its result record set goes to pRsResultado.
bool ValidaCancelacionIto(const QString &pIddApu, const QString &pNartApu, const QString &pIsbtApu,
                          const Decimal &pCantidad, const Decimal &pCantOri,
                          const DatosItemIto &pItem, Recordset &pRsResultado, QString &pMsg);

} // namespace TercerorsOrg
