// sd_catprod: the product catalogue by EAN code.
#include "SimServices.h"

#include <QDate>

namespace SimServices {

void registerCatalogue(SimServer &server)
{
    SimData &data = server.data();

    // (0,0) CUIT of the user, (0,1) query date yyyy-mm-dd; then one row per code asked for
    // (code, second value), or, with "C" in (0,2), one row of criteria (code, brand, publisher,
    // description). "OK" with, per product known at that date, a row
    // [P, code, tariff position, Naladisa position, origin, suffixes, control code] followed
    // by its named data as [D, name, value]; codes without a product are left out, so a
    // query of unknown codes answers "OK" alone. "!OK" without a CUIT or with a bad date.
    server.setHandler(QStringLiteral("sd_catprod"), [&data](const QString &,
                                                            const SimServer::Grid &request) {
        if (cell(request, 0, 0).trimmed().isEmpty())
            return notOk(QStringLiteral("Falta el CUIT del usuario"));
        const QDate fecha =
            QDate::fromString(cell(request, 0, 1).trimmed(), QStringLiteral("yyyy-MM-dd"));
        if (!fecha.isValid())
            return notOk(QStringLiteral("Fecha de consulta inválida"));
        const SimTable &productos = data.table(QStringLiteral("catalogo_productos.txt"));
        const SimTable &datos = data.table(QStringLiteral("catalogo_datos.txt"));
        QStringList codigos;
        if (cell(request, 0, 2).trimmed() == u"C") {
            // By criteria: row 1 holds code, brand, publisher and description; each given one
            // must match (the description by its words, any case).
            const QString codigo = cell(request, 1, 0).trimmed();
            const QString marca = cell(request, 1, 1).trimmed();
            const QString publicador = cell(request, 1, 2).trimmed();
            const QStringList palabras =
                cell(request, 1, 3).simplified().split(u' ', Qt::SkipEmptyParts);
            for (int i = 0; i < productos.size(); ++i) {
                const QString c = productos.row(i)[QStringLiteral("codigo")];
                QString m, p, d;
                for (const SimTable::Row &dato : datos.where(QStringLiteral("codigo"), c)) {
                    const QString nombre = dato[QStringLiteral("nombre")];
                    const QString valor = dato[QStringLiteral("valor")];
                    if (nombre == u"MARCA")
                        m = valor;
                    else if (nombre == u"CODIGOPUBLICADOR")
                        p = valor;
                    else if (nombre == u"DESCRIPCION")
                        d = valor;
                }
                bool cumple = (codigo.isEmpty() || c == codigo) &&
                              (marca.isEmpty() || m.compare(marca, Qt::CaseInsensitive) == 0) &&
                              (publicador.isEmpty() || p == publicador);
                for (const QString &palabra : palabras)
                    cumple = cumple && d.contains(palabra, Qt::CaseInsensitive);
                if (cumple && !codigos.contains(c))
                    codigos.append(c);
            }
        } else {
            for (int r = 1; r < request.size(); ++r)
                codigos.append(cell(request, r, 0).trimmed());
        }
        QList<QStringList> rows;
        for (const QString &codigo : codigos) {
            for (const SimTable::Row &p : productos.where(QStringLiteral("codigo"), codigo)) {
                const QDate desde = QDate::fromString(p[QStringLiteral("vigencia")],
                                                      QStringLiteral("yyyy-MM-dd"));
                if (desde.isValid() && desde > fecha)
                    continue;
                rows.append({QStringLiteral("P"), codigo, p[QStringLiteral("posicion")],
                             p[QStringLiteral("naladisa")], p[QStringLiteral("origen")],
                             p[QStringLiteral("sufijos")], p[QStringLiteral("crc")]});
                for (const SimTable::Row &d : datos.where(QStringLiteral("codigo"), codigo))
                    rows.append({QStringLiteral("D"), d[QStringLiteral("nombre")],
                                 d[QStringLiteral("valor")]});
                break;
            }
        }
        return ok(rows);
    });
}

} // namespace SimServices
