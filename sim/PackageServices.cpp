// Packages of an earlier declaration: what the broker clears again under a new one.
#include "OficStore.h"
#include "SimServices.h"

namespace SimServices {

namespace {

// The reply's cells, in order, by the columns of bultos.txt.
const QStringList ColumnasRespuesta = {
    QStringLiteral("nbullig"),    QStringLiteral("cbulnatemb"), QStringLiteral("cbulext"),
    QStringLiteral("qbulummbrt"), QStringLiteral("cbuluntmsr"), QStringLiteral("qbuldeclar"),
    QStringLiteral("qbuldsp"),    QStringLiteral("lbulnumcls"), QStringLiteral("qbuldso")};

// A data row of a received packages block: declaration, line, nature, type, package numbers,
// available quantity, weight, unit, declared quantity, quantity to clear. The reply wants
// line, nature, type, weight, unit, declared, to clear, package numbers, available.
QStringList filaDeBloque(const QStringList &fila)
{
    return {fila.value(1), fila.value(2), fila.value(3), fila.value(6), fila.value(7),
            fila.value(8), fila.value(9), fila.value(4), fila.value(5)};
}

} // namespace

void registerPackages(SimServer &server)
{
    SimData &data = server.data();

    // sd_bul: (0,0) the earlier declaration. Rows 1..: its package lines, nine cells each
    // (line, nature, type, weight, unit, declared quantity, quantity to clear, package
    // numbers, available quantity; numbers with "." as decimal point). The packages it
    // received for that declaration (so_bul_c) come first; bultos.txt answers for the
    // declarations it never received. A declaration without packages gets the status row alone.
    server.setHandler(QStringLiteral("sd_bul"), [&server, &data](const QString &,
                                                                 const SimServer::Grid &request) {
        const QString declaracion = cell(request, 0, 0).trimmed();
        if (declaracion.isEmpty())
            return SimServer::error(QStringLiteral("Falta la declaración anterior"));
        QList<QStringList> filas;
        for (const QStringList &fila :
             OficStore::of(server).filas(declaracion, QStringLiteral("BUL")))
            filas.append(filaDeBloque(fila));
        if (filas.isEmpty()) {
            for (const SimTable::Row &row :
                 data.table(QStringLiteral("bultos.txt"))
                     .where(QStringLiteral("declaracion"), declaracion)) {
                QStringList celdas;
                for (const QString &columna : ColumnasRespuesta)
                    celdas.append(row[columna]);
                filas.append(celdas);
            }
        }
        return ok(filas);
    });
}

} // namespace SimServices
