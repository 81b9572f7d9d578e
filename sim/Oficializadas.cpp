// The declarations this central system officialized, as the services about them find them.
#include "OficStore.h"
#include "SimServices.h"

namespace SimServices {

namespace {

// Cells of the DDT block kept from so_ddt_c: the importer's or exporter's CUIT and name.
constexpr int CeldaCuitIeDDT = 35;
constexpr int CeldaNombreIeDDT = 36;

// The first row of the importers' table with this CUIT gives the name; the name sent is used only
// when there is none.
QString nombreDe(SimData &data, const QString &cuit, const QString &enviado)
{
    for (const SimTable::Row &r :
         data.table(QStringLiteral("importadores.txt")).where(QStringLiteral("cuit"), cuit))
        return r[QStringLiteral("nombre")];
    return enviado;
}

} // namespace

// Looks in the data file first and in the store second, so a number present in both is answered
// from the file.
std::optional<Oficializada> oficializada(SimServer &server, const QString &numero)
{
    SimData &data = server.data();
    for (const SimTable::Row &d : data.table(QStringLiteral("declaraciones.txt"))
                                      .where(QStringLiteral("identificador"), numero)) {
        // A row without an official date does not count, but the search goes on, through the store
        // too.
        if (d[QStringLiteral("oficializacion")].isEmpty())
            continue;
        const QString cuit = d[QStringLiteral("cuit_ie")];
        return Oficializada{numero, d[QStringLiteral("subregimen")], d[QStringLiteral("estado")],
                            d[QStringLiteral("aduana")], d[QStringLiteral("oficializacion")],
                            cuit, nombreDe(data, cuit, QString()),
                            d[QStringLiteral("cuit_despachante")]};
    }
    const OficStore &store = OficStore::of(server);
    for (const OficStore::Registro &r : store.registros()) {
        if (r.numero != numero)
            continue;
        // Rows are filed under the identifier the declaration was sent with, not its official
        // number. Without a DDT row, value() yields an empty list and then empty cells, so the
        // declaration is still found, with no CUIT.
        const QStringList ddt = store.filas(r.iddt, QStringLiteral("DDT")).value(0);
        const QString cuit = ddt.value(CeldaCuitIeDDT);
        return Oficializada{r.numero, r.subregimen, r.estado, r.aduana, r.fecha, cuit,
                            nombreDe(data, cuit, ddt.value(CeldaNombreIeDDT)), r.cuit};
    }
    return std::nullopt;
}

} // namespace SimServices
