// Registers of the central system: transport agents, importers and exporters, bank deposits.
#include "SimServices.h"

#include "GarStore.h"

namespace SimServices {

void registerRegisters(SimServer &server)
{
    SimData &data = server.data();

    // sd_age: (0,0) office, (0,1) agent code, (0,2) agent type (any type when empty), (0,3) date
    // dd/mm/yyyy (the operation date when empty). Row 1: code, CUIT, type, office, valid from,
    // state, name.
    server.setHandler(QStringLiteral("sd_age"), [&data](const QString &,
                                                        const SimServer::Grid &request) {
        const QString office = cell(request, 0, 0).trimmed();
        const QString code = cell(request, 0, 1).trimmed();
        const QString type = cell(request, 0, 2).trimmed();
        QDate date = SimText::parseDate(cell(request, 0, 3));
        if (!date.isValid())
            date = data.operationDate();
        for (const SimTable::Row &row :
             data.table(QStringLiteral("agentes.txt")).where(QStringLiteral("codigo"), code)) {
            const QString rowOffice = row[QStringLiteral("aduana")];
            if ((!type.isEmpty() && row[QStringLiteral("tipo")] != type) || (rowOffice != u"*" && rowOffice != office) ||
                !SimText::validAt(row[QStringLiteral("desde")], row[QStringLiteral("hasta")], date))
                continue;
            return ok(
                {{code, row[QStringLiteral("cuit")], type, office, row[QStringLiteral("desde")],
                  row[QStringLiteral("estado")], row[QStringLiteral("nombre")]}});
        }
        return ok();
    });

    // sd_ipr: (0,0) CUIT, (0,1) office. Row 1: the ten fields of the register entry.
    server.setHandler(
        QStringLiteral("sd_ipr"), [&data](const QString &, const SimServer::Grid &request) {
            const QString cuit = cell(request, 0, 0).trimmed();
            if (!SimText::isCuit(cuit))
                return SimServer::error(QStringLiteral("CUIT inválido: %1").arg(cuit));
            const SimTable &table = data.table(QStringLiteral("importadores.txt"));
            for (const SimTable::Row &row : table.where(QStringLiteral("cuit"), cuit)) {
                QStringList fields;
                for (const QString &column : table.columns().mid(1))
                    fields.append(row[column]);
                return ok({fields});
            }
            return ok();
        });

    // sd_cma: (0,0) the deposit's identifier (year, office, sub-account type, means and
    // number joined), (0,1) importer/exporter CUIT, (0,2) declarant CUIT. Row 1: the deposit's
    // importer/exporter, declarant, sub-account type, crediting date and pending balance
    // ("." decimal).
    server.setHandler(QStringLiteral("sd_cma"), [srv = &server](const QString &,
                                                                const SimServer::Grid &request) {
        const GarStore::Fila *d = GarStore::of(*srv).deposito(cell(request, 0, 0).trimmed());
        if (!d)
            return ok();
        const auto c = [d](const char *columna) { return d->value(QString::fromLatin1(columna)); };
        return ok({{c("cuit_ie"), c("cuit_despachante"), c("cuenta"), c("fecha"), c("saldo")}});
    });
}

} // namespace SimServices
