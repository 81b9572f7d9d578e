#pragma once

#include "MensajeSrv.h"

#include <QString>

#include <memory>

// The client of the central system's services. The caller fills a grid, the client finds the
// service's server in table SRV, sends the grid and, on the checked path, judges the status of
// the reply in cell (0,0).
//
// The error text chooses how failures are reported: empty (blanks count as empty) shows them
// in message boxes; "0" shows nothing and returns a code in it: "14" no SRV row (only from
// LlamaServicio), "16" not sent or a run-time failure, or the caller's failure message number.
namespace ZelSrv {

// Finds the server and sends. True when the reply is in the grid; its status is not looked
// at. An error text other than "" or "0" on entry sends nothing. When the look-up fails the
// grid is released.
// The two modes of the service helpers: with an empty error text they show their boxes,
// otherwise they return the message in it.
bool EsInteractivo(const QString &pErrText);

bool LlamaServicio(const QString &pServicio, std::unique_ptr<MensajeSrv> &pMsg, QString &pErrText);

// Sends through LlamaServicio and checks the status: empty or "!OK" is the failure message,
// "ERR" the server's text of cell (0,1), anything else success. Title and failure are numbers
// of table ERR; failure 0 skips the check. After False the grid is released.
bool EjecutaServicio(const QString &pServicio, std::unique_ptr<MensajeSrv> &pMsg, int pTitulo,
                     int pMsgErr, QString &pErrText);

// The words of a refusal as the central system gave them, trimmed; a refusal that came without
// words says that the central system gave no reason, so that its box is never empty.
QString MotivoRechazo(const QString &pTexto);

} // namespace ZelSrv
