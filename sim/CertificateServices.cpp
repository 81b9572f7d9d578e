// sd_valctc: the check of a type-and-classification certificate for an item.
#include "SimServices.h"

namespace SimServices {

void registerCertificates(SimServer &server)
{
    SimData &data = server.data();

    // (0,0) certificate, (0,1) CUIT of the importer/exporter, (0,2) tariff position, (0,3)
    // unit. "OK" with row 1 the certificate (identifier, version, position, unit, quantity) and
    // one row per input line (order, position, unit, quantity, waste, residue); "!OK" with the
    // reason when the certificate is not the holder's for that position and unit.
    server.setHandler(QStringLiteral("sd_valctc"), [&data](const QString &,
                                                           const SimServer::Grid &request) {
        const QString ctc = cell(request, 0, 0).trimmed();
        if (ctc.isEmpty())
            return notOk(QStringLiteral("Falta el certificado"));
        const QList<SimTable::Row> filas =
            data.table(QStringLiteral("certificados.txt")).where(QStringLiteral("ctc"), ctc);
        if (filas.isEmpty())
            return notOk(QStringLiteral("El certificado %1 no existe").arg(ctc));
        const SimTable::Row &fila = filas.first();
        if (fila[QStringLiteral("cuit")] != cell(request, 0, 1).trimmed())
            return notOk(QStringLiteral("El certificado %1 no pertenece al CUIT").arg(ctc));
        if (fila[QStringLiteral("posicion")] != cell(request, 0, 2).trimmed().left(10))
            return notOk(QStringLiteral("El certificado %1 no corresponde a la posición").arg(ctc));
        if (fila[QStringLiteral("unidad")] != cell(request, 0, 3).trimmed())
            return notOk(QStringLiteral("El certificado %1 no corresponde a la unidad").arg(ctc));
        QList<QStringList> rows{{ctc, fila[QStringLiteral("version")],
                                 fila[QStringLiteral("posicion")], fila[QStringLiteral("unidad")],
                                 fila[QStringLiteral("cantidad")]}};
        for (const SimTable::Row &insumo : data.table(QStringLiteral("certificados_insumos.txt"))
                                               .where(QStringLiteral("ctc"), ctc))
            rows.append({insumo[QStringLiteral("orden")], insumo[QStringLiteral("posicion")],
                         insumo[QStringLiteral("unidad")], insumo[QStringLiteral("cantidad")],
                         insumo[QStringLiteral("merma")], insumo[QStringLiteral("residuo")]});
        return ok(rows);
    });
}

} // namespace SimServices
