// sd_valctc: the check of a type-and-classification certificate for an item; sd_gtrfddt: the
// data of a declaration to be transferred to the centralizer.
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

    // sd_gtrfddt: (0,0) the declaration's external identifier, (0,1) the signed-in
    // declarant's CUIT. "OK" with row 1 the exporter (CUIT, name, officialization date) and one
    // row per item (external item, item, position, declared unit, declared and available
    // quantity); "!OK" with the reason for a declaration that is not there or not the
    // declarant's.
    server.setHandler(QStringLiteral("sd_gtrfddt"), [&data](const QString &,
                                                            const SimServer::Grid &request) {
        const QString iddt = cell(request, 0, 0).trimmed();
        const QList<SimTable::Row> filas =
            data.table(QStringLiteral("transferencias.txt")).where(QStringLiteral("identificador"), iddt);
        if (filas.isEmpty())
            return notOk(QStringLiteral("La destinación %1 no se encuentra registrada").arg(iddt));
        const SimTable::Row &fila = filas.first();
        if (fila[QStringLiteral("cuit_declarante")] != cell(request, 0, 1).trimmed())
            return notOk(QStringLiteral("La destinación %1 no fue registrada por el declarante")
                             .arg(iddt));
        QList<QStringList> rows{{fila[QStringLiteral("cuit_exportador")],
                                 fila[QStringLiteral("exportador")],
                                 fila[QStringLiteral("oficializacion")]}};
        for (const SimTable::Row &item : data.table(QStringLiteral("transferencias_items.txt"))
                                             .where(QStringLiteral("identificador"), iddt))
            rows.append({item[QStringLiteral("item_externo")], item[QStringLiteral("item")],
                         item[QStringLiteral("posicion")], item[QStringLiteral("unidad")],
                         item[QStringLiteral("cantidad")], item[QStringLiteral("disponible")]});
        return ok(rows);
    });
}

} // namespace SimServices
