// Pending settlements of the declarations the simulator knows, from
// data/liquidaciones_pendientes.txt and its lines.
#include "SimServices.h"

#include "OficStore.h"
#include "SimData.h"

namespace SimServices {
namespace {

const QString Cabeceras = QStringLiteral("liquidaciones_pendientes.txt");
const QString Lineas = QStringLiteral("liquidaciones_pendientes_lineas.txt");

// A row of a table as the reply sends it: every cell, in the order of the file's columns.
QStringList cells(const SimTable &table, const SimTable::Row &row, int from = 0)
{
    QStringList out;
    for (int c = from; c < table.columns().size(); ++c)
        out << row[table.columns()[c]];
    return out;
}

} // namespace

void registerPendingSettlements(SimServer &server)
{
    SimData &data = server.data();

    // sd_liq: (0,0) the key, (0,1) the mode. Mode "1": the key is a declaration number; one
    // row per pending settlement of it (not one paid here since the start, sd_pago), the
    // settlement's number in cell 0. Mode "0": the key
    // is a settlement number; row 1 its header (23 cells), then one row per tax concept line
    // (8 cells, the settlement's number first). "OK" alone when there is nothing to send; "ERR"
    // for a declaration the central system does not know (neither in its data nor registered
    // through or_oficializa) or a mode that is neither.
    server.setHandler(QStringLiteral("sd_liq"), [&server, &data](const QString &,
                                                                 const SimServer::Grid &request) {
        const QString key = cell(request, 0, 0).trimmed();
        const QString mode = cell(request, 0, 1).trimmed();
        const SimTable &headers = data.table(Cabeceras);
        if (mode == u"1") {
            if (data.table(QStringLiteral("declaraciones.txt"))
                    .where(QStringLiteral("identificador"), key)
                    .isEmpty() &&
                !OficStore::of(server).registro(key))
                return SimServer::error(
                    QStringLiteral("La declaración %1 no está registrada").arg(key));
            QList<QStringList> rows;
            const OficStore &store = OficStore::of(server);
            for (const SimTable::Row &row : headers.where(QStringLiteral("declaracion"), key))
                if (!store.recibidos(row[QStringLiteral("liquidacion")])
                         .contains(QStringLiteral("sd_pago")))
                    rows << QStringList{row[QStringLiteral("liquidacion")]};
            return ok(rows);
        }
        if (mode == u"0") {
            const QList<SimTable::Row> found = headers.where(QStringLiteral("liquidacion"), key);
            if (found.isEmpty())
                return ok();
            QList<QStringList> rows{cells(headers, found.first())};
            const SimTable &lines = data.table(Lineas);
            for (const SimTable::Row &line : lines.where(QStringLiteral("liquidacion"), key))
                rows << cells(lines, line);
            return ok(rows);
        }
        return SimServer::error(QStringLiteral("Modo de consulta inválido: %1").arg(mode));
    });
}

} // namespace SimServices
