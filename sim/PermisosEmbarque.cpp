// The officialized declarations the central system holds from before the simulator's start
// (the shipment permits, and the declarations of declaraciones.txt that have their rows): put
// into the store of what it received, once, as if the program had sent and registered them.
#include "SimServices.h"

#include "OficStore.h"
#include "SimData.h"

#include <QMap>

namespace SimServices {
namespace {

const QString Permisos = QStringLiteral("permisos_embarque.txt");
const QString Filas = QStringLiteral("permisos_embarque_filas.txt");
const QString Mensajes = QStringLiteral("bloques_oficializacion.txt");
const QString ListaDeclaraciones = QStringLiteral("declaraciones.txt");
const QString FilasDeclaraciones = QStringLiteral("declaraciones_filas.txt");
const QString SubregimenesRegistro = QStringLiteral("orlek_subregimenes.txt");

// The width of a table's rows in the officialization messages; 0 for a table none carries.
int ancho(SimData &data, const QString &tabla)
{
    const auto lineas = data.table(Mensajes).where(QStringLiteral("tabla"), tabla);
    return lineas.isEmpty()
               ? 0
               : int(lineas.first()[QStringLiteral("celdas")].split(u' ', Qt::SkipEmptyParts).size());
}

// "3=EC01;12=001" as a row of at least `minimo` cells.
QStringList fila(const QString &archivo, const QString &celdas, int minimo)
{
    QMap<int, QString> valores;
    int mayor = -1;
    for (const QString &par : celdas.split(u';', Qt::SkipEmptyParts)) {
        const qsizetype igual = par.indexOf(u'=');
        bool numero = false;
        const int i = par.left(igual).trimmed().toInt(&numero);
        if (igual < 0 || !numero || i < 0)
            throw SimDataError(QStringLiteral("%1: celda sin número: %2").arg(archivo, par));
        valores[i] = par.mid(igual + 1);
        mayor = qMax(mayor, i);
    }
    QStringList out(qMax(minimo, mayor + 1), QString());
    for (auto it = valores.cbegin(); it != valores.cend(); ++it)
        out[it.key()] = it.value();
    return out;
}

// One block per table and item, its rows in the file's order.
QList<OficStore::Bloque> bloquesDe(SimData &data, const QString &archivo,
                                   const QList<SimTable::Row> &filas)
{
    QList<OficStore::Bloque> bloques;
    for (const SimTable::Row &f : filas) {
        const QString tabla = f[QStringLiteral("tabla")];
        const QString item = f[QStringLiteral("item")];
        auto it = std::find_if(bloques.begin(), bloques.end(), [&](const OficStore::Bloque &b) {
            return b.tabla == tabla && b.item == item;
        });
        if (it == bloques.end()) {
            bloques.append({tabla, item, {}});
            it = bloques.end() - 1;
        }
        it->filas.append(fila(archivo, f[QStringLiteral("celdas")], ancho(data, tabla)));
    }
    return bloques;
}

void siembraPermisosEmbarque(SimData &data, OficStore &store)
{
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
        store.guarda(r.iddt, bloquesDe(data, Filas, filas.where(QStringLiteral("iddt"), r.iddt)));
        store.registra(r);
    }
}

// The declarations of declaraciones.txt whose rows declaraciones_filas.txt holds: registered as
// that file says (number, office, subregime, state, date, declarant), with the channel, branch
// and "morado" indicator a registration of their subregime gets, and as many items as rows of
// table ART they have.
void siembraDeclaraciones(SimData &data, OficStore &store)
{
    const SimTable &filas = data.table(FilasDeclaraciones);
    QStringList numeros;
    for (int i = 0; i < filas.size(); ++i) {
        const QString numero = filas.row(i)[QStringLiteral("identificador")];
        if (!numeros.contains(numero))
            numeros.append(numero);
    }
    for (const QString &numero : numeros) {
        if (store.registro(numero))
            continue;
        const QList<SimTable::Row> suyas = filas.where(QStringLiteral("identificador"), numero);
        const QList<SimTable::Row> declaracion =
            data.table(ListaDeclaraciones).where(QStringLiteral("identificador"), numero);
        if (declaracion.isEmpty() || declaracion.first()[QStringLiteral("oficializacion")].isEmpty())
            throw SimDataError(QStringLiteral("%1: %2 no es una declaración oficializada de %3")
                                   .arg(FilasDeclaraciones, numero, ListaDeclaraciones));
        const SimTable::Row &d = declaracion.first();
        OficStore::Registro r;
        r.numero = numero;
        r.iddt = suyas.first()[QStringLiteral("iddt")];
        r.aduana = d[QStringLiteral("aduana")];
        r.subregimen = d[QStringLiteral("subregimen")];
        r.estado = d[QStringLiteral("estado")];
        r.fecha = d[QStringLiteral("oficializacion")];
        r.cuit = d[QStringLiteral("cuit_despachante")];
        const QList<SimTable::Row> reglas =
            data.table(SubregimenesRegistro).where(QStringLiteral("subregimen"), r.subregimen);
        if (!reglas.isEmpty()) {
            r.canal = reglas.first()[QStringLiteral("canal")];
            r.ramo = reglas.first()[QStringLiteral("ramo")];
            r.morado = reglas.first()[QStringLiteral("morado")];
        }
        QStringList items;
        for (const SimTable::Row &f : suyas) {
            if (f[QStringLiteral("iddt")] != r.iddt)
                throw SimDataError(QStringLiteral("%1: %2 con dos identificadores internos")
                                       .arg(FilasDeclaraciones, numero));
            if (f[QStringLiteral("tabla")] == u"ART" && !items.contains(f[QStringLiteral("item")]))
                items.append(f[QStringLiteral("item")]);
        }
        r.items = int(items.size());
        store.guarda(r.iddt, bloquesDe(data, FilasDeclaraciones, suyas));
        store.registra(r);
    }
}

} // namespace

void siembraPermisos(SimServer &server)
{
    SimData &data = server.data();
    OficStore &store = OficStore::of(server);
    siembraPermisosEmbarque(data, store);
    siembraDeclaraciones(data, store);
}

} // namespace SimServices
