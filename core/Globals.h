#pragma once

#include "Decimal.h"

#include <QString>

#include <optional>

class CDataBase;

// The start-up globals and sign-in values that every subsystem reads. Start-up and
// sign-in set them; resetGlobals() puts them back as they are before start-up (tests).
namespace Inicio {
extern CDataBase *gDataBase;  // the one database object; owned by start-up
extern QString gCuit;         // 11-digit CUIT of the signed-in declarant
extern QString gIdUsuario;    // user identifier; empty: not identified
extern QString gTipoTarjeta;  // "T" holder or attorney, "E" authorised person
extern QString gDescAgente;   // declarant's name of the sign-in
// Official number of the latest official filing since start; empty before the first one.
extern QString gNroOficializacion;
// Two values of the chip card that only the card operations read and write.
extern QString gDatoTarjeta1;
extern QString gDatoTarjeta2;

// The database object; error 91 when start-up has not made one, as the platform raised for
// an object variable that is not set.
CDataBase &baseDeDatos(const QString &source = QStringLiteral("Zel"));
} // namespace Inicio

namespace Constantes {
extern QString gAplicacion;   // settings application name, "ZelVelna"
extern QString gAduana;       // customs office of the sign-in; empty when signed out
extern QString gIddtActual;   // identifier of the open declaration; empty when none
extern QString gMainHost;     // main host of that office, key of table SRV
extern QString gIstaActual;   // subregime of the open declaration (chars 6-9 of its id)
extern QString gImpExp;       // import/export indicator of the open declaration
extern QString gTipoAgente;   // agent type of the signed-in user
extern QString gDescDesp;     // name of the signed-in declarant
extern bool gConTarjeta;      // signed in with the chip card (else the fiscal key)
extern QString gVersion;      // program version text
extern QString gSi;           // national codes of options 1 and 2 of "TABON"
extern QString gNo;
extern QString gValido;       // national codes of options 1 and 2 of "STADDT"
extern QString gInvalido;
extern QString gArchivoBatchLog;  // full paths of the two work files of the batch run
extern QString gArchivoPresupDoc;
extern QString gFechaFutura;  // future operation date asked for test taxpayers
// "S" once the origin certification of the open declaration was accepted, else "N"; the
// general budget refuses to start without it.
extern QString gPacOri;
// False after a declaration mark code found no transformation valid at the date; the
// starters of a budget or validation run set it True again.
extern bool gMarcasOk;
// "B" while the print dialog prints from the print image; the print layouts load nothing
// otherwise (they then only carry stored pages).
extern QString gOrigenImp;
} // namespace Constantes

// The exchange quotes held for the rest of the run: empty until the first successful fetch.
namespace CalculaCotiz {
extern std::optional<Decimal> gCotizDolar; // dollars per unit of settlement currency
extern std::optional<Decimal> gCotizLocal; // local currency per unit of settlement currency
} // namespace CalculaCotiz

// The settings application name every caller passes.
inline constexpr auto ApplicationName = u"ZelVelna";
// The program's title, which boxes show alone or followed by " - Error".
inline constexpr auto ApplicationTitle = u"ZUR";

void resetGlobals();
