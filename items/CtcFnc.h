#pragma once

#include <QString>

class CCtc;

// Checks of type-and-classification certificates that the item form needs.
namespace CtcFnc {

// True when the motive of the declaration (MOT row of DDT.CDDTMOT valid at the operation
// date) asks for certificates: its CMOTCTC is the yes code. pMensaje is not written. Errors
// gain " - BCompartido.VerifIngCtc".
bool VerifIngCtc(const QString &pIddt, QString &pMensaje);

// Asks the central system (sd_valctc) for a certificate of the importer/exporter for the
// position and unit, and loads it with its input lines into pCtc. Failures are shown (empty
// error text) or returned in the error text: message 16 when the request was not sent, the
// server's text when it refused, the description of a reply that does not read.
bool SrvSdValCtc(const QString &pIctc, const QString &pCuit, const QString &pPosicion,
                 const QString &pUnidad, CCtc &pCtc, QString &pMsg);

} // namespace CtcFnc
