// sd_conctc: the declarant's query of his type-and-classification certificates.
#include "SimServices.h"

namespace SimServices {

void registerCertificateQuery(SimServer &server)
{
    SimData &data = server.data();

    // (0,0) certificate, (0,1) CUIT of the importer/exporter, (0,2) state, each optional;
    // (0,3) the declarant's CUIT. "OK" with a "CTC" row per certificate version of the
    // declarant that meets the filters given (C1 to C15), each followed by its input lines
    // ("INS", certificate, version, order, position, unit, quantity, waste, residue). "!OK"
    // without the declarant, or for an importer/exporter CUIT that is not one.
    server.setHandler(QStringLiteral("sd_conctc"), [&data](const QString &,
                                                           const SimServer::Grid &request) {
        const QString ctc = cell(request, 0, 0).trimmed();
        const QString cuit = cell(request, 0, 1).trimmed();
        const QString estado = cell(request, 0, 2).trimmed();
        const QString declarante = cell(request, 0, 3).trimmed();
        if (declarante.isEmpty())
            return notOk(QStringLiteral("Falta el CUIT del declarante"));
        if (!cuit.isEmpty() && !SimText::isCuit(cuit))
            return notOk(QStringLiteral("El CUIT %1 no es valido").arg(cuit));
        const SimTable &insumos = data.table(QStringLiteral("certificados_consulta_insumos.txt"));
        QList<QStringList> rows;
        for (const SimTable::Row &c :
             data.table(QStringLiteral("certificados_consulta.txt"))
                 .where(QStringLiteral("declarante"), declarante)) {
            if ((!ctc.isEmpty() && c[QStringLiteral("ctc")] != ctc)
                || (!cuit.isEmpty() && c[QStringLiteral("cuit")] != cuit)
                || (!estado.isEmpty() && c[QStringLiteral("estado")] != estado))
                continue;
            QStringList fila{QStringLiteral("CTC")};
            for (const char *columna :
                 {"ctc", "version", "registro", "estado", "cuit", "observaciones", "resolucion",
                  "fecha_resolucion", "documento", "dictamen", "intervencion", "posicion",
                  "unidad", "cantidad", "fecha_estado"})
                fila.append(c[QString::fromLatin1(columna)]);
            rows.append(fila);
            for (const SimTable::Row &i : insumos.where(QStringLiteral("ctc"), fila[1])) {
                if (i[QStringLiteral("version")] != fila[2])
                    continue;
                QStringList linea{QStringLiteral("INS")};
                for (const char *columna : {"ctc", "version", "orden", "posicion", "unidad",
                                            "cantidad", "merma", "residuo"})
                    linea.append(i[QString::fromLatin1(columna)]);
                rows.append(linea);
            }
        }
        return ok(rows);
    });
}

} // namespace SimServices
