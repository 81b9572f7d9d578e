/*
 * Answers yes/no and lookup questions about a subregime by fetching its dated STA row and testing
 * flag columns. The public functions reach that row through staRow, then compare in one of two
 * ways: holdsCode matches the stored text with a national code obtained from code(), while
 * option() turns the stored text into an option number. How a column is read before the test (raw,
 * trimmed or first character) differs by function and is part of the result. Some answers build on
 * others, as the agent check does on the free-zone predicates, and each of those reads the row
 * again.
 */
#include "CatalogoSubregimen.h"

#include "CDataBase.h"
#include "Globals.h"
#include "Recordset.h"
#include "UtilFnc.h"
#include "UtilFncText.h"
#include "ZelError.h"

#include <optional>

namespace {


// The STA row of a subregime valid at a date; nothing when none is. With several valid rows
// the first one returned is used.
std::optional<Recordset> staRow(const QString &subregime, const QString &date)
{
    // A local copy is handed to ValidaRef, so the caller's date stays as it was whatever happens
    // to the argument.
    QString day = date;
    Recordset rs;
    if (!Inicio::baseDeDatos().ValidaRef(QStringLiteral("STA"), QStringLiteral("ISTA"), subregime, day,
                              QStringLiteral("DSTAEFF"), QStringLiteral("DSTAFIN"), rs))
        return std::nullopt;
    return rs;
}

// A column read trimmed. A flag the subregime leaves unset (Null) reads as empty, and so as
// no option: a missing optional value is no error.
QString trimmed(const Recordset &rs, const QString &column)
{
    // Blanks only, as the flag columns are padded with them.
    return UtilFnc::TrimBlancos(UtilFnc::LeeCampoTexto(rs.value(column)));
}

// Trimmed and cut to its first character; a single blank when nothing is left.
QString firstChar(const Recordset &rs, const QString &column)
{
    // The blank stands in for an empty flag, so the option lookup always receives exactly one
    // character: " EX " gives "E", and a column of blanks gives " ".
    const QString t = trimmed(rs, column);
    return t.isEmpty() ? QStringLiteral(" ") : t.left(1);
}

// Keeps any padding, unlike trimmed(), so a padded column is looked up or compared with its blanks
// included.
QString textReader(const Recordset &rs, const QString &column)
{
    return UtilFnc::LeeCampoTexto(rs.value(column));
}

// By code: the column as stored equals the national code; a Null never matches.
bool holdsCode(const Recordset &rs, const QString &column, const QString &code)
{
    // Null is tested before the text is read, so an unset column cannot match even when the wanted
    // code is itself empty.
    const Value v = rs.value(column);
    return !v.isNull() && v.toText() == code;
}

// From national code to option number; code() below goes the opposite way.
int option(const QString &type, const QString &code)
{
    return Inicio::baseDeDatos().NatPtr(type, code);
}

// The option is narrowed to 16 bits for the call, so callers must pass numbers within that range.
QString code(const QString &type, int option)
{
    return Inicio::baseDeDatos().PtrCNat(type, qint16(option));
}

const QString Tabon = QStringLiteral("TABON");
const QString Esn = QStringLiteral("ESN");

// ESN options of the two suspension codes of the row valid at the operation date.
std::optional<bool> suspension(const QString &subregime, int suspenOption)
{
    // No row gives nullopt rather than False, which lets ComparaSuspension tell "no valid row"
    // from "row found, not suspensive" and fall back only in the first case.
    const std::optional<Recordset> rs = staRow(subregime, Inicio::baseDeDatos().OperDate());
    if (!rs)
        return std::nullopt;
    return option(Esn, textReader(*rs, QStringLiteral("CSTASUSTRS"))) == 1 &&
           option(Esn, textReader(*rs, QStringLiteral("CSTASUSPEN"))) == suspenOption;
}

} // namespace

