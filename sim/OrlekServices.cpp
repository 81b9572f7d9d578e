// The services of the customs connection component: sign-in, official registration, the
// post-shipment filing and the header of an officialized declaration. Registrations are kept
// in the store of what the program sent (and its file).
#include "SimServices.h"

#include "CatalogoIdentificadores.h"
#include "OficStore.h"
#include "RetrievalServices.h"

#include <memory>
#include <set>

namespace SimServices {
namespace {

const QString Usuarios = QStringLiteral("orlek_usuarios.txt");
const QString Aduanas = QStringLiteral("orlek_aduanas.txt");
const QString Subregimenes = QStringLiteral("orlek_subregimenes.txt");
const QString Sistema = QStringLiteral("orlek_sistema.txt");
const QString Declaraciones = QStringLiteral("declaraciones.txt");

struct State
{
    SimServer *server = nullptr;
    std::set<QString> postAbiertas; // post-shipment filings open

    // The store is made by the officialization services, which may register after these.
    OficStore &store() const { return OficStore::of(*server); }
};

bool known(SimData &data, const QString &file, const QString &column, const QString &value)
{
    return !data.table(file).where(column, value).isEmpty();
}

// The officialized declaration with that number: registered here, or listed in the data with
// an official date.
std::optional<OficStore::Registro> oficializada(SimData &data, const State &state,
                                               const QString &numero)
{
    if (const auto r = state.store().registro(numero))
        return r;
    for (const SimTable::Row &row :
         data.table(Declaraciones).where(QStringLiteral("identificador"), numero)) {
        if (row[QStringLiteral("oficializacion")].isEmpty())
            continue;
        OficStore::Registro d;
        d.numero = d.iddt = numero;
        d.subregimen = row[QStringLiteral("subregimen")];
        d.aduana = row[QStringLiteral("aduana")];
        d.estado = row[QStringLiteral("estado")];
        d.fecha = row[QStringLiteral("oficializacion")];
        for (const SimTable::Row &s :
             data.table(Subregimenes).where(QStringLiteral("subregimen"), d.subregimen)) {
            d.canal = s[QStringLiteral("canal")];
            d.ramo = s[QStringLiteral("ramo")];
        }
        return d;
    }
    return std::nullopt;
}

// The official number of a declaration already registered, or "".
QString registroDe(const OficStore &store, const QString &iddt)
{
    for (const OficStore::Registro &r : store.registros())
        if (r.iddt == iddt)
            return r.numero;
    return QString();
}

// What the store lacks of the declaration for a registration with that many items, or "": its
// header, its packages, its general budget, and as many items as asked for. An item deleted on
// the way leaves a gap in the numbers (the others keep theirs), so the items are counted.
QString faltante(const OficStore &store, const QString &iddt, int items)
{
    if (!store.tieneCabecera(iddt))
        return QStringLiteral("no fue recibida");
    const QStringList recibidos = store.recibidos(iddt);
    if (!recibidos.contains(u"so_bul_c"))
        return QStringLiteral("faltan sus bultos");
    if (!recibidos.contains(u"so_prg_c"))
        return QStringLiteral("falta su presupuesto general");
    const qsizetype recibidosArt = store.bloques(iddt).filter(QStringLiteral("ART/")).size();
    if (recibidosArt != items)
        return QStringLiteral("tiene %1 ítems y se pidió con %2").arg(recibidosArt).arg(items);
    return QString();
}

// The counter of the next official number of a year, office and subregime ("yyAAASSSS"): after
// the highest one registered, else the first of the data.
int siguienteNumero(const OficStore &store, const QString &prefijo, int primero)
{
    int siguiente = primero;
    for (const OficStore::Registro &r : store.registros())
        if (r.numero.startsWith(prefijo))
            siguiente = qMax(siguiente, r.numero.mid(prefijo.size(), 6).toInt() + 1);
    return siguiente;
}

} // namespace

// A closed post-shipment filing: what came filed under the official number (header, its
// liquidation, the changed items) replaces those tables and items of the declaration, so that
// a retrieval or a reprint answers with the correction.
static void corrigeDeclaracion(OficStore &store, const QString &numero, const QString &iddt)
{
    if (numero == iddt)
        return;
    QList<OficStore::Bloque> bloques;
    QStringList items;
    for (const QString &clave : store.bloques(numero)) {
        const QString tabla = clave.section(u'/', 0, 0), item = clave.section(u'/', 1, 1);
        bloques.append({tabla, item, store.filas(numero, tabla, item)});
        if (!items.contains(item))
            items.append(item);
    }
    if (bloques.isEmpty())
        return;
    store.guarda(iddt, bloques);
    for (const QString &item : items)
        store.borraItem(numero, item);
}

void registerOrlek(SimServer &server)
{
    SimData &data = server.data();
    auto state = std::make_shared<State>();
    state->server = &server;

    // or_ingreso: (0,0) CUIT, (0,1) user id, (0,2) program version, (0,3) kind ("DESP"),
    // (0,4) office, (0,5) installation id. Row 1: name, agent type, user type, network id.
    server.setHandler(QStringLiteral("or_ingreso"), [&data](const QString &,
                                                            const SimServer::Grid &request) {
        const QString cuit = cell(request, 0, 0).trimmed();
        const QString aduana = cell(request, 0, 4).trimmed();
        if (cell(request, 0, 3) != u"DESP")
            return SimServer::error(
                QStringLiteral("Tipo de ingreso no habilitado: %1").arg(cell(request, 0, 3)));
        if (cell(request, 0, 5).trimmed().isEmpty())
            return SimServer::error(QStringLiteral("Falta el identificador de la instalación."));
        if (cell(request, 0, 1).trimmed().isEmpty())
            return SimServer::error(QStringLiteral("Falta el identificador del usuario."));
        const QList<SimTable::Row> users = data.table(Usuarios).where(QStringLiteral("cuit"), cuit);
        if (users.isEmpty())
            return SimServer::error(
                QStringLiteral("El CUIT %1 no está habilitado como declarante.").arg(cuit));
        if (!known(data, Aduanas, QStringLiteral("aduana"), aduana))
            return SimServer::error(QStringLiteral("La aduana %1 no existe.").arg(aduana));
        const SimTable::Row &user = users.first();
        return ok({{user[QStringLiteral("nombre")], user[QStringLiteral("tipo_agente")],
                    user[QStringLiteral("tipo_usuario")], user[QStringLiteral("id_red")]}});
    });

    // or_oficializa: (0,0) declaration identifier, (0,1) item count, (0,2) declarant's CUIT,
    // (0,3) office of the sign-in, (0,4) installation id. Row 1: official number, channel,
    // branch, "morado" indicator, registration date.
    server.setHandler(QStringLiteral("or_oficializa"), [&data,
                                                        state](const QString &,
                                                               const SimServer::Grid &request) {
        const QString iddt = cell(request, 0, 0).trimmed();
        bool numeric = false;
        const int items = cell(request, 0, 1).toInt(&numeric);
        const QString cuit = cell(request, 0, 2).trimmed();
        if (!known(data, Usuarios, QStringLiteral("cuit"), cuit))
            return SimServer::error(
                QStringLiteral("El CUIT %1 no está habilitado como declarante.").arg(cuit));
        if (iddt.size() != 16)
            return SimServer::error(
                QStringLiteral("Identificador de declaración inválido: %1").arg(iddt));
        const QString aduana = iddt.mid(2, 3);
        const QString subregimen = iddt.mid(5, 4);
        if (aduana != cell(request, 0, 3).trimmed())
            return SimServer::error(
                QStringLiteral("La declaración %1 no es de la aduana del ingreso.").arg(iddt));
        if (!known(data, Aduanas, QStringLiteral("aduana"), aduana))
            return SimServer::error(QStringLiteral("La aduana %1 no existe.").arg(aduana));
        const QList<SimTable::Row> rules =
            data.table(Subregimenes).where(QStringLiteral("subregimen"), subregimen);
        if (rules.isEmpty())
            return SimServer::error(
                QStringLiteral("El subrégimen %1 no se puede oficializar.").arg(subregimen));
        if (!numeric || items < 1)
            return SimServer::error(QStringLiteral("La declaración %1 no tiene ítems.").arg(iddt));
        OficStore &store = state->store();
        if (const QString ya = registroDe(store, iddt); !ya.isEmpty())
            return SimServer::error(
                QStringLiteral("La declaración %1 ya está oficializada con el número %2.")
                    .arg(iddt, ya));
        if (const QString falta = faltante(store, iddt, items); !falta.isEmpty())
            return SimServer::error(
                QStringLiteral("La declaración %1 no se puede oficializar: %2.").arg(iddt, falta));

        const QDate fecha = data.operationDate();
        const QString year = fecha.toString(QStringLiteral("yy"));
        const QString base = Catalogo::ArmaIddtext(
            year, aduana, subregimen,
            siguienteNumero(store, year + aduana + subregimen,
                            data.setting(Sistema, QStringLiteral("primer_numero")).toInt()),
            QString());
        OficStore::Registro r;
        r.numero = base + Catalogo::CalculaLetraControl(base);
        r.iddt = iddt;
        r.aduana = aduana;
        r.subregimen = subregimen;
        r.estado = QStringLiteral("OFIC");
        r.canal = rules.first()[QStringLiteral("canal")];
        r.ramo = rules.first()[QStringLiteral("ramo")];
        r.morado = rules.first()[QStringLiteral("morado")];
        r.fecha = fecha.toString(QStringLiteral("dd/MM/yyyy"));
        r.cuit = cuit;
        r.items = items;
        store.registra(r);
        return ok({{r.numero, r.canal, r.ramo, r.morado, r.fecha}});
    });

    // or_oficializa_post: (0,0) official number, (0,1) -1 to open the filing, else the count
    // of items sent, which closes it; (0,2) declarant's CUIT.
    server.setHandler(QStringLiteral("or_oficializa_post"), [&data, state](
                                                                const QString &,
                                                                const SimServer::Grid &request) {
        const QString numero = cell(request, 0, 0).trimmed();
        bool numeric = false;
        const int valor = cell(request, 0, 1).toInt(&numeric);
        if (!known(data, Usuarios, QStringLiteral("cuit"), cell(request, 0, 2).trimmed()))
            return SimServer::error(QStringLiteral("El CUIT %1 no está habilitado como declarante.")
                                        .arg(cell(request, 0, 2)));
        if (!oficializada(data, *state, numero))
            return SimServer::error(
                QStringLiteral("La declaración %1 no está oficializada.").arg(numero));
        if (!numeric || valor < -1)
            return SimServer::error(QStringLiteral("Valor inválido: %1").arg(cell(request, 0, 1)));
        if (valor == -1) {
            state->postAbiertas.insert(numero);
            return ok();
        }
        if (!state->postAbiertas.erase(numero))
            return SimServer::error(
                QStringLiteral("La declaración %1 no tiene un post embarque abierto.").arg(numero));
        corrigeDeclaracion(state->store(), numero, oficializada(data, *state, numero)->iddt);
        return ok();
    });

    // or_declaracion: (0,0) official number, (0,1) item ("0000"), (0,2) mode, (0,3) CUIT. The
    // header reply of the declaration.
    server.setHandler(QStringLiteral("or_declaracion"), [&server, &data,
                                                         state](const QString &,
                                                                const SimServer::Grid &request) {
        const QString numero = cell(request, 0, 0).trimmed();
        const QString modo = cell(request, 0, 2);
        if (!QStringList{"0", "1", "2", "X"}.contains(modo))
            return SimServer::error(QStringLiteral("Modo de recuperación inválido: %1").arg(modo));
        siembraPermisos(server);
        const auto d = oficializada(data, *state, numero);
        if (!d)
            return SimServer::error(
                QStringLiteral("La declaración %1 no está oficializada.").arg(numero));
        return headerReply(server, *d, modo);
    });
}

} // namespace SimServices
