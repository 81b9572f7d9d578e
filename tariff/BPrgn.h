#pragma once

#include <QString>

// The general budget's checks and totals that the declaration-level tariff input carries. The
// yes/no answers are the TABON codes Constantes::gSi and gNo, as the control takes them.
namespace BPrgn {

// The items' liquidation totals of a declaration, each rounded to 2 decimals in wire form
// ("0" when there is none): of TIPTAX option 1 (to guarantee), of option 0 (to pay) and the
// benefits. Header rows ("0000") never count. Errors gain " - BPrgn.PrgnAraCalcula"; totals
// not reached by then stay "0".
void PrgnAraCalcula(const QString &pIddt, QString &pTotal1, QString &pTotal0,
                    QString &pTotalBeneficios);

// The late-fine and IGCO flags of a declaration. False, both flags no, without a TPR row or
// when the deadline constants cannot be had (the service's box, or message 4033 for a reply
// without constants). An empty arrival date is no late fine. Otherwise the fine applies when
// the term counted from the day after arrival ends on or before the operation date. Errors
// gain " - BPrgn.CalculaMultaPlazo".
bool CalculaMultaPlazo(const QString &pIddt, const QString &pArribo, QString &pMulta,
                       QString &pIgco);

// Whether the header holds the document, presented.
QString DocumentoPresentado(const QString &pIddt, const QString &pCodDoc);
// Invoice and transport title: presented, or not required by the subregime at the date.
QString VerifFactura(const QString &pIsta, const QString &pIddt, const QString &pFecha);
QString VerifTituloTransporte(const QString &pIsta, const QString &pIddt, const QString &pFecha);
// A document code that is a certificate of origin at the operation date.
bool EsCertificadoOrigen(const QString &pCodDoc);
// No when one of the declaration's documents, header or item, is a certificate of origin not
// presented.
QString VerifCertOrigen(const QString &pIddt);
// "T" or "C" for the destination type held inside the declaration's transfer code (STATD
// option 1 or 3), else "".
QString ObtieneTipoTLD(const QString &pIddt);
// A destination type that is suspensive at the operation date (CSTASUSPEN yes, or "E").
bool EsRegimenSuspensivo(const QString &pIsta);
// The complementary-data code marked special (ZCPESP option 2) valid at the date. Without one,
// False and pCodigo holds the marker itself.
bool ObtieneZcpEspecial(const QString &pFecha, QString &pCodigo);
// The packaging nature of the declaration's first package; "VAR" without packages.
QString ObtieneNatEmbalaje(const QString &pIddt);

} // namespace BPrgn
