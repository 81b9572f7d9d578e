#pragma once

#include <QString>

// Questions about a subregime (destination type, ISTA) answered from its row of table STA
// valid at a date. A subregime without a valid row answers False (or ""). Nothing is
// cached and nothing is trapped: a database failure, or a Null in a flag column read as
// text, reaches the caller. The argument order differs between predicates, as callers
// have always written them.
namespace Catalogo {

// Suspensive regime: either suspension code is ESN option 3, or a free-zone regime of type
// 2 or 3; with withExit, an exit subregime too.
bool EsDestSuspensiva(const QString &date, const QString &subregime, bool withExit);
// A product certificate is required.
bool RequiereCtc(const QString &date, const QString &subregime);
// CSTAECNC holds the code of ELECAN option `option`.
bool ComparaCstaEcnc(const QString &date, const QString &subregime, int option);
// CSTAQITEMC holds the code of QITEMC option `option` (False when the option has no code).
bool ComparaCstaQItemC(const QString &date, const QString &subregime, int option);
// The drawback code CSTADBK is ESN option `option`.
bool ComparaCstaDbk(const QString &subregime, const QString &date, int option);
// An invoice goes with the declaration.
bool TieneCstaFac(const QString &subregime, const QString &date);
bool TieneCstaTit(const QString &subregime, const QString &date);

} // namespace Catalogo

namespace TipoDest {

// The destination type CSTATD (its first character) is STATD option `code`.
bool EsTipoDestinacion(const QString &subregime, const QString &date, int code);
bool EsTipoDest1(const QString &subregime, const QString &date);
bool EsTipoDest2(const QString &subregime, const QString &date);
bool EsTipoDest3(const QString &subregime, const QString &date);
bool EsTipoDest5(const QString &subregime, const QString &date);

bool EsSubregimenEntrada(const QString &subregime, const QString &date);
bool EsSubregimenSalida(const QString &subregime, const QString &date);
bool TieneCstaGoper(const QString &subregime, const QString &date);
bool EsZonaFranca(const QString &subregime, const QString &date);
// The free-zone type CSTATIPZF of a free-zone subregime; "" for any other.
QString ObtieneTipoZF(const QString &subregime, const QString &date);
bool EsTipoZF1(const QString &subregime, const QString &date);
bool EsTipoZF2(const QString &subregime, const QString &date);
bool EsTipoZF3(const QString &subregime, const QString &date);

// Whether an agent type may declare the subregime: TYPAGR 13 only free-zone types 1 and 2,
// TYPAGR 7 anything but free-zone types 1 and 2; any other agent type nothing.
bool ValidaTipoAgente(const QString &agentType, const QString &subregime, const QString &date);

// The number of 250-character description blocks of an item type under an entry subregime
// (table NOX), -1 when none; descFlag: a description may be entered, labelFlag: a label.
qint16 ObtieneBloqueoNox(const QString &subregime, const QString &itemType, const QString &date,
                         bool &descFlag, bool &labelFlag);

// The intervening organism of an entry subregime. Called with organism empty it only asks
// whether there is one; otherwise organism receives its name from ORG ("" when ORG lacks it).
bool ObtieneOrganismo(const QString &subregime, const QString &date, QString &organism);

// Suspension at the operation date: the subregime's own row with ESN options 1 and 2, else
// the open declaration's subregime with options 1 and 3. The second argument is not read.
bool ComparaSuspension(const QString &subregime, const QString &unused = QString());
// The open declaration's subregime at the operation date: ESN options 1 and 3. The
// arguments are not read.
bool EsSuspensionDestActual(const QString &unused1 = QString(), const QString &unused2 = QString());

} // namespace TipoDest
