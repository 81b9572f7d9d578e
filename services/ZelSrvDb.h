#pragma once

#include "Decimal.h"

#include <QString>

class MensajeSrv;
class Recordset;

// The manifest and payment exchanges with the central system, between its replies and the
// in-memory record sets or the local settlement tables.
namespace ZelSrvDb {

// The title rows of a title (prefix and number) on one manifest (16 characters) or on every
// manifest (empty), for the origin letter ("B" packages, "C" package query); sd_mani, page by
// page. pRsTitulos is closed (laid out here) or open with the titles layout (rows are added).
// True: every page read, pCantManif counts the rows whose manifest differs from the row before.
// False: pErrorCode 15 (the service failed; its box was shown), 210 (a page without title
// rows), or 0 after an unreadable reply (shown in an error box). The rows of the pages read
// before the failure stay in pRsTitulos, and pCantManif counts them.
bool ConsultaManifiesto(const QString &pPrefijo, const QString &pNumero, const QString &pManifiesto,
                        const QString &pOrigen, qint16 &pCantManif, Recordset &pRsTitulos,
                        qint32 &pErrorCode);

// Lays out the 26 fields of the titles record set and opens it in memory.
void CreaRsTitulos(Recordset &pRs);

// The lines of a title on a manifest; sd_lineas. The error text chooses the mode as for the
// service client. Once the service answers, pRsLineas is replaced by a new lines record set;
// True when it holds every line, on its first row, and pPesoTotal the sum of their gross
// weights. No line: message 5031 (box titled "Información", or the error text "5031").
// Failures of the reading (a number beyond its field) reach the caller, and leave pRsLineas
// empty.
bool ConsultaLineas(const QString &pManifiesto, const QString &pPrefijo, const QString &pNumero,
                    const QString &pFraccion, const QString &pOrigen, Recordset &pRsLineas,
                    Decimal &pPesoTotal, QString &pErrText);

// Pays the settlement pIliq: the request of sd_pago built from LIQ, LIT, LCF, LGP and LPP.
// True when the central system registered the payment. A refusal ("OK" alone) shows its text
// titled with message 50; failures of the service client are shown by the client. Database and
// conversion failures reach the caller.
bool EnviaPago(const QString &pIliq);

// The blocks of the payment request, written from row pFila on; pFila ends past the last row
// written. LIQ: the settlement header row, when there is one. The others: an opening label row,
// one row per line, a closing label row (the tax lines are labelled "LIQ").
void AgregaLIQ(MensajeSrv &pMsg, const QString &pIliq, qint32 &pFila);
void AgregaLIT(MensajeSrv &pMsg, const QString &pIliq, qint32 &pFila);
void AgregaLCF(MensajeSrv &pMsg, const QString &pIliq, qint32 &pFila);
void AgregaLGP(MensajeSrv &pMsg, const QString &pIliq, qint32 &pFila);
void AgregaLPP(MensajeSrv &pMsg, const QString &pIliq, qint32 &pFila);

// The look-up list of the sign-in's office field: description and code (LBUR, CBUR) of the
// offices valid at the operation date, by description.
QString ConsultaAduanasVigentes();

} // namespace ZelSrvDb
