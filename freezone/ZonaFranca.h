#pragma once

#include <QString>

class MensajeSrv;

// The free-zone module: the check of a free-zone declaration number, the descriptions of the
// reference codes its windows show, the check of a tariff position as the query windows type
// it, and the reading of the central system's replies to the free-zone services.
namespace ZonaFranca {

// The reference of the last data reply of the presentation or annulment window, sent back with
// the action request of the same window.
extern QString gRefDeclaracion;

// Check letter, destination type valid at the operation date, free-zone type by mode (1: the
// type of option 2 of TIPEMS; 2: either option 1 or 2; other modes: none) and the signed-in
// customs office. Each failure shows its numbered message and gives False.
bool ValidaDestinacionZF(const QString &pDestinacion, qint16 pModo);

// Descriptions valid at a date; an empty text when there is none.
QString DescCondicionVenta(const QString &pCodigo);
QString DescDepositoAduana(const QString &pDeposito, QString &pFecha, const QString &pAduana);
QString DescDestinacion(const QString &pDestinacion, QString &pFecha);
QString DescUnidad(const QString &pUnidad);

// A tariff position as "9999.99.99.999L": the format (positions beyond the text count as
// empty), at most 16 characters and the check letter. False gives the message number 2041.
bool VerifFormatoPosicion(const QString &pPosicion);
bool VerifPosicion(const QString &pPosicion, int &pMensaje);
inline constexpr int MsgPosicionInvalida = 2041;

// The operation date as the free-zone requests carry it: ddmmyyyy.
QString FechaOperacionWire();

// The status of a reply: "" or "!OK" or "ERR" is a refusal; the text to show is the central
// system's (cell (0,1)), or a text of our own when it sent none.
bool RespuestaRechazada(const MensajeSrv &pMsg, QString &pTexto);

} // namespace ZonaFranca