namespace Catalogo {

bool EsDestSuspensiva(const QString &date, const QString &subregime, bool withExit)
{
    // The codes are fetched before the row, so a failure in these lookups reaches the caller even
    // for a subregime without a valid row.
    const QString esn3 = code(Esn, 3);
    const QString yes = code(Tabon, 1);
    const QString zf2 = code(QStringLiteral("TIPEMS"), 2);
    const QString zf3 = code(QStringLiteral("TIPEMS"), 3);
    const std::optional<Recordset> rs = staRow(subregime, date);
    if (!rs)
        return false;
    if (holdsCode(*rs, QStringLiteral("CSTASUSPEN"), esn3) ||
        holdsCode(*rs, QStringLiteral("CSTASUSTRS"), esn3))
        return true;
    // The zone type counts only together with the free-zone flag; a type 2 or 3 left in a row
    // without that flag does not make the regime suspensive.
    if (holdsCode(*rs, QStringLiteral("CSTAREGZF"), yes) &&
        (holdsCode(*rs, QStringLiteral("CSTATIPZF"), zf2) ||
         holdsCode(*rs, QStringLiteral("CSTATIPZF"), zf3)))
        return true;
    return withExit && holdsCode(*rs, QStringLiteral("CSTASAL"), yes);
}

bool RequiereCtc(const QString &date, const QString &subregime)
{
    const QString yes = code(Tabon, 1);
    const std::optional<Recordset> rs = staRow(subregime, date);
    return rs && holdsCode(*rs, QStringLiteral("CSTARCTC"), yes);
}

bool ComparaCstaEcnc(const QString &date, const QString &subregime, int option)
{
    const QString wanted = code(QStringLiteral("ELECAN"), option);
    const std::optional<Recordset> rs = staRow(subregime, date);
    return rs && holdsCode(*rs, QStringLiteral("CSTAECNC"), wanted);
}

bool ComparaCstaQItemC(const QString &date, const QString &subregime, int option)
{
    const QString wanted = code(QStringLiteral("QITEMC"), option);
    // Without this test an option that has no code would match a row whose CSTAQITEMC reads as
    // empty.
    if (wanted.isEmpty())
        return false;
    const std::optional<Recordset> rs = staRow(subregime, date);
    return rs && textReader(*rs, QStringLiteral("CSTAQITEMC")) == wanted;
}

bool ComparaCstaDbk(const QString &subregime, const QString &date, int wanted)
{
    // Compares option numbers, not codes, so the stored text is translated first and the wanted
    // value is never turned into a code.
    const std::optional<Recordset> rs = staRow(subregime, date);
    return rs && option(Esn, textReader(*rs, QStringLiteral("CSTADBK"))) == wanted;
}

bool TieneCstaFac(const QString &subregime, const QString &date)
{
    const std::optional<Recordset> rs = staRow(subregime, date);
    return rs && option(Tabon, trimmed(*rs, QStringLiteral("CSTAFAC"))) == 1;
}

bool TieneCstaTit(const QString &subregime, const QString &date)
{
    const std::optional<Recordset> rs = staRow(subregime, date);
    return rs && option(Tabon, trimmed(*rs, QStringLiteral("CSTATIT"))) == 1;
}

} // namespace Catalogo

