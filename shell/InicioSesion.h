#pragma once

#include "FConexion.h"

#include <QString>

// The shell's steps of a sign-in, run by the sign-in form once the user has been identified,
// and the hand-over of a post-shipment filing to the customs connection component.
namespace Inicio {

// Records the program version, this installation's identifier, and signs in on the customs
// connection component at the chosen office; the declarant's name goes to
// Constantes::gDescDesp and Inicio::gDescAgente, and with the chip card the agent type to
// Constantes::gTipoAgente. A refusal or any other failure is shown ("[n] description", title
// "ZUR") and answers False.
bool IniciaSesion(QString &pVersion);

// Writes PRM row "ZelID" with this installation's identifier when the row is new or the
// database is the embedded one ("SRV" empty or exactly "(local)"); a database on a named
// server keeps the identifier of the installation that signed in first. False on any failure,
// with nothing shown; `motivo`, when given, then receives the failure's description.
bool GrabaZelID(QString *motivo = nullptr);

// Opens (-1) or closes (the items sent) the post-shipment filing of a declaration on the
// customs connection component. A refusal shows its description (title "ZUR"); False.
bool EnviaIddtSesion(QString &pDeclaracion, qint16 &pValor);

// The steps above and the version's, as the sign-in form runs them.
FConexion::Pasos PasosIngreso();

} // namespace Inicio
