// Tariff quotas of an item (data/cupos.txt), and the quota and reservation queries
// (data/cupos_consulta.txt, cupos_saldos.txt, cupos_reservas.txt).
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

    // sd_consacuerdos: no request cells. One row per agreement of cupos_consulta.txt, in the
    // order of first appearance.
    server.setHandler(QStringLiteral("sd_consacuerdos"), [&data](const QString &,
                                                                 const SimServer::Grid &) {
        const SimTable &cupos = data.table(QStringLiteral("cupos_consulta.txt"));
        QStringList acuerdos;
        for (int i = 0; i < cupos.size(); ++i) {
            const QString acuerdo = cupos.row(i)[QStringLiteral("acuerdo")];
            if (!acuerdos.contains(acuerdo))
                acuerdos.append(acuerdo);
        }
        QList<QStringList> filas;
        for (const QString &a : acuerdos)
            filas.append({a});
        return ok(filas);
    });

    // sd_conscupos: (0,0) the agreement, (0,1) a quota or empty or "-1" for every quota of it,
    // (0,2) "S" for the quotas in force only. Per quota a row "1" with its twelve cells, then
    // a row "2" per position with its balance. The status row alone when none matches; "!OK"
    // without an agreement.
    server.setHandler(QStringLiteral("sd_conscupos"), [&data](const QString &,
                                                              const SimServer::Grid &request) {
        const QString acuerdo = cell(request, 0, 0).trimmed();
        const QString cupo = cell(request, 0, 1).trimmed();
        const bool vigentes = cell(request, 0, 2).trimmed() == u"S";
        if (acuerdo.isEmpty())
            return SimServer::Grid{{QStringLiteral("!OK"), QStringLiteral("Falta el acuerdo")}};
        QList<QStringList> filas;
        for (const SimTable::Row &c : data.table(QStringLiteral("cupos_consulta.txt"))
                                          .where(QStringLiteral("acuerdo"), acuerdo)) {
            const QString codigo = c[QStringLiteral("cupo")];
            if ((!cupo.isEmpty() && cupo != u"-1" && cupo != codigo) ||
                (vigentes && c[QStringLiteral("vigente")] != u"S"))
                continue;
            QStringList fila{QStringLiteral("1"), codigo};
            for (const char *columna : {"descripcion", "inicio", "hora", "fin", "regimen", "efecto",
                                        "porcentaje", "tipo_unidad", "unidad", "saldo_inicial",
                                        "saldo_disponible"})
                fila.append(c[QLatin1String(columna)]);
            filas.append(fila);
            for (const SimTable::Row &s : data.table(QStringLiteral("cupos_saldos.txt"))
                                              .where(QStringLiteral("cupo"), codigo))
                filas.append({QStringLiteral("2"), s[QStringLiteral("posicion")],
                              s[QStringLiteral("saldo")]});
        }
        return ok(filas);
    });

    // sd_conscupres: (0,0) a tariff position or empty for any, (0,1) an importer's or
    // exporter's CUIT or empty for any, (0,2) the declarant's CUIT. The declarant's
    // reservations that match, eight cells each; the status row alone when none does.
    server.setHandler(QStringLiteral("sd_conscupres"), [&data](const QString &,
                                                               const SimServer::Grid &request) {
        const QString posicion = cell(request, 0, 0).trimmed();
        const QString cuit = cell(request, 0, 1).trimmed();
        const QString despachante = cell(request, 0, 2).trimmed();
        QList<QStringList> filas;
        for (const SimTable::Row &r : data.table(QStringLiteral("cupos_reservas.txt"))
                                          .where(QStringLiteral("despachante"), despachante)) {
            if ((!posicion.isEmpty() && r[QStringLiteral("posicion")] != posicion) ||
                (!cuit.isEmpty() && r[QStringLiteral("cuit")] != cuit))
                continue;
            QStringList fila;
            for (const char *columna : {"acuerdo", "descripcion", "cuit", "posicion", "cantidad",
                                        "fecha", "hora", "plazo"})
                fila.append(r[QLatin1String(columna)]);
            filas.append(fila);
        }
        return ok(filas);
    });
}

} // namespace SimServices