namespace TipoDest {

// Only the first character of CSTATD takes part, so two stored values that begin alike are the
// same destination type here. The four predicates below fix the wanted option.
bool EsTipoDestinacion(const QString &subregime, const QString &date, int wanted)
{
    const std::optional<Recordset> rs = staRow(subregime, date);
    return rs &&
           option(QStringLiteral("STATD"), firstChar(*rs, QStringLiteral("CSTATD"))) == wanted;
}

bool EsTipoDest1(const QString &subregime, const QString &date)
{
    return EsTipoDestinacion(subregime, date, 1);
}

bool EsTipoDest2(const QString &subregime, const QString &date)
{
    return EsTipoDestinacion(subregime, date, 2);
}

bool EsTipoDest3(const QString &subregime, const QString &date)
{
    return EsTipoDestinacion(subregime, date, 3);
}

bool EsTipoDest5(const QString &subregime, const QString &date)
{
    return EsTipoDestinacion(subregime, date, 5);
}

bool EsSubregimenEntrada(const QString &subregime, const QString &date)
{
    const std::optional<Recordset> rs = staRow(subregime, date);
    return rs && option(Tabon, trimmed(*rs, QStringLiteral("CSTAENT"))) == 1;
}

bool EsSubregimenSalida(const QString &subregime, const QString &date)
{
    const std::optional<Recordset> rs = staRow(subregime, date);
    return rs && option(Tabon, firstChar(*rs, QStringLiteral("CSTASAL"))) == 1;
}

bool TieneCstaGoper(const QString &subregime, const QString &date)
{
    const std::optional<Recordset> rs = staRow(subregime, date);
    return rs && option(Tabon, firstChar(*rs, QStringLiteral("CSTAGOPER"))) == 1;
}

bool EsZonaFranca(const QString &subregime, const QString &date)
{
    const std::optional<Recordset> rs = staRow(subregime, date);
    return rs && option(Tabon, trimmed(*rs, QStringLiteral("CSTAREGZF"))) == 1;
}

QString ObtieneTipoZF(const QString &subregime, const QString &date)
{
    const std::optional<Recordset> rs = staRow(subregime, date);
    // The flag is checked first, so a type stored in a row that is not a free zone is never handed
    // out.
    if (!rs || option(Tabon, trimmed(*rs, QStringLiteral("CSTAREGZF"))) != 1)
        return QString();
    return trimmed(*rs, QStringLiteral("CSTATIPZF"));
}

bool EsTipoZF1(const QString &subregime, const QString &date)
{
    // Goes through ObtieneTipoZF, so the free-zone flag is already taken into account; outside a
    // free zone it is the empty text that gets looked up.
    return option(QStringLiteral("TIPEMS"), ObtieneTipoZF(subregime, date)) == 1;
}

bool EsTipoZF2(const QString &subregime, const QString &date)
{
    return option(QStringLiteral("TIPEMS"), ObtieneTipoZF(subregime, date)) == 2;
}

bool EsTipoZF3(const QString &subregime, const QString &date)
{
    return option(QStringLiteral("TIPEMS"), ObtieneTipoZF(subregime, date)) == 3;
}

bool ValidaTipoAgente(const QString &agentType, const QString &subregime, const QString &date)
{
    const QString agent13 = code(QStringLiteral("TYPAGR"), 13);
    const QString agent7 = code(QStringLiteral("TYPAGR"), 7);
    if (agentType == agent13)
        return EsTipoZF1(subregime, date) || EsTipoZF2(subregime, date);
    // A free zone passes only with type 3: type 1 makes EsZonaFranca True and EsTipoZF3 False, so
    // the agent is refused. Outside a free zone the type is not consulted.
    if (agentType == agent7)
        return !EsZonaFranca(subregime, date) || EsTipoZF3(subregime, date);
    return false;
}

qint16 ObtieneBloqueoNox(const QString &subregime, const QString &itemType, const QString &date,
                         bool &descFlag, bool &labelFlag)
{
    // Reset before any early return, so the caller never sees flags left over from a previous
    // item.
    descFlag = false;
    labelFlag = false;
    if (!EsSubregimenEntrada(subregime, date))
        return -1;
    QString day = date;
    Recordset rs;
    if (!Inicio::baseDeDatos().ValidaRefCompuestos(QStringLiteral("NOX"), QStringLiteral("ISTA"), subregime,
                                        QStringLiteral("CARTTYP"), itemType, day,
                                        QStringLiteral("DNOXEFF"), QStringLiteral("DNOXFIN"), rs))
        return -1;
    // Stays -1 when the row allows no description, even if labelFlag is then set; callers must
    // read the two flags separately from the count.
    qint16 blocks = -1;
    if (option(Tabon, textReader(rs, QStringLiteral("CNOXDESC"))) == 1) {
        descFlag = true;
        const qint64 n =
            Value(UtilFnc::LeeCampoDecimal(rs.value(QStringLiteral("CNOXQBLQ")))).toInt();
        // The range is checked before narrowing: 40000 would otherwise wrap to -25536 as a 16-bit
        // number, so error 6 is raised instead.
        if (n < -32768 || n > 32767)
            throw ZelError(6, QStringLiteral("Desbordamiento"), QStringLiteral("Zel"));
        blocks = qint16(n);
    }
    if (option(Tabon, textReader(rs, QStringLiteral("CNOXROTU"))) == 1)
        labelFlag = true;
    return blocks;
}

bool ObtieneOrganismo(const QString &subregime, const QString &date, QString &organism)
{
    const std::optional<Recordset> rs = staRow(subregime, date);
    // Leaves organism as the caller passed it, whereas the two refusals below clear it.
    if (!rs)
        return false;
    if (option(Tabon, textReader(*rs, QStringLiteral("CSTAENT"))) != 1) {
        organism.clear();
        return false;
    }
    const QString org = textReader(*rs, QStringLiteral("CSTAORG"));
    if (org.isEmpty()) {
        organism.clear();
        return false;
    }
    // organism is input as well as output: its text on entry selects the mode, so a caller that
    // wants the name must pass something non-empty.
    if (organism.isEmpty())
        return true;
    organism = org;
    Recordset names;
    if (Inicio::baseDeDatos().GetRs(QStringLiteral("SELECT LAGE FROM ORG WHERE CAGE = ?"), {org}, names))
        organism = names.value(QStringLiteral("LAGE")).toText();
    else
        organism.clear();
    // True as well when ORG has no such row, because the subregime does name an organism; only its
    // name comes back empty.
    return true;
}

bool ComparaSuspension(const QString &subregime, const QString &)
{
    // A valid row settles the answer even when it is False; the open declaration's subregime is
    // asked only when this one has no row at the operation date.
    if (const std::optional<bool> own = suspension(subregime, 2))
        return *own;
    return suspension(Constantes::gIstaActual, 3).value_or(false);
}

bool EsSuspensionDestActual(const QString &, const QString &)
{
    // With no valid row for the open declaration's subregime the answer is False.
    return suspension(Constantes::gIstaActual, 3).value_or(false);
}

} // namespace TipoDest
