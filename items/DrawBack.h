#pragma once

#include "Decimal.h"

#include <QString>

class RespuestaCancelacion;

// The drawback rules an item's cancellations need.
namespace DrawBack {

// True when the open subregime's drawback code pCStaDbk is the drawback one (ESN option 3)
// and the cancelled declaration's subregime (characters 6 to 9 of pIddtApu) has the code of
// ESN option 2 at the operation date. Only numbers of kind 0 or 2 are considered. A cancelled
// subregime without a valid STA row is message 410: shown when pMsg is empty or blank, else
// "410" in pMsg; False.
bool EsCancelDbk(const QString &pCStaDbk, const QString &pIddtApu, qint16 pTipo, QString &pMsg);

// The first two drawback lines of the item (DBK, ordered by cancelled declaration, item and
// sub-item): position, tax code and amount of the first, tax code and amount of the second.
// Outputs stay as they were when there are none.
void ObtieneDbkDeItem(const QString &pIddt, const QString &pNart, QString &pTax1, Decimal &pMonto1,
                      QString &pTax2, Decimal &pMonto2, QString &pNcm);

// Asks sd_dbk for one cancelled line. The reply (OK, C1, C2, C3, Q630, TAX632, Q632, NCMS,
// QIIM, QETI) lands in pRespuesta. False, with message 16 or the server's text (shown when
// pMsg is empty or blank), when the service did not answer.
bool ValidaCancelacionDbk(const QString &pIddApu, const QString &pNartApu, const QString &pIsbtApu,
                          const Decimal &pCantidad, const QString &pExpte, qint32 pNroOrden,
                          const QString &pCertif, RespuestaCancelacion &pRespuesta,
                          const QString &pCuit, const QString &pPosicion, const QString &pUnidad,
                          const Decimal &pCantDcl, const QString &pProcDdt,
                          const Decimal &pCantOri, QString &pMsg);

} // namespace DrawBack

#include <QList>

// Lines of one drawback request to sd_dbk, and the reply's rows.
namespace DrawBack {

struct LineaDbk
{
    QString IddApu;
    QString NartApu;
    QString IsbtApu;
    Decimal qsbtapu;
    QString expte;
    qint32 nroorden = 0;
    QString certif;
    Decimal qsbtapu_ori;
};

// An empty request and an empty reply.
void CreaRsDbk(QList<LineaDbk> &pSolicitud, QList<RespuestaCancelacion> &pRespuesta);

void AgregaRegDbk(const QString &pIddApu, const QString &pNartApu, const QString &pIsbtApu,
                  const Decimal &pCantidad, const QString &pExpte, qint32 pNroOrden,
                  const QString &pCertif, const Decimal &pCantOri, QList<LineaDbk> &pSolicitud);

// Sends the request's lines to sd_dbk in one request. The reply gets one row per reply line (OK,
// C1, C2, C3, Q630, TAX632, Q632, NCMS, QIIM, QETI) and, from the request line it answers,
// IDDAPU, NARTAPU and ISBTAPU. False, with message 16 or the server's text (shown when pMsg is
// empty or blank), when the service did not answer.
bool SrvSdDbk(const QString &pCuit, const QString &pPosicion, const QString &pUnidad,
              const Decimal &pCantDcl, const QString &pProcDdt,
              const QList<LineaDbk> &pSolicitud, QList<RespuestaCancelacion> &pRespuesta,
              QString &pMsg);

} // namespace DrawBack
