#pragma once

#include <QString>

#include <functional>

// The official registration of the open declaration ("&Oficializar") and the interface files
// written after it.
namespace Inicio {

// Registers the open declaration with the central system and completes it here: stamps its
// state, writes the interface files when "GenInter" is "S", prints the official forms, deletes
// the local copy, puts the menus in the connected state with no declaration open, and records
// the number on the chip card (user type "D" excepted). False when it was not registered here
// (nothing changed; the menus ready to officialize again, or, when the central system may have
// registered it, not until the declaration is opened anew). The local copy goes only once the
// state is stamped and the official forms were printed; otherwise it stays, and the broker is
// told.
bool OficializaDeclaracion();

// The registration itself: the item count, then the connection component's call. True when the
// component returned an official number (shown to the user and kept in gNroOficializacion); the
// five texts receive the number, channel, "morado", branch and date. An empty number, a refusal
// or an unanswered call is shown and gives False; an empty number and an unanswered call are
// unknown outcomes to the watches in scope (MensajeSrv::UnknownOutcomeWatch).
bool RegistraOficializacion(QString &pIdOrig, QString &pCanal, QString &pMorado, QString &pRamo,
                            QString &pFecOfi);

// Writes the state of option pOpcion of PTR type "ETADDT" on the open declaration; errors reach
// the caller.
void GrabaEstadoDDT(qint16 &pOpcion);

// Writes the interface files of a declaration into the "ZelOut" folder. Just registered: with
// the number, channel and branch given and the operation date. Otherwise the declaration (an
// official number) is first downloaded (mode "2") and written with what the central system
// holds; the downloaded copy stays for the caller to remove. Failures are shown.
void GeneraArchivosInterfaz(QString &pDeclaracion, bool &pRecienOficializada,
                            QString &pNroOficial, QString &pCanal, QString &pRamo);

// The official print (print dialog, kind 1). The program prints through the print dialog; tests
// may put another in its place. Returns the one it replaces (empty: the dialog).
using ImpresionOficial = std::function<bool(
    qint16 &pOper, QString &pCanal, QString &pRamo, QString &pMorado, QString &pIdOrig,
    QString &pIdProv, QString &pFecOfi, QString &pOrg, QString &pEta)>;
ImpresionOficial instalaImpresionOficial(ImpresionOficial impresion);

} // namespace Inicio
