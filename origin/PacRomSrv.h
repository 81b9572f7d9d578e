#pragma once

#include "Decimal.h"

#include <QString>

#include <optional>

class MensajeSrv;
class QWidget;

// The central system's check of one PAC/ROM line ("sd_pac"): the request built from a line
// and the declaration it belongs to, and the refusal codes of the reply turned into the
// broker's messages. The certification window and the post-shipment correction both send it.
namespace PacRomSrv {

// One PAC/ROM line as the fields hold it.
struct LineaPac
{
    QString item;        // the declaration's item (NARTEXT; "0000" form or a plain number)
    QString destino;     // the certifying destination
    QString itemDestino; // its item, as typed
    QString pais;        // its country; "200" is the system's own
    QString unidad;      // statistical unit code
    Decimal cantidad;    // statistical quantity
};

// The certifying destination's item as the request carries it: "0000" form for the
// system's own country, as typed otherwise.
QString ItemPedido(const QString &itemDestino, const QString &pais);

// Whether the number ends in a digit (a DUA number) and, if so, whether it is the right one:
// 0 no DUA number (also empty), 1 right check digit, -1 wrong. The office is not used.
int CheckPACFmtVelna(const QString &aduana, const QString &numero);

// The mark code the line of an item (four digits) of the declaration is sent with: "CCPAC"
// or "CCROM" after the first active PAC/ROM mark of the item (value 1, national code neither
// "EE" nor "RC"); "" when it has none and needs no remote check.
QString MarcaControl(const QString &iddt, const QString &item);

// Whether the reply's importer/exporter verdicts count: PTR "CTRCUIT" option 1 is "S". A
// missing row leaves them off.
bool ControlImportador();

// The 13 cells of row 0 for a line of the declaration iddt, with the mark code ("CCPAC" or
// "CCROM") and the closing cell (0,12): "N" from the certification window, the declaration's
// identifier from the post-shipment correction. The item's NART and position and the
// importer/exporter's CUIT are read for iddt.
void ArmaPedido(MensajeSrv &msg, const QString &iddt, const LineaPac &linea,
                const QString &marca, const QString &cierre);

// What the reply says: its status (0,0) and its verdict (0,1).
struct Respuesta
{
    QString estado, codigo;

    // The service failed ("ERR", "!OK" or no status): the reply says nothing of the line.
    bool fallida() const;
};

// Sends the request; nullopt when it could not be sent (the service client showed why).
std::optional<Respuesta> Consulta(const QString &iddt, const LineaPac &linea,
                                  const QString &marca, const QString &cierre);

// The message of a refusal code for the line; "" when the text is none of the eleven codes,
// or an importer/exporter code while that control is off.
QString MensajeCodigo(const QString &codigo, const LineaPac &linea, bool controlImportador);

// The refusal a reply carries for the line, "" when the line is accepted. A code gives its
// message; otherwise a failure status ("ERR", "!OK" or none) refuses with the server's text.
QString Rechazo(const Respuesta &r, const LineaPac &linea, bool controlImportador);

// The whole check of the certification window: sends the line of the open declaration
// (Constantes::gIddtActual) and shows a refusal in a box titled "Errores Zel Velna". True
// when the line is accepted.
bool SrvSdPac(const LineaPac &linea, const QString &marca, QWidget *parent = nullptr);

} // namespace PacRomSrv
