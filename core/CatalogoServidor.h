#pragma once

#include "Value.h"

#include <QString>

class CDataBase;

// The server of a service and the text form of request cells.
namespace Catalogo {

// The host "(VELNA)" of a row of table SRV: the central system's address of this workstation.
extern const QString HostCentral;
// That address as host:port: setting "VELNA"; else $ZEL_VELNA (set by `make run`); else
// velna-sim's fixed loopback address.
QString DireccionCentral();

// The server, instance and port of a service, from the rows of table SRV of the signed-in
// office's main host (Constantes::gMainHost): the service's own row (exact name), else the
// last fallback row "DEFAULT" (any letter case). A row whose host is HostCentral gives
// DireccionCentral() and no port. An empty instance becomes "PRUEBA". True when
// a server was found. pErrCode empty: failures are shown in a box; otherwise they are
// returned as "14" and nothing is shown. The out values are only assigned from a chosen row:
// callers pass empty texts.
bool ObtieneServidor(const QString &pServicio, QString &pHost, QString &pInstancia, QString &pPort,
                     QString &pErrCode);

// The same choice of row for any main host, on the given database, without any report: True
// when a server was found. Database failures reach the caller.
bool BuscaServidor(CDataBase &db, const QString &pMainHost, const QString &pServicio,
                   QString &pHost, QString &pInstancia, QString &pPort);

// A field value as the services expect it: 0 text, 1 date ddmmyyyy, 2 whole number, 3 to 6
// decimals with 2, 3, 4 or 6 places and "." as separator; an empty value gives "" (modes 0
// and 1) or "0" (modes 2 to 6); any other mode gives "". A value that does not convert raises.
QString FormatoCampo(const Value &pCampo, int pModo);

} // namespace Catalogo
