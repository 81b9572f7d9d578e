// Exchange quotes, from data/cotizaciones.txt.
#include "SimServices.h"

#include "Decimal.h"
#include "SimData.h"

#include <QRegularExpression>

#include <optional>

namespace SimServices {
namespace {

// The quote of one direction of a pair of currencies listed in the data, valid at the date.
std::optional<QString> listedQuote(SimData &data, const QString &from, const QString &to,
                                   const QString &kind, const QDate &date)
{
    for (const SimTable::Row &row :
         data.table(QStringLiteral("cotizaciones.txt")).where(QStringLiteral("de"), from)) {
        if (row[QStringLiteral("a")] != to)
            continue;
        const QString rowKind = row[QStringLiteral("tipo")];
        if (rowKind != u"*" && rowKind != kind)
            continue;
        if (SimText::validAt(row[QStringLiteral("desde")], row[QStringLiteral("hasta")], date))
            return row[QStringLiteral("cotizacion")];
    }
    return std::nullopt;
}

} // namespace

std::optional<QString> cotizacion(SimData &data, const QString &from, const QString &to,
                                  const QString &kind, const QDate &date)
{
    if (from == to)
        return QStringLiteral("1");
    if (const auto direct = listedQuote(data, from, to, kind, date))
        return direct;
    if (const auto inverse = listedQuote(data, to, from, kind, date)) {
        const Decimal q = Decimal::parseDot(*inverse).value_or(Decimal());
        return q.isZero() ? QStringLiteral("0") : (Decimal(1) / q).rounded(8).toDotString();
    }
    return std::nullopt;
}

void registerQuotes(SimServer &server)
{
    SimData &data = server.data();

    // sd_impco: (0,0) currency from, (0,1) currency to, (0,2) date dd/mm/yyyy, (0,3) amount
    // ("." decimal), (0,4) kind PAG or LIQ, (0,5) import/export, (0,6) "P", (0,7) office.
    // "OK" with row 1: the amount converted (2 places) and the quote; "OK" alone, the text in
    // (0,1), when there is no quote for the pair at the date.
    server.setHandler(QStringLiteral("sd_impco"), [&data](const QString &,
                                                          const SimServer::Grid &request) {
        const QString from = cell(request, 0, 0).trimmed().toUpper();
        const QString to = cell(request, 0, 1).trimmed().toUpper();
        const QDate date = SimText::parseDate(cell(request, 0, 2).trimmed());
        const QString kind = cell(request, 0, 4).trimmed().toUpper();
        static const QRegularExpression amountForm(QStringLiteral("^-?\\d+(\\.\\d+)?$"));
        const QString amountText = cell(request, 0, 3).trimmed();
        if (!date.isValid())
            return SimServer::error(
                QStringLiteral("Fecha de cotización inválida: %1").arg(cell(request, 0, 2)));
        if (!amountForm.match(amountText).hasMatch())
            return SimServer::error(QStringLiteral("Importe inválido: %1").arg(amountText));
        if (kind != u"PAG" && kind != u"LIQ")
            return SimServer::error(QStringLiteral("Tipo de cotización inválido: %1").arg(kind));
        if (from.isEmpty() || to.isEmpty())
            return SimServer::error(QStringLiteral("Falta la moneda"));

        const std::optional<QString> quote = cotizacion(data, from, to, kind, date);
        if (!quote) {
            return SimServer::Grid{
                {QStringLiteral("OK"),
                 QStringLiteral("No hay cotización de %1 a %2 al %3")
                     .arg(from, to, date.toString(QStringLiteral("dd/MM/yyyy")))}};
        }
        const Decimal amount =
            *Decimal::parseDot(amountText) * Decimal::parseDot(*quote).value_or(Decimal());
        return ok({{amount.toDotString(2), *quote}});
    });
}

} // namespace SimServices
