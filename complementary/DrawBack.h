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

// The drawback code (CSTADBK, empty for none) of the subregime's STA row valid at the
// operation date. Without one, message 410 (shown when pMsg is empty or blank, else "410" in
// pMsg) and False, pCStaDbk untouched.
bool ObtieneCstaDbk(const QString &pCodigo, QString &pCStaDbk, QString &pMsg);

// The first two drawback lines of the item (DBK, ordered by cancelled declaration, item and
// sub-item): position, tax code and amount of the first, tax code and amount of the second.
// Outputs stay as they were when there are none.
void ObtieneDbkDeItem(const QString &pIddt, const QString &pNart, QString &pTax1, Decimal &pMonto1,
                      QString &pTax2, Decimal &pMonto2, QString &pNcm);

// Asks sd_dbk for one cancelled line (as SrvSdDbk). The reply's first line lands in
// pRespuesta.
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

// Ties each reply row to the request line it answers and gives it that line's IDDAPU,
// NARTAPU and ISBTAPU: a refused row by the declaration, item and sub-item it names (C1 to
// C3); an accepted row, which names only the declaration (C1), to the first line of that
// declaration not yet answered, or else to the first line not yet answered. A row left over
// gets none.
void Enlaza(const QList<LineaDbk> &pSolicitud, QList<RespuestaCancelacion> &pRespuesta);

// Sends the request's lines to sd_dbk in one request: the header (CUIT, position, unit, the
// declared quantity as a regional number, procedure, "0"), then per line the declaration,
// item and sub-item without leading zeros, the quantity with two places, file, order number,
// certificate and initial quantity with two places. Status "OK" or "ERR" is an answer: one row
// per reply line, an accepted one ("OK") with C1, C2, C3, Q630, TAX632, Q632, QETI and QIIM
// from its cells, NCMS TABON yes when C2 is not pPosicion, else TABON no; a refused one with
// its text in OK and C1 to C3 only. Each row also gets, from the request line it answers,
// IDDAPU, NARTAPU and ISBTAPU (Enlaza). False: message 16 when the request was not sent (also for a
// pMsg other than "" and "0"), cell (0,1) for an empty or "!OK" status, the error's text for
// an item number or a reply amount that does not read; shown when pMsg is empty or blank, else
// returned in it.
bool SrvSdDbk(const QString &pCuit, const QString &pPosicion, const QString &pUnidad,
              const Decimal &pCantDcl, const QString &pProcDdt,
              const QList<LineaDbk> &pSolicitud, QList<RespuestaCancelacion> &pRespuesta,
              QString &pMsg);

} // namespace DrawBack
