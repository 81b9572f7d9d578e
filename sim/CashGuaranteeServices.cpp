// Cash guarantees: the read of one guarantee with its deposits (sd_gar2) and its constitution,
// change or deletion (sd_cge), over the guarantee and deposit store.
#include "SimServices.h"

#include "Decimal.h"
#include "GarStore.h"
#include "SimData.h"

#include <QSet>

#include <optional>

namespace SimServices {
// Named apart: the sources of the simulator are compiled in batches, where helpers of other
// files with the same names would meet these.
namespace efectivo {

const QString Bloque = QStringLiteral("RGE");

// The code of an option of a PTR type in the download; "" when it has none.
QString codigoPtr(SimData &data, const QString &tipo, int opcion)
{
    for (const SimTable::Row &r :
         data.table(QStringLiteral("telecarga/PTR.txt")).where(QStringLiteral("CTPT"), tipo))
        if (r[QStringLiteral("APTR")].toInt() == opcion)
            return r[QStringLiteral("CPTRNAT")];
    return QString();
}

int opcionPtr(SimData &data, const QString &tipo, const QString &codigo)
{
    for (const SimTable::Row &r :
         data.table(QStringLiteral("telecarga/PTR.txt")).where(QStringLiteral("CTPT"), tipo))
        if (r[QStringLiteral("CPTRNAT")] == codigo)
            return r[QStringLiteral("APTR")].toInt();
    return -1;
}

// The row of a download table whose two key columns hold the values, valid at the date.
std::optional<SimTable::Row> par(SimData &data, const char *tabla, const char *col1,
                                 const QString &v1, const char *col2, const QString &v2,
                                 const char *desde, const char *hasta, const QDate &fecha)
{
    const SimTable &t = data.table(QStringLiteral("telecarga/%1.txt").arg(QLatin1String(tabla)));
    for (const SimTable::Row &r : t.where(QString::fromLatin1(col1), v1))
        if (r[QString::fromLatin1(col2)] == v2 &&
            SimText::validAt(r[QString::fromLatin1(desde)], r[QString::fromLatin1(hasta)], fecha))
            return r;
    return std::nullopt;
}

// A refusal of the central system: the status accepted, no result row, the reason in (0,1).
SimServer::Grid rechazo(SimData &data, int numero)
{
    for (const SimTable::Row &r : data.table(QStringLiteral("telecarga/ERR.txt"))
                                      .where(QStringLiteral("NUMERO"), QString::number(numero)))
        return {{QStringLiteral("OK"),
                 QStringLiteral("%1 - %2").arg(numero).arg(r[QStringLiteral("MENSAJE")])}};
    return {{QStringLiteral("OK"), QString::number(numero)}};
}

SimServer::Grid rechazo(const QString &texto)
{
    return {{QStringLiteral("OK"), texto}};
}

QString importe(const Decimal &d)
{
    return d.toDotString(2);
}

Decimal aDecimal(const QString &texto)
{
    return Decimal::parseDot(texto).value_or(Decimal());
}

// The guarantee number's parts as sd_gar2 gives them and sd_cge sends them back.
QString ejercicio(const QString &numero)
{
    return numero.left(2);
}
QString secuencia(const QString &numero)
{
    return QString::number(numero.mid(6).toInt());
}
QString clave(const QString &numero)
{
    return numero.mid(5, 1);
}

struct Deposito
{
    QString identificador, moneda;
    Decimal importe;
};

// What a guarantee takes from each deposit now, by identifier.
QHash<QString, Decimal> tomado(GarStore &store, const QString &numero)
{
    QHash<QString, Decimal> t;
    for (const GarStore::Fila &a : store.aplicaciones())
        if (a.value(QStringLiteral("numero")) == numero)
            t[a.value(QStringLiteral("deposito"))] += aDecimal(a.value(QStringLiteral("importe")));
    return t;
}

void ajustaSaldo(GarStore &store, const QString &identificador, const Decimal &cambio)
{
    if (GarStore::Fila *d = store.deposito(identificador))
        (*d)[QStringLiteral("saldo")] =
            importe(aDecimal(d->value(QStringLiteral("saldo"))) + cambio);
}

// Gives the deposits back what the guarantee took and forgets its lines.
void devuelve(GarStore &store, const QString &numero)
{
    const QHash<QString, Decimal> t = tomado(store, numero);
    for (auto it = t.cbegin(); it != t.cend(); ++it)
        ajustaSaldo(store, it.key(), it.value());
    store.aplicaciones().removeIf(
        [&](const GarStore::Fila &a) { return a.value(QStringLiteral("numero")) == numero; });
}

QString siguienteNumero(GarStore &store, const QString &prefijo)
{
    int mayor = 0;
    for (const GarStore::Fila &g : store.garantias()) {
        const QString n = g.value(QStringLiteral("numero"));
        if (n.startsWith(prefijo))
            mayor = qMax(mayor, n.mid(prefijo.size()).toInt());
    }
    return prefijo + QStringLiteral("%1").arg(mayor + 1, 6, 10, QLatin1Char('0'));
}

} // namespace efectivo

void registerCashGuarantees(SimServer &server)
{
    using namespace efectivo;
    SimServer *srv = &server;

    // sd_gar2: (0,0) guarantee number. Row 1: year part, office, sequence, key part, importer,
    // its register category, declarant, class, type, motive, amount, amount affected,
    // guarantor's name, currency, creation date, state, state date, transfer flag, external
    // number. Then "RGE", one row per deposit (identifier, currency, amount taken, the
    // deposit's pending balance) and "RGE". Status row alone: no such guarantee.
    server.setHandler(QStringLiteral("sd_gar2"), [srv](const QString &,
                                                       const SimServer::Grid &request) {
        GarStore &store = GarStore::of(*srv);
        const QString numero = cell(request, 0, 0).trimmed();
        const GarStore::Fila *g = store.garantia(numero);
        if (!g)
            return ok();
        const auto c = [g](const char *columna) { return g->value(QString::fromLatin1(columna)); };
        QString categoria;
        for (const SimTable::Row &r : srv->data()
                                          .table(QStringLiteral("importadores.txt"))
                                          .where(QStringLiteral("cuit"), c("cuit_ie")))
            categoria = r[QStringLiteral("categoria")];
        QList<QStringList> filas = {
            {ejercicio(numero), numero.mid(2, 3), secuencia(numero), clave(numero), c("cuit_ie"),
             categoria, c("cuit_despachante"), c("clase"), c("tipo"), c("motivo"), c("importe"),
             c("afectado"), c("garante_nombre"), c("moneda"), c("creacion"), c("estado"),
             c("fecha_estado"), c("transferida"), c("nro_ext")},
            {Bloque}};
        for (const GarStore::Fila &a : store.aplicaciones()) {
            if (a.value(QStringLiteral("numero")) != numero)
                continue;
            const GarStore::Fila *d = store.deposito(a.value(QStringLiteral("deposito")));
            filas.append({a.value(QStringLiteral("deposito")), a.value(QStringLiteral("moneda")),
                          a.value(QStringLiteral("importe")),
                          d ? d->value(QStringLiteral("saldo")) : QStringLiteral("0.00")});
        }
        filas.append({Bloque});
        return ok(filas);
    });

    // sd_cge: row 0 the guarantee (see the cells below), row 1 "RGE", one row per deposit
    // (identifier, currency, amount with "." decimal), "RGE", then the installation
    // identifier. (0,17) empty constitutes a new guarantee; otherwise (0,16) "N" changes and
    // "S" deletes the guarantee of that number. Row 1 of the reply: the guarantee number; a
    // refusal is the status row alone with the reason in (0,1). A constitution takes the
    // deposits' balances; a change or a deletion first gives back what the guarantee took.
    server.setHandler(QStringLiteral("sd_cge"), [srv](const QString &,
                                                      const SimServer::Grid &request) {
        SimData &data = srv->data();
        GarStore &store = GarStore::of(*srv);
        const auto c0 = [&](int col) { return cell(request, 0, col).trimmed(); };
        if (cell(request, 1, 0) != Bloque)
            return SimServer::error(QStringLiteral("Falta el bloque de depósitos"));
        QList<Deposito> depositos;
        int fila = 2;
        for (; fila < request.size() && cell(request, fila, 0) != Bloque; ++fila) {
            const std::optional<Decimal> monto = Decimal::parseDot(cell(request, fila, 2));
            if (!monto)
                return SimServer::error(
                    QStringLiteral("Importe inválido: %1").arg(cell(request, fila, 2)));
            depositos.append(
                {cell(request, fila, 0).trimmed(), cell(request, fila, 1).trimmed(), *monto});
        }
        if (fila >= request.size() || cell(request, fila + 1, 0).trimmed().isEmpty())
            return SimServer::error(QStringLiteral("Bloque de depósitos sin cerrar o sin "
                                                   "identificador de instalación"));
        const std::optional<Decimal> monto = Decimal::parseDot(c0(10));
        if (!monto)
            return SimServer::error(QStringLiteral("Importe inválido: %1").arg(c0(10)));

        const QString si = codigoPtr(data, QStringLiteral("TABON"), 1);
        const QString no = codigoPtr(data, QStringLiteral("TABON"), 2);
        const QString numero = c0(17);
        const bool alta = numero.isEmpty();
        const bool baja = c0(16) == si;
        if (c0(16) != si && c0(16) != no)
            return SimServer::error(QStringLiteral("Indicador de baja inválido: %1").arg(c0(16)));
        if (alta && (baja || !c0(0).isEmpty() || !c0(2).isEmpty() || !c0(3).isEmpty()))
            return SimServer::error(QStringLiteral("Una garantía nueva no lleva identificación"));
        const QDate hoy = data.operationDate();

        GarStore::Fila *g = nullptr;
        QHash<QString, Decimal> previo;
        if (!alta) {
            g = store.garantia(numero);
            if (!g || c0(0) != ejercicio(numero) || c0(2) != secuencia(numero) ||
                c0(3) != clave(numero))
                return rechazo(data, 7003);
            if (g->value(QStringLiteral("cuit_despachante")) != c0(6))
                return rechazo(QStringLiteral("La garantía no corresponde al despachante."));
            if (numero.mid(2, 3) != c0(1))
                return rechazo(QStringLiteral("La garantía no corresponde a la aduana."));
            if (g->value(QStringLiteral("tipo")) != codigoPtr(data, QStringLiteral("TIPGAR"), 4))
                return rechazo(QStringLiteral("La garantía no es en efectivo."));
            if (g->value(QStringLiteral("transferida")) == si)
                return rechazo(data, 7010);
            previo = tomado(store, numero);
            const bool vigente =
                g->value(QStringLiteral("estado")) == codigoPtr(data, QStringLiteral("ETAGAR"), 1);
            if (!vigente && (!previo.isEmpty() || g->value(QStringLiteral("estado")) == u"CAN"))
                return rechazo(data, 7009);
        }

        // The fields, as the program checks them before it sends.
        if (data.table(QStringLiteral("importadores.txt"))
                .where(QStringLiteral("cuit"), c0(4))
                .isEmpty())
            return rechazo(data, 422);
        const QString tipo = codigoPtr(data, QStringLiteral("TIPGAR"), 4);
        if (c0(8) != tipo)
            return rechazo(QStringLiteral("La garantía no es en efectivo."));
        if (opcionPtr(data, QStringLiteral("CLAGAR"), c0(7)) == -1)
            return rechazo(data, 7005);
        const auto cmt =
            par(data, "CMT", "CCMTTIP", tipo, "CCMTMOT", c0(9), "DCMTEFF", "DCMTFIN", hoy);
        if (!cmt)
            return rechazo(data, 7007);
        if (opcionPtr(data, QStringLiteral("MOTGAR"), c0(9)) == 10) {
            const QString requiere = (*cmt)[QStringLiteral("TCMTREQ")];
            if (requiere == si)
                return rechazo(data, 7013);
            if (requiere == no && opcionPtr(data, QStringLiteral("CLAGAR"), c0(7)) == 2)
                return rechazo(data, 7020);
        }
        if (!par(data, "CTM", "CCTM", tipo, "CCTMMON", c0(11), "DCTMEFF", "DCTMFIN", hoy))
            return rechazo(data, 7012);
        if (*monto <= Decimal())
            return rechazo(data, 7008);

        Decimal suma;
        QSet<QString> vistos;
        for (const Deposito &dep : depositos) {
            const GarStore::Fila *d = store.deposito(dep.identificador);
            if (!d)
                return rechazo(data, 7014);
            if (vistos.contains(dep.identificador))
                return rechazo(data, 2001);
            vistos.insert(dep.identificador);
            if (d->value(QStringLiteral("cuit_despachante")) != c0(6))
                return rechazo(data, 7015);
            if (d->value(QStringLiteral("cuit_ie")) != c0(4))
                return rechazo(data, 7016);
            if (d->value(QStringLiteral("cuenta")) != c0(11) || dep.moneda != c0(11))
                return rechazo(data, 7017);
            if (dep.importe <= Decimal())
                return rechazo(data, 7008);
            const Decimal disponible =
                aDecimal(d->value(QStringLiteral("saldo"))) + previo.value(dep.identificador);
            if (dep.importe > disponible)
                return rechazo(data, 7002);
            suma += dep.importe;
        }
        if (suma != *monto)
            return rechazo(data, 7019);

        const QString fecha = hoy.toString(QStringLiteral("dd/MM/yyyy"));
        QString resultado = numero;
        if (alta) {
            resultado = siguienteNumero(store, hoy.toString(QStringLiteral("yy")) + c0(1) + u'G');
            store.garantias().append(GarStore::Fila{
                {QStringLiteral("numero"), resultado},
                {QStringLiteral("garante"), QString()},
                {QStringLiteral("nro_ext"), QString()},
                {QStringLiteral("creacion"), fecha},
                {QStringLiteral("estado"), codigoPtr(data, QStringLiteral("ETAGAR"), 1)},
                {QStringLiteral("bloqueada"), no},
                {QStringLiteral("fecha_bloqueo"), QString()},
                {QStringLiteral("afectado"), importe(Decimal())},
                {QStringLiteral("cuit_ie"), c0(4)},
                {QStringLiteral("fecha_estado"), fecha},
                {QStringLiteral("garante_nombre"), QString()},
                {QStringLiteral("cuit_despachante"), c0(6)},
                {QStringLiteral("tipo"), tipo},
                {QStringLiteral("transferida"), no}});
            g = &store.garantias().last();
        }
        devuelve(store, resultado);
        if (baja) {
            (*g)[QStringLiteral("estado")] = codigoPtr(data, QStringLiteral("ETAGAR"), 3);
            (*g)[QStringLiteral("fecha_estado")] = fecha;
            (*g)[QStringLiteral("disponible")] = importe(Decimal());
            return ok({{resultado}});
        }
        for (const Deposito &dep : depositos) {
            ajustaSaldo(store, dep.identificador, -dep.importe);
            store.aplicaciones().append(
                GarStore::Fila{{QStringLiteral("numero"), resultado},
                               {QStringLiteral("deposito"), dep.identificador},
                               {QStringLiteral("moneda"), dep.moneda},
                               {QStringLiteral("importe"), importe(dep.importe)}});
        }
        (*g)[QStringLiteral("clase")] = c0(7);
        (*g)[QStringLiteral("motivo")] = c0(9);
        (*g)[QStringLiteral("moneda")] = c0(11);
        (*g)[QStringLiteral("cuenta")] = c0(11);
        (*g)[QStringLiteral("importe")] = importe(*monto);
        (*g)[QStringLiteral("disponible")] =
            importe(*monto - aDecimal(g->value(QStringLiteral("afectado"))));
        return ok({{resultado}});
    });
}

} // namespace SimServices
