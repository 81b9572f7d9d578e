// Declarations known to the central system and the constants of its deadlines.
#include "SimServices.h"

namespace SimServices {

void registerDeclarations(SimServer &server)
{
    SimData &data = server.data();

    // sd_ddt: (0,0) the declaration's external number. Row 1: the nine fields of the
    // declaration (destination type, state, office, mark, official date, ...).
    server.setHandler(
        QStringLiteral("sd_ddt"), [&data](const QString &, const SimServer::Grid &request) {
            const QString id = cell(request, 0, 0).trimmed().toUpper();
            const SimTable &table = data.table(QStringLiteral("declaraciones.txt"));
            for (const SimTable::Row &row : table.where(QStringLiteral("identificador"), id)) {
                QStringList fields;
                for (const QString &column : table.columns().mid(1))
                    fields.append(row[column]);
                return ok({fields});
            }
            return ok();
        });

    // sd_cst: no parameters. Row 1: the deadline constants in the order of the data file.
    server.setHandler(QStringLiteral("sd_cst"), [&data](const QString &, const SimServer::Grid &) {
        const SimTable &table = data.table(QStringLiteral("constantes.txt"));
        QStringList fields;
        for (int i = 0; i < table.size(); ++i)
            fields.append(table.row(i)[QStringLiteral("valor")]);
        return ok({fields});
    });
}

} // namespace SimServices
