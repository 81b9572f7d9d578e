// Cargo manifests: the titles that stand on them, page by page, and the lines of a title.
#include "SimServices.h"

#include <algorithm>

namespace SimServices {
namespace {

bool validOrigin(const QString &origin)
{
    return origin == u"B" || origin == u"C";
}

// The office of a manifest identifier (year, office, type, number, check letter).
QString officeOf(const QString &manifest)
{
    return manifest.mid(2, 3);
}

// The rows of a title on a manifest, each with the columns after "manifiesto" and "titulo".
QList<QStringList> rowsOfTitle(const SimTable &table, const QString &manifest,
                               const QString &title)
{
    QList<QStringList> rows;
    for (const SimTable::Row &row : table.where(QStringLiteral("manifiesto"), manifest)) {
        if (row[QStringLiteral("titulo")] != title)
            continue;
        QStringList cells;
        for (const QString &column : table.columns().mid(2))
            cells.append(row[column]);
        rows.append(cells);
    }
    return rows;
}

} // namespace

void registerManifests(SimServer &server)
{
    SimData &data = server.data();

    // sd_mani: (0,0) title prefix and number, (0,1) a manifest identifier (absent: every
    // manifest), (0,2) origin "B" or "C", (0,3) continuation key, (0,4) office. Rows 1..: the
    // title rows of the office's manifests, 25 cells each (the columns of titulos.txt after
    // "titulo"), ordered by manifest. A page holds whole manifests, up to "filas_por_pagina" of
    // manifiestos.txt rows unless one manifest alone has more; "CONT" in (0,1) when more
    // follow, and the next request carries the last manifest received as its key.
    server.setHandler(QStringLiteral("sd_mani"), [&data](const QString &,
                                                         const SimServer::Grid &request) {
        const QString title = cell(request, 0, 0).trimmed();
        const QString manifest = cell(request, 0, 1).trimmed();
        const QString origin = cell(request, 0, 2);
        const QString key = cell(request, 0, 3).trimmed();
        const QString office = cell(request, 0, 4).trimmed();
        if (title.isEmpty())
            return SimServer::error(QStringLiteral("Falta el título"));
        if (!manifest.isEmpty() && manifest.size() != 16)
            return SimServer::error(QStringLiteral("Manifiesto mal formado: %1").arg(manifest));
        if (!validOrigin(origin))
            return SimServer::error(QStringLiteral("Origen inválido: %1").arg(origin));
        if (office.isEmpty())
            return SimServer::error(QStringLiteral("Falta la aduana"));
        bool isNumber = false;
        const int pageRows =
            data.setting(QStringLiteral("manifiestos.txt"), QStringLiteral("filas_por_pagina"))
                .toInt(&isNumber);
        if (!isNumber || pageRows < 1)
            throw SimDataError(QStringLiteral("manifiestos.txt: filas_por_pagina no es un número"));

        const SimTable &table = data.table(QStringLiteral("titulos.txt"));
        const QString manifestColumn = QStringLiteral("ititdecper");
        QList<SimTable::Row> rows;
        for (const SimTable::Row &row : table.where(QStringLiteral("titulo"), title)) {
            const QString m = row[manifestColumn];
            if (officeOf(m) == office && (manifest.isEmpty() || m == manifest) &&
                (key.isEmpty() || m > key))
                rows.append(row);
        }
        std::stable_sort(rows.begin(), rows.end(), [&](const auto &a, const auto &b) {
            return a[manifestColumn] < b[manifestColumn];
        });

        QList<QStringList> page;
        int i = 0;
        while (i < rows.size()) {
            int end = i;
            while (end < rows.size() && rows[end][manifestColumn] == rows[i][manifestColumn])
                ++end;
            if (!page.isEmpty() && page.size() + (end - i) > pageRows)
                break;
            for (; i < end; ++i) {
                QStringList cells;
                for (const QString &column : table.columns().mid(1))
                    cells.append(rows[i][column]);
                page.append(cells);
            }
        }
        SimServer::Grid reply = ok(page);
        if (i < rows.size())
            reply[0].append(QStringLiteral("CONT"));
        return reply;
    });

    // sd_lineas: (0,0) manifest, (0,1) the 39-character title identifier (prefix and number,
    // blanks, the manifest at the right end), (0,2) fraction flag, (0,3) origin, (0,4) office.
    // Rows 1..: the title's lines on that manifest, 13 cells each (the columns of lineas.txt
    // after "manifiesto" and "titulo").
    server.setHandler(QStringLiteral("sd_lineas"), [&data](const QString &,
                                                           const SimServer::Grid &request) {
        const QString manifest = cell(request, 0, 0).trimmed();
        const QString justified = cell(request, 0, 1);
        if (manifest.size() != 16)
            return SimServer::error(QStringLiteral("Manifiesto mal formado: %1").arg(manifest));
        if (justified.size() != 39 || !justified.endsWith(manifest))
            return SimServer::error(
                QStringLiteral("Identificador de título mal formado: \"%1\"").arg(justified));
        if (cell(request, 0, 2).trimmed().isEmpty())
            return SimServer::error(QStringLiteral("Falta el indicador de fraccionamiento"));
        if (!validOrigin(cell(request, 0, 3)))
            return SimServer::error(QStringLiteral("Origen inválido: %1").arg(cell(request, 0, 3)));
        if (officeOf(manifest) != cell(request, 0, 4).trimmed())
            return SimServer::error(QStringLiteral("El manifiesto no es de la aduana"));

        return ok(rowsOfTitle(data.table(QStringLiteral("lineas.txt")), manifest,
                              justified.left(39 - 16).trimmed()));
    });

    // sd_constld: (0,0) the 39-character title identifier (prefix and number, blanks, the
    // manifest at the right end), (0,1) office. Rows 1..: one per line of each transfer of the
    // title, 7 cells each (the columns of traslados.txt after "manifiesto" and "titulo").
    server.setHandler(QStringLiteral("sd_constld"), [&data](const QString &,
                                                            const SimServer::Grid &request) {
        const QString justified = cell(request, 0, 0);
        const QString manifest = justified.right(16);
        if (justified.size() != 39 || manifest.contains(u' '))
            return SimServer::error(
                QStringLiteral("Identificador de título mal formado: \"%1\"").arg(justified));
        if (officeOf(manifest) != cell(request, 0, 1).trimmed())
            return SimServer::error(QStringLiteral("El manifiesto no es de la aduana"));

        return ok(rowsOfTitle(data.table(QStringLiteral("traslados.txt")), manifest,
                              justified.left(39 - 16).trimmed()));
    });
}

} // namespace SimServices
