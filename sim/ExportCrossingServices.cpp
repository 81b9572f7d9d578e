// The on-line query service consra: the crossing of an export declaration (query codes 24 to
// 37) and the description of a selection channel (14), answered from the declarations this
// central system holds (its data and what it registered) and the crossing data of its own.
#include "OficStore.h"
#include "SimServices.h"

#include <optional>

namespace SimServices {
// Named, so that a unity build of the simulator does not mix these names with another group's.
namespace consra {

const QString Cruces = QStringLiteral("cruce_exportacion.txt");
const QString Filas = QStringLiteral("cruce_filas.txt");
const QString Bajas = QStringLiteral("cruce_bajas.txt");
const QString Canales = QStringLiteral("cruce_canales.txt");

// The crossing data of a declaration; a declaration without any crossed nothing yet.
std::optional<SimTable::Row> cruce(SimData &data, const QString &numero)
{
    for (const SimTable::Row &c : data.table(Cruces).where(QStringLiteral("identificador"), numero))
        return c;
    return std::nullopt;
}

// The declaration key of the detail queries: the crossing data's, else the number itself.
QString claveDe(SimData &data, const QString &numero)
{
    const std::optional<SimTable::Row> c = cruce(data, numero);
    return c ? (*c)[QStringLiteral("clave")] : numero;
}

// "!OK" alone: nothing found.
SimServer::Grid nada()
{
    return {{QStringLiteral("!OK")}};
}

// Query 24: row 1 holds the declaration's columns 0 to 29.
SimServer::Grid declaracion(SimServer &server, const QString &numero)
{
    const std::optional<Oficializada> d = oficializada(server, numero);
    if (!d)
        return nada();
    SimData &data = server.data();
    QStringList fila(30);
    fila[0] = d->estado;
    fila[1] = d->subregimen;
    fila[2] = d->cuitIe;
    fila[3] = d->nombreIe;
    fila[4] = d->despachante;
    fila[6] = d->fecha;
    fila[24] = claveDe(data, numero);
    fila[25] = d->aduana;
    if (const std::optional<SimTable::Row> c = cruce(data, numero)) {
        const auto v = [&](const char *columna) { return (*c)[QString::fromLatin1(columna)]; };
        fila[5] = v("procedimiento");
        fila[7] = v("relacionada");
        fila[8] = v("presentacion");
        fila[9] = v("precumplido");
        fila[10] = v("precumplido_conforme");
        fila[11] = v("cumplido_conforme");
        fila[12] = v("cumplido");
        fila[13] = v("fecha_demora");
        fila[14] = v("bloqueado");
        fila[15] = v("bloqueo");
        fila[16] = v("canal");
        fila[17] = v("ramo");
        fila[18] = v("verificacion");
        fila[19] = v("cierre_cumplido");
        fila[20] = v("cierre_precumplido");
        fila[21] = v("unidades_conformes");
        fila[22] = v("cancelacion_transito");
        fila[23] = v("ruta");
        fila[26] = v("divisa");
        fila[27] = v("estado_pago");
        fila[29] = v("cruce");
    }
    return ok({fila});
}

// The rows of a list query under its key, cells c0 to c4 as many as the query has.
SimServer::Grid filas(SimData &data, const QString &consulta, const QString &clave, int celdas)
{
    QList<QStringList> respuesta;
    for (const SimTable::Row &f : data.table(Filas).where(QStringLiteral("consulta"), consulta)) {
        if (f[QStringLiteral("clave")] != clave)
            continue;
        QStringList fila;
        for (int c = 0; c < celdas; ++c)
            fila.append(f[QStringLiteral("c%1").arg(c)]);
        respuesta.append(fila);
    }
    return respuesta.isEmpty() ? nada() : ok(respuesta);
}

// A value of the crossing data of the declaration whose key is `clave`, or of the number.
std::optional<SimTable::Row> cruceDeClave(SimData &data, const QString &clave)
{
    const SimTable &tabla = data.table(Cruces);
    for (int i = 0; i < tabla.size(); ++i) {
        const SimTable::Row c = tabla.row(i);
        if (c[QStringLiteral("clave")] == clave || c[QStringLiteral("identificador")] == clave)
            return c;
    }
    return std::nullopt;
}

} // namespace consra

void registerExportCrossing(SimServer &server)
{
    using namespace consra;
    // consra: (0,0) the query code, (1,0) its argument. Query 24 takes the declaration
    // number; 25 to 31 and 37 the declaration key that 24 answered in its column 24; 35 and
    // 32 the number; 33 and 34 the write-off key (value 14 of 32); 36 a number, answered
    // with its officialization date; 14 a channel code, answered with its description. A
    // query that finds nothing answers "!OK" alone, but 27 answers a declaration without a
    // refund with "OK" alone; an unknown code "ERR".
    server.setHandler(QStringLiteral("consra"), [&server](const QString &,
                                                          const SimServer::Grid &request) {
        SimData &data = server.data();
        const QString codigo = cell(request, 0, 0).trimmed();
        const QString argumento = cell(request, 1, 0).trimmed();
        const int consulta = codigo.toInt();
        switch (consulta) {
        case 14: {
            for (const SimTable::Row &c :
                 data.table(Canales).where(QStringLiteral("codigo"), argumento))
                return ok({{c[QStringLiteral("descripcion")]}});
            return nada();
        }
        case 24:
            return declaracion(server, argumento);
        case 25: case 26: case 29: case 33: case 37:
            return filas(data, codigo, argumento, 2);
        case 34: case 31:
            return filas(data, codigo, argumento, 4);
        case 30:
            return filas(data, codigo, argumento, 5);
        case 27: {
            // No refund is the status row alone: "!OK" alone would stop the client's run.
            const std::optional<SimTable::Row> c = cruceDeClave(data, argumento);
            if (!c || (*c)[QStringLiteral("reintegro_monto")].isEmpty())
                return ok();
            return ok({{(*c)[QStringLiteral("reintegro_monto")]}});
        }
        case 28: {
            const std::optional<SimTable::Row> c = cruceDeClave(data, argumento);
            if (!c)
                return nada();
            return ok({{(*c)[QStringLiteral("cantidad_cumplida")],
                        (*c)[QStringLiteral("peso_cumplido")],
                        (*c)[QStringLiteral("cantidad_precumplida")],
                        (*c)[QStringLiteral("peso_precumplido")]}});
        }
        case 35: {
            const std::optional<SimTable::Row> c = cruce(data, argumento);
            if (!c || (*c)[QStringLiteral("reintegro_fecha")].isEmpty())
                return nada();
            return ok({{(*c)[QStringLiteral("reintegro_codigo")],
                        (*c)[QStringLiteral("reintegro_fecha")]}});
        }
        case 32: {
            for (const SimTable::Row &b :
                 data.table(Bajas).where(QStringLiteral("identificador"), argumento)) {
                QStringList fila;
                for (int c = 0; c < 15; ++c)
                    fila.append(b[QStringLiteral("c%1").arg(c)]);
                return ok({fila});
            }
            return nada();
        }
        case 36: {
            const std::optional<Oficializada> d = oficializada(server, argumento);
            return d ? ok({{d->fecha}}) : nada();
        }
        default:
            return SimServer::error(
                QStringLiteral("Código de consulta desconocido: %1").arg(codigo));
        }
    });
}

} // namespace SimServices
