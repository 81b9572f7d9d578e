// sd_desczur and sd_zur: the description of a tariff position or key of the nomenclature.
#include "SimServices.h"

#include <algorithm>
#include <optional>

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

// The long description of a key in its blocks, in order; empty when the key has none.
QStringList bloquesDe(SimData &data, const QString &clave)
{
    QList<std::pair<int, QString>> filas;
    for (const SimTable::Row &fila :
         data.table(QStringLiteral("descripciones_zur.txt")).where(QStringLiteral("clave"), clave))
        filas.append({fila[QStringLiteral("bloque")].toInt(),
                      fila[QStringLiteral("texto")].replace(QStringLiteral("\\n"),
                                                            QStringLiteral("\n"))});
    std::sort(filas.begin(), filas.end(),
              [](const auto &a, const auto &b) { return a.first < b.first; });
    QStringList bloques;
    for (const auto &fila : filas)
        bloques.append(fila.second);
    return bloques;
}

// The one-line description of a position valid at the date, nullopt when it is unknown then.
std::optional<QString> descripcionCorta(SimData &data, const QString &posicion, const QDate &fecha)
{
    for (const SimTable::Row &fila :
         data.table(QStringLiteral("posiciones.txt")).where(QStringLiteral("posicion"), posicion)) {
        if (SimText::validAt(fila[QStringLiteral("desde")], fila[QStringLiteral("hasta")], fecha))
            return fila[QStringLiteral("descripcion")];
    }
    return std::nullopt;
}

} // namespace

QString descripcionPosicion(SimData &data, const QString &posicion, const QDate &fecha)
{
    const QString descripcion = bloquesDe(data, posicion).join(QString());
    if (!descripcion.isEmpty())
        return descripcion;
    return descripcionCorta(data, posicion, fecha).value_or(QString());
}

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
        const std::optional<QString> corta = descripcionCorta(data, posicion, fecha);
        if (!corta)
            return notOk(QStringLiteral("La posición %1 no existe a la fecha").arg(posicion));
        // A long description comes whole: the program cuts it into its own blocks.
        const QString descripcion = descripcionPosicion(data, posicion, fecha);
        return descripcion.isEmpty() ? ok() : ok({{descripcion}});
    });

    // sd_zur: (0,0) a key of the nomenclature (a heading or a position without its check
    // letter, at most 14 characters), (0,1) the date yyyymmdd. "OK" with one row per block of
    // the key's description; "OK" alone for a known position without one; "!OK" for an unknown
    // key.
    server.setHandler(QStringLiteral("sd_zur"), [&data](const QString &,
                                                        const SimServer::Grid &request) {
        const QString clave = cell(request, 0, 0).trimmed().toUpper().left(14);
        if (clave.isEmpty())
            return SimServer::error(QStringLiteral("Falta la clave del nomenclador"));
        const QDate fecha = fechaDelPedido(data, cell(request, 0, 1));
        const QStringList bloques = bloquesDe(data, clave);
        const std::optional<QString> corta = descripcionCorta(data, clave, fecha);
        if (bloques.isEmpty() && !corta)
            return notOk(QStringLiteral("La clave %1 no existe en el nomenclador").arg(clave));
        QList<QStringList> filas;
        for (const QString &bloque : bloques)
            filas.append({bloque});
        if (filas.isEmpty() && !corta->isEmpty())
            filas.append({*corta});
        return ok(filas);
    });
}

} // namespace SimServices
