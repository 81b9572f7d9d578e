// The tariff: positions, their statistical values and tariff data, suffixes and the regional
// nomenclature.
#include "SimServices.h"

namespace SimServices {
namespace {

// The nomenclature row of a position valid at the date, if any.
bool knownPosition(SimData &data, const QString &position, const QDate &date)
{
    for (const SimTable::Row &row :
         data.table(QStringLiteral("posiciones.txt")).where(QStringLiteral("posicion"), position)) {
        if (SimText::validAt(row[QStringLiteral("desde")], row[QStringLiteral("hasta")], date))
            return true;
    }
    return false;
}

// A date dd/mm/yyyy, ddmmyyyy or yyyymmdd; without one, the operation date. Eight digits come
// day first from some callers and year first from others: the reading with a plausible year
// wins.
QDate dateOr(SimData &data, const QString &text)
{
    QDate date = SimText::parseDate(text);
    const QDate yearFirst = QDate::fromString(text.trimmed(), QStringLiteral("yyyyMMdd"));
    if (yearFirst.isValid() && (!date.isValid() || date.year() < 1900))
        date = yearFirst;
    return date.isValid() ? date : data.operationDate();
}

} // namespace

void registerTariff(SimServer &server)
{
    SimData &data = server.data();

    // sd_edt: (0,0) position, (0,1) suffixes, (0,2) origin, (0,3) provenance, (0,4) state of
    // the goods, (0,5)-(0,6) yes/no codes, (0,7) import/export. "OK" with row 1: value ("."
    // decimal) and indicator; "!OK" when the position has no statistical value.
    server.setHandler(
        QStringLiteral("sd_edt"), [&data](const QString &, const SimServer::Grid &request) {
            const QString position = SimText::position(cell(request, 0, 0));
            const QString origin = cell(request, 0, 2).trimmed();
            if (!knownPosition(data, position, data.operationDate()))
                return SimServer::error(
                    QStringLiteral("Posición arancelaria inexistente: %1").arg(position));
            std::optional<SimTable::Row> any;
            for (const SimTable::Row &row : data.table(QStringLiteral("valores_estadisticos.txt"))
                                                .where(QStringLiteral("posicion"), position)) {
                if (row[QStringLiteral("origen")] == origin)
                    return ok({{row[QStringLiteral("valor")], row[QStringLiteral("indicador")]}});
                if (row[QStringLiteral("origen")] == u"*" && !any)
                    any = row;
            }
            if (any)
                return ok({{(*any)[QStringLiteral("valor")], (*any)[QStringLiteral("indicador")]}});
            return notOk(QStringLiteral("Sin valor estadístico para la posición"));
        });

    // sa_ktax: (0,0) position without check letter, (0,1) date ddmmyyyy. Rows 1..: key, value.
    server.setHandler(
        QStringLiteral("sa_ktax"), [&data](const QString &, const SimServer::Grid &request) {
            const QString position = SimText::position(cell(request, 0, 0));
            if (!knownPosition(data, position, dateOr(data, cell(request, 0, 1))))
                return notOk(QStringLiteral("La posición %1 no existe a la fecha").arg(position));
            QList<QStringList> rows;
            for (const SimTable::Row &row : data.table(QStringLiteral("datos_posicion.txt"))
                                                .where(QStringLiteral("posicion"), position))
                rows.append({row[QStringLiteral("clave")], row[QStringLiteral("valor")]});
            return ok(rows);
        });

    // sd_nalad: (0,0) date ddmmyyyy, (0,1) position, (0,2) kind "N" or "G". Row 1: "1" when
    // the position is valid for the kind, "0" when not; no row when it is not listed.
    server.setHandler(QStringLiteral("sd_nalad"), [&data](const QString &,
                                                          const SimServer::Grid &request) {
        const QString position = SimText::position(cell(request, 0, 1));
        const QString kind = cell(request, 0, 2).trimmed().toUpper();
        for (const SimTable::Row &row :
             data.table(QStringLiteral("nalad.txt")).where(QStringLiteral("posicion"), position)) {
            if (row[QStringLiteral("tipo")] == kind)
                return ok({{row[QStringLiteral("valido")]}});
        }
        return ok();
    });

    // sg_sufval: (0,0) position, (0,1) date ddmmyyyy or yyyymmdd. Rows 1..: suffix code,
    // description.
    server.setHandler(QStringLiteral("sg_sufval"), [&data](const QString &,
                                                           const SimServer::Grid &request) {
        const QString position = SimText::position(cell(request, 0, 0));
        if (!knownPosition(data, position, dateOr(data, cell(request, 0, 1))))
            return notOk(QStringLiteral("La posición %1 no existe a la fecha").arg(position));
        QList<QStringList> rows;
        for (const SimTable::Row &row :
             data.table(QStringLiteral("sufijos.txt")).where(QStringLiteral("posicion"), position))
            rows.append({row[QStringLiteral("sufijo")], row[QStringLiteral("descripcion")]});
        return ok(rows);
    });
}

} // namespace SimServices
