// sa_cons: the keys of the tariff nomenclature under a key, with their descriptions.
#include "SimServices.h"

#include <QDate>

namespace SimServices {

void registerNomenclador(SimServer &server)
{
    SimData &data = server.data();

    // (0,0) a key in its dotted notation (6 to 14 characters), (0,1) the date yyyymmdd. "OK"
    // with one row [key, description] per key of nomenclador_consulta.txt that begins with it
    // and is valid at the date (a full position has 15 characters, its check letter last; "\n"
    // and "\r" in a description are line feeds and carriage returns); "OK" alone when none.
    server.setHandler(QStringLiteral("sa_cons"), [&data](const QString &,
                                                         const SimServer::Grid &request) {
        const QString clave = cell(request, 0, 0).trimmed().toUpper();
        const QDate fecha =
            QDate::fromString(cell(request, 0, 1).trimmed(), QStringLiteral("yyyyMMdd"));
        if (clave.isEmpty() || !fecha.isValid())
            return notOk(QStringLiteral("Clave o fecha inválida"));
        const SimTable &tabla = data.table(QStringLiteral("nomenclador_consulta.txt"));
        QList<QStringList> rows;
        for (int i = 0; i < tabla.size(); ++i) {
            const SimTable::Row fila = tabla.row(i);
            if (!fila[QStringLiteral("clave")].startsWith(clave))
                continue;
            const QDate desde = QDate::fromString(fila[QStringLiteral("desde")],
                                                  QStringLiteral("dd/MM/yyyy"));
            const QDate hasta = QDate::fromString(fila[QStringLiteral("hasta")],
                                                  QStringLiteral("dd/MM/yyyy"));
            if ((desde.isValid() && fecha < desde) || (hasta.isValid() && fecha >= hasta))
                continue;
            QString texto = fila[QStringLiteral("descripcion")];
            texto.replace(QStringLiteral("\\n"), QStringLiteral("\n"));
            texto.replace(QStringLiteral("\\r"), QStringLiteral("\r"));
            rows.append({fila[QStringLiteral("clave")], texto});
        }
        return ok(rows);
    });
}

} // namespace SimServices
