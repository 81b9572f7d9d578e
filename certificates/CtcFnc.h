#pragma once

#include "Decimal.h"

#include <QList>
#include <QString>

class CCtc;
class Recordset;
class RespuestaCancelacion;

// Checks of type-and-classification certificates that the item form needs.
namespace CtcFnc {

// True when the motive of the declaration (MOT row of DDT.CDDTMOT valid at the operation
// date) asks for certificates: its CMOTCTC is the yes code. pMensaje is not written. Errors
// gain " - CtcFnc.VerifIngCtc".
bool VerifIngCtc(const QString &pIddt, QString &pMensaje);

// Asks the central system (sd_valctc) for a certificate of the importer/exporter for the
// position and unit, and loads it with its input lines into pCtc. Failures are shown (empty
// error text) or returned in the error text: message 16 when the request was not sent, the
// server's text when it refused, the description of a reply that does not read.
bool SrvSdValCtc(const QString &pIctc, const QString &pCuit, const QString &pPosicion,
                 const QString &pUnidad, CCtc &pCtc, QString &pMsg);

// One row of the reply of sd_verctc: OK is "OK" or the server's reason; C1 the certificate, C2
// the line, C3 its version, C4 the residue percentage (these two only on an "OK" row).
struct VerificacionCtc
{
    QString OK;
    QString C1;
    qint32 C2 = 0;
    qint32 C3 = 0;
    Decimal C4;
};

// A certificate and one of its input lines, to be verified.
struct LineaCtc
{
    QString ictc;
    qint32 linea = 0;
};

// A cancelled line to be charged to a certificate: declaration, item, sub-item, the quantity
// and a second quantity of the line (the item form passes the quantity again).
struct LineaCancCtc
{
    QString IddApu;
    QString NartApu;
    QString IsbtApu;
    Decimal qsbtapu;
    Decimal qsbtapu_ori;
};

// An empty request and an empty reply of sd_verctc.
void CreaRsVerCtc(QList<LineaCtc> &pRsIn, QList<VerificacionCtc> &pRsOut);
void AgregaRegVerCtc(const QString &pIctc, qint32 pNlins, QList<LineaCtc> &pRsIn);

// Asks sd_verctc for the lines (row 0: CUIT, the position's first 10 characters, unit) and
// appends one reply row per line to pRsOut. False when the service could not be run (message
// 16, titled with text 1090), refused the request (the server's text) or its reply did not read
// (text 145): shown in a box when pMsg is empty or blank, else returned in it. The hourglass
// shows meanwhile.
bool SrvSdVerCtc(const QString &pCuit, const QString &pPosicion, const QString &pUnidad,
                 const QList<LineaCtc> &pRsIn, QList<VerificacionCtc> &pRsOut, QString &pMsg);

// SrvSdVerCtc for one line, into a new reply.
bool VerificaCtc(const QString &pIctc, qint32 pNlins, QList<VerificacionCtc> &pRsOut,
                 const QString &pCuit, const QString &pPosicion, const QString &pUnidad,
                 QString &pMsg);

// An empty request and an empty reply of sd_canctc.
void CreaRsCancCtc(QList<LineaCancCtc> &pRsIn, QList<RespuestaCancelacion> &pRsOut);
void AgregaRegCancCtc(const QString &pIddApu, const QString &pNartApu, const QString &pIsbtApu,
                      const Decimal &pQSbtApu, const Decimal &pQSbtApuOri,
                      QList<LineaCancCtc> &pRsIn);

// The check of cancelled lines against a product certificate (sd_canctc): header CUIT, the
// position's first 10 characters, unit, certificate, procedure; per line the item and
// sub-item without leading zeros and the two quantities with two places. One reply row per
// line: OK "OK" with C1 to C4 and C5 (a whole number), or the refusal in OK with C1 to C3.
// "ERR" is an answer. False with the failure text (shown when pMsg is empty or blank):
// message 16 when not sent, cell (0,1) for an empty or "!OK" status, the error's text for an
// item number or C5 that does not read; rows read before it stay.
bool SrvSdCanCtc(const QString &pCuit, const QString &pPosicion, const QString &pUnidad,
                 const QString &pIctc, const QString &pProc, const QList<LineaCancCtc> &pRsIn,
                 QList<RespuestaCancelacion> &pRsOut, QString &pMsg);

// SrvSdCanCtc for one line; its reply row lands in pRespuesta.
bool ValidaCancelacionCtc(const QString &pIddApu, const QString &pNartApu, const QString &pIsbtApu,
                          const Decimal &pCantidad, const QString &pIctc,
                          RespuestaCancelacion &pRespuesta, const QString &pCuit,
                          const QString &pPosicion, const QString &pUnidad,
                          const QString &pProcDdt, const Decimal &pCantOri, QString &pMsg);

// The two record sets of a certificate query, fabricated empty: the certificates (C1 to C15,
// C2 the version as a whole number) and their input lines (CTC, VERSION, C1 to C6, texts).
void CreaRsConCtc(Recordset &pRsCtc, Recordset &pRsIns);

// Asks sd_conctc for the signed-in declarant's certificates by identifier, state and
// importer/exporter CUIT (each may be empty) and adds one record per reply row, in reply
// order: a "CTC" row to the certificates, any other to the input lines. Failures as
// SrvSdValCtc reports them; records already added stay.
bool SrvSdConCtc(const QString &pIctc, const QString &pEstado, const QString &pCuit,
                 Recordset &pRsCtc, Recordset &pRsIns, QString &pMsg);

// The transfer-data record set, fabricated empty: C1 text 14, C2 whole number, C3 text 14, C4
// text 5, C5 and C6 text 14.
void CreaRsTrfDdt(Recordset &pRs);

// Asks sd_gtrfddt for a declaration to be transferred to the centralizer (its external
// identifier and the signed-in declarant's CUIT) and adds one record per item row of the
// reply: C1 the external item number and C2 the item number, C3 the position, C4 the declared
// unit, C5 the declared and C6 the available quantity as the reply has them. Failures as
// SrvSdValCtc reports them; records already added stay.
bool SrvSdGtrfDdt(const QString &pIddtext, Recordset &pRs, QString &pMsg);

} // namespace CtcFnc
