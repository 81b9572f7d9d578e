#pragma once

#include <QString>

#include <functional>

class QWidget;
class QuorTrjChipM;

// What the connect commands need to identify the user before the sign-in form: Inicio.CallTrj,
// the one entry to the chip card ("Conexion", "ChkPass", "Hist") which, with card mode off
// and the flag set, shows the fiscal-key sign-in window instead. The chip card and the
// fiscal-key window are built apart and install the operation here.
//
// The operation hands the six texts to the card in this order and, on success, leaves the
// card's (or the fiscal-key window's) values in Inicio::gIdUsuario, gCuit and gTipoTarjeta.
// True: the card operation succeeded, or card mode is off and nothing was to be done, or the
// fiscal-key sign-in produced a user identifier.
namespace Identificacion {

using CallTrj = std::function<bool(QString &pOperacion, QString &pTexto2, QString &pTexto3,
                                   QString &pTexto4, QString &pTexto5, QString &pTexto6,
                                   bool &pClaveFiscal, QWidget *pVentana)>;

// Installs the operation; returns the one it replaces (empty: none installed).
CallTrj instala(CallTrj operacion);
bool instalada();

// The program's operation, installed at start-up: with card mode on, the card's operation with
// the six sign-in values copied to the card before and five of them back after success; with
// card mode off and the flag set, the fiscal-key window. Any error is fatal.
bool ConTarjetaOClaveFiscal(QuorTrjChipM &tarjeta, QString &pOperacion, QString &pTexto2, QString &pTexto3,
             QString &pTexto4, QString &pTexto5, QString &pTexto6, bool &pClaveFiscal,
             QWidget *pVentana);
void instalaPrograma();

} // namespace Identificacion

namespace Inicio {

// Runs the installed operation. Without one the commands that reach here are not available;
// reaching it anyway is a fault of the program (error 91).
bool CallTrj(QString &pOperacion, QString &pTexto2, QString &pTexto3, QString &pTexto4,
             QString &pTexto5, QString &pTexto6, bool &pClaveFiscal, QWidget *pVentana);

} // namespace Inicio
