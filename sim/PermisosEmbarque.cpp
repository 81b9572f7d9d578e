// The shipment permits the central system holds from before the simulator's start: put into
// the store of what it received, once, as if the program had sent and registered them.
#include "SimServices.h"

#include "OficStore.h"
#include "SimData.h"

#include <QMap>

namespace SimServices {
namespace {

const QString Permisos = QStringLiteral("permisos_embarque.txt");
const QString Filas = QStringLiteral("permisos_embarque_filas.txt");
const QString Mensajes = QStringLiteral("bloques_oficializacion.txt");

// The width of a table's rows in the officialization messages; 0 for a table none carries.
int ancho(SimData &data, const QString &tabla)
{
    const auto lineas = data.table(Mensajes).where(QStringLiteral("tabla"), tabla);
    return lineas.isEmpty()
               ? 0
               : int(lineas.first()[QStringLiteral("celdas")].split(u' ', Qt::SkipEmptyParts).size());
}

// "3=EC01;12=001" as a row of at least `minimo` cells.
QStringList fila(const QString &celdas, int minimo)
{
    QMap<int, QString> valores;
    int mayor = -1;
    for (const QString &par : celdas.split(u';', Qt::SkipEmptyParts)) {
        const qsizetype igual = par.indexOf(u'=');
        bool numero = false;
        const int i = par.left(igual).trimmed().toInt(&numero);
        if (igual < 0 || !numero || i < 0)
            throw SimDataError(QStringLiteral("%1: celda sin número: %2").arg(Filas, par));
        valores[i] = par.mid(igual + 1);
        mayor = qMax(mayor, i);
    }
    QStringList out(qMax(minimo, mayor + 1), QString());
    for (auto it = valores.cbegin(); it != valores.cend(); ++it)
        out[it.key()] = it.value();
    return out;
}

} // namespace

void siembraPermisos(SimServer &server)
{
    SimData &data = server.data();
    OficStore &store = OficStore::of(server);
    const SimTable &permisos = data.table(Permisos);
    const SimTable &filas = data.table(Filas);
    for (int p = 0; p < permisos.size(); ++p) {
        const SimTable::Row permiso = permisos.row(p);
        const QString numero = permiso[QStringLiteral("numero")];
        if (store.registro(numero))
            continue;
        OficStore::Registro r;
        r.numero = numero;
        r.iddt = permiso[QStringLiteral("iddt")];
        r.aduana = permiso[QStringLiteral("aduana")];
        r.subregimen = permiso[QStringLiteral("subregimen")];
        r.estado = QStringLiteral("OFIC");
        r.canal = permiso[QStringLiteral("canal")];
        r.ramo = permiso[QStringLiteral("ramo")];
        r.morado = QStringLiteral("N");
        r.fecha = permiso[QStringLiteral("fecha")];
        r.cuit = permiso[QStringLiteral("cuit")];
        r.items = permiso[QStringLiteral("items")].toInt();

        // One block per table and item, its rows in the file's order.
        QList<OficStore::Bloque> bloques;
        for (const SimTable::Row &f : filas.where(QStringLiteral("iddt"), r.iddt)) {
            const QString tabla = f[QStringLiteral("tabla")];
            const QString item = f[QStringLiteral("item")];
            auto it = std::find_if(bloques.begin(), bloques.end(), [&](const OficStore::Bloque &b) {
                return b.tabla == tabla && b.item == item;
            });
            if (it == bloques.end()) {
                bloques.append({tabla, item, {}});
                it = bloques.end() - 1;
            }
            it->filas.append(fila(f[QStringLiteral("celdas")], ancho(data, tabla)));
        }
        store.guarda(r.iddt, bloques);
        store.registra(r);
    }
}

} // namespace SimServices
