// sd_desczur: the description of a tariff position in the nomenclature.
#include "SimServices.h"

namespace SimServices {
namespace {

// The request's date: yyyymmdd as the item check sends it, or ddmmyyyy or dd/mm/yyyy; the
// operation date when it is none of them. yyyymmdd is tried first: read as ddmmyyyy, 20050101
// would be a day of the year 101, while no ddmmyyyy date of this era reads as yyyymmdd (its
// month would be 20).
QDate fechaDelPedido(SimData &data, const QString &texto)
{
    QDate fecha = QDate::fromString(texto.trimmed(), QStringLiteral("yyyyMMdd"));
    if (!fecha.isValid())
        fecha = SimText::parseDate(texto);
    return fecha.isValid() ? fecha : data.operationDate();
}

} // namespace

void registerDescZur(SimServer &server)
{
    SimData &data = server.data();

    // (0,0) position without check letter, (0,1) date. "OK" with row 1 the description; "OK"
    // alone for a position without one; "!OK" when the position is unknown at the date.
    server.setHandler(QStringLiteral("sd_desczur"), [&data](const QString &,
                                                            const SimServer::Grid &request) {
        const QString posicion = SimText::position(cell(request, 0, 0));
        if (posicion.isEmpty())
            return SimServer::error(QStringLiteral("Falta la posición arancelaria"));
        const QDate fecha = fechaDelPedido(data, cell(request, 0, 1));
        for (const SimTable::Row &fila :
             data.table(QStringLiteral("posiciones.txt")).where(QStringLiteral("posicion"), posicion)) {
            if (!SimText::validAt(fila[QStringLiteral("desde")], fila[QStringLiteral("hasta")],
                                  fecha))
                continue;
            const QString descripcion = fila[QStringLiteral("descripcion")];
            return descripcion.isEmpty() ? ok() : ok({{descripcion}});
        }
        return notOk(QStringLiteral("La posición %1 no existe a la fecha").arg(posicion));
    });
}

} // namespace SimServices
