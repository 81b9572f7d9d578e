// The manual settlement (mandro_shadow): the concept lines and benefit percentages entered by
// hand, settled over the item's customs value with the rates of mandro_tasas.txt.
#include "SimServices.h"

#include "Decimal.h"
#include "ZelError.h"

#include <map>
#include <optional>

namespace SimServices {
namespace {

// Settles one hand-entered request in a single pass. The handler passes the grid to mandroSettle,
// which groups the rows by list, derives one customs base from the CAR and ITM rows, then turns
// the COE lines into CON rows and the BEE lines into BEN rows. Benefits are taken on the amounts
// settled just before, so the concepts must run first. A malformed number deep in a helper throws
// MandroRefusal, which carries the finished error reply up to the handler.
struct MandroRefusal
{
    SimServer::Grid reply;
};

using MandroLists = std::map<QString, QList<QStringList>>;

// An empty text is 0 where allowed; anything else not a number refuses the request.
Decimal mandroNumber(const QString &text, const QString &what, bool emptyIsZero = true)
{
    if (emptyIsZero && text.trimmed().isEmpty())
        return Decimal();
    const std::optional<Decimal> value = Decimal::parseDot(text);
    if (!value)
        throw MandroRefusal{SimServer::error(what)};
    return *value;
}

// Scans the rows of one list for a key in cell 1 and returns cell 2. The first match wins, so a
// repeated key is ignored. A missing list, key or value cell gives an empty text, which
// mandroNumber reads as 0 by default.
QString mandroInput(const MandroLists &lists, const QString &list, const QString &key)
{
    const auto it = lists.find(list);
    if (it != lists.end()) {
        for (const QStringList &row : it->second) {
            if (row.value(1) == key)
                return row.value(2);
        }
    }
    return QString();
}

// An export: the header's CDDTIMPEXP is option 1 of PTR type IMPEXP.
bool mandroExport(SimData &data, const MandroLists &lists)
{
    return esExportacion(data,
                         mandroInput(lists, QStringLiteral("CAR"), QStringLiteral("CDDTIMPEXP")));
}

// The item's customs value in the settlement currency, from its converted amounts, as the
// tariff calculation reckons it: an import's CIF; an export's FOB and adjustments less its
// inputs imported temporarily, times its coefficient.
Decimal mandroBase(const MandroLists &lists, bool exportacion)
{
    // An absent item key counts as 0, while a malformed one refuses the whole request and names
    // the key.
    auto item = [&](const char *key) {
        const QString name = QString::fromLatin1(key);
        return mandroNumber(mandroInput(lists, QStringLiteral("ITM"), name),
                            QStringLiteral("El dato %1 no es un número").arg(name));
    };
    if (exportacion) {
        Decimal coeficiente = item("MARTCOEFIC");
        // A blank or zero coefficient means 1, as multiplying by 0 would wipe out the base.
        if (coeficiente.isZero())
            coeficiente = Decimal(1);
        // With FOB 1000, additions 50, deductions 20, temporary inputs 30 and coefficient 2, the
        // base is (1000 + 50 - 20 - 30) * 2 = 2000.
        return (item("MARTFOB") + item("MARTAJUINC") - item("MARTAJUDED") - item("MARTINSTMP")) *
               coeficiente;
    }
    return item("MARTFOB") + item("MARTFLE") + item("MARTASS") + item("MARTAJUINC") -
           item("MARTAJUDED");
}

QStringList mandroConcept(const QString &list, const QString &code, const Decimal &amount,
                          const Decimal &base, const QString &type, const Decimal &coefficient)
{
    return {list,
            code,
            amount.toDotString(2),
            base.toDotString(2),
            type,
            coefficient.toDotString(),
            QString(),
            QString()};
}

SimServer::Grid mandroSettle(SimData &data, const SimServer::Grid &request)
{
    if (cell(request, 0, 0) != u"MANDRO")
        return SimServer::error(QStringLiteral("Cabecera de cálculo inválida"));
    static const QStringList known{QStringLiteral("CAR"), QStringLiteral("ITM"),
                                   QStringLiteral("ICE"), QStringLiteral("SUE"),
                                   QStringLiteral("COE"), QStringLiteral("BEE")};
    MandroLists lists;
    // Row 0 is the header checked above, so the lists start at row 1. Rows keep their request
    // order within each list.
    for (int r = 1; r < request.size(); ++r) {
        const QString list = request[r].value(0);
        if (!known.contains(list))
            return SimServer::error(QStringLiteral("Lista de entrada desconocida: %1").arg(list));
        lists[list].append(request[r]);
    }
    if (lists.count(QStringLiteral("CAR")) == 0 || lists.count(QStringLiteral("ITM")) == 0)
        return SimServer::error(QStringLiteral("Faltan los datos de carátula o del ítem"));

    const SimTable &rates = data.table(QStringLiteral("mandro_tasas.txt"));
    const Decimal base = mandroBase(lists, mandroExport(data, lists));
    QList<QStringList> rows;
    // Total settled per concept code. Repeated lines add up: 10.00 and 5.00 under one code leave
    // 15.00 for its benefits.
    std::map<QString, Decimal> settled;
    for (const QStringList &line : lists[QStringLiteral("COE")]) {
        const QString code = line.value(1);
        const Decimal entered =
            mandroNumber(line.value(2), QStringLiteral("Importe inválido en el concepto %1").arg(code));
        const QList<SimTable::Row> rate = rates.where(QStringLiteral("concepto"), code);
        // Only the first rate row of a concept counts, and a rate that doesn't parse is treated as
        // no rate.
        const std::optional<Decimal> tasa =
            rate.isEmpty() ? std::nullopt : Decimal::parseDot(rate.first()[QStringLiteral("tasa")]);
        Decimal amount = entered;
        // A typed 0 acts like a blank and is settled from the rate: base 1000 at 2.5 gives 25.00.
        // A nonzero amount is kept as entered and needs no rate.
        if (entered.isZero()) {
            if (!tasa)
                return notOk(QStringLiteral("El concepto %1 no puede liquidarse sin importe").arg(code));
            amount = (base * *tasa / Decimal(100)).rounded(2);
        }
        const QString type = line.value(4).isEmpty() ? QStringLiteral("P") : line.value(4);
        // Without a rate the coefficient cell shows 100, which does not affect the amount.
        rows.append(mandroConcept(QStringLiteral("CON"), code, amount, base, type,
                                  tasa ? *tasa : Decimal(100)));
        settled[code] += amount;
    }
    for (const QStringList &line : lists[QStringLiteral("BEE")]) {
        const QString code = line.value(1);
        if (code.trimmed().isEmpty())
            return SimServer::error(
                QStringLiteral("Falta el código del concepto de un beneficio"));
        // Unlike a concept's amount, a blank percentage is refused rather than read as 0.
        const Decimal share = mandroNumber(
            line.value(2), QStringLiteral("Porcentaje inválido en el beneficio %1").arg(code), false);
        // A code with no settled concept yields 0 here, so its benefit row is still sent, with
        // zero amounts. For 25.00 settled and a share of 50, the relief is 12.50.
        const Decimal relieved = settled[code];
        rows.append(mandroConcept(QStringLiteral("BEN"), code,
                                  (relieved * share / Decimal(100)).rounded(2), relieved,
                                  QStringLiteral("P"), share));
    }
    const SimTable &results = data.table(QStringLiteral("mandro.txt"));
    // These rows come from the data table alone, whatever the request holds, and have four cells
    // instead of the eight of CON and BEN.
    for (int i = 0; i < results.size(); ++i)
        rows.append({QStringLiteral("RES"), results.row(i)[QStringLiteral("clave")],
                     results.row(i)[QStringLiteral("valor")], QString()});
    return ok(rows);
}

} // namespace

void registerMandro(SimServer &server)
{
    SimData &data = server.data();
    // Row 0 "MANDRO"; CAR header, ITM item, ICE, SUE (key/value), COE the concept lines and BEE
    // the benefit percentages entered by hand. Reply CON settled concepts, BEN benefits, RES
    // further complementary data.
    server.setHandler(QStringLiteral("mandro_shadow"),
                      [&data](const QString &, const SimServer::Grid &request) {
                          // Both kinds of failure become replies here, and any other exception
                          // type leaves the handler.
                          try {
                              return mandroSettle(data, request);
                          } catch (const MandroRefusal &refusal) {
                              return refusal.reply;
                          } catch (const ZelError &overflow) {
                              return uncomputable(overflow);
                          }
                      });
}

} // namespace SimServices
