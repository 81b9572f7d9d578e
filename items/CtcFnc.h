#pragma once

#include <QString>

// Checks of type-and-classification certificates that the item form needs.
namespace CtcFnc {

// True when the motive of the declaration (MOT row of DDT.CDDTMOT valid at the operation
// date) asks for certificates: its CMOTCTC is the yes code. pMensaje is not written. Errors
// gain " - BCompartido.VerifIngCtc".
bool VerifIngCtc(const QString &pIddt, QString &pMensaje);

} // namespace CtcFnc
