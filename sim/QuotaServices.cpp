// Tariff quotas of an item, from data/cupos.txt.
#include "SimServices.h"

#include "SimData.h"

#include <QRegularExpression>

namespace SimServices {

void registerQuotas(SimServer &server)
{
    SimData &data = server.data();

    // sd_valcupos: (0,0)/(0,1) first quota and agreement, (0,2)/(0,3) second ones or empty,
    // (0,4) unit, (0,5) quantity, (0,6) FOB (2 places, "."), (0,7) importer CUIT, (0,8)
    // declarant CUIT, (0,9) position, (0,10) import/export. "OK" with rows 1 and 2: quota,
    // description, agreement of the quota when it applies, empty cells when it does not.
    // "!OK" with a text for a request it cannot read.
    server.setHandler(QStringLiteral("sd_valcupos"), [&data](const QString &,
                                                             const SimServer::Grid &request) {
        static const QRegularExpression amountForm(QStringLiteral("^-?\\d+\\.\\d\\d$"));
        for (int column : {5, 6})
            if (!amountForm.match(cell(request, 0, column)).hasMatch())
                return SimServer::Grid{{QStringLiteral("!OK"),
                                        QStringLiteral("Importe inválido: %1")
                                            .arg(cell(request, 0, column))}};
        if (cell(request, 0, 0).trimmed().isEmpty())
            return SimServer::Grid{{QStringLiteral("!OK"), QStringLiteral("Falta el cupo")}};
        const QString position = cell(request, 0, 9).trimmed();
        const QString impExp = cell(request, 0, 10).trimmed();
        auto answer = [&](int column) -> QStringList {
            const QString quota = cell(request, 0, column).trimmed();
            const QString agreement = cell(request, 0, column + 1).trimmed();
            if (quota.isEmpty())
                return {QString(), QString(), QString()};
            for (const SimTable::Row &row :
                 data.table(QStringLiteral("cupos.txt")).where(QStringLiteral("cupo"), quota)) {
                const QString rowPos = row[QStringLiteral("posicion")];
                const QString rowIe = row[QStringLiteral("impexp")];
                if (row[QStringLiteral("acuerdo")] == agreement
                    && (rowPos == u"*" || rowPos == position) && (rowIe == u"*" || rowIe == impExp))
                    return {quota, row[QStringLiteral("descripcion")], agreement};
            }
            return {QString(), QString(), QString()};
        };
        return ok({answer(0), answer(2)});
    });
}

} // namespace SimServices
