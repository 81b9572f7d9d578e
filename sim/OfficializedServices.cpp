// Work on officialized declarations: the drawback benefit (sd_ingdbk) and the load notice
// (sd_acar checks the declaration, sd_avc creates the notice), over the declarations this
// central system officialized. What they record is kept in the store beside the declaration.
#include "OficStore.h"
#include "SimServices.h"

#include <QTime>

namespace SimServices {
namespace oficializadas {

const QString Avisos = QStringLiteral("avisos_carga.txt");
const QString ServicioVentaja = QStringLiteral("sd_ingdbk");
const QString PrefijoAviso = QStringLiteral("sd_avc ");
constexpr int MaxAvisos = 99;

// A refusal the program shows as the central system's text: the status row and the text.
SimServer::Grid rechazo(const QString &texto)
{
    return {{QStringLiteral("OK")}, {texto}};
}

// sd_ingdbk: (0,0) number, (0,1) office, (0,2) declarant's CUIT, (0,3) "VAL" or "INS".
SimServer::Grid ventaja(SimServer &server, const SimServer::Grid &request)
{
    const QString numero = cell(request, 0, 0).trimmed();
    const QString operacion = cell(request, 0, 3);
    if (numero.isEmpty())
        return SimServer::error(QStringLiteral("Falta el número de la declaración."));
    if (operacion != u"VAL" && operacion != u"INS")
        return SimServer::error(QStringLiteral("Operación inválida: %1").arg(operacion));
    const std::optional<Oficializada> d = oficializada(server, numero);
    if (!d)
        return rechazo(QStringLiteral("La declaración %1 no está oficializada.").arg(numero));
    if (d->aduana != cell(request, 0, 1))
        return rechazo(QStringLiteral("La declaración %1 pertenece a otra aduana.").arg(numero));
    if (d->despachante != cell(request, 0, 2))
        return rechazo(
            QStringLiteral("La declaración %1 pertenece a otro despachante.").arg(numero));
    OficStore &store = OficStore::of(server);
    if (operacion == u"VAL")
        return ok({{d->cuitIe}, {d->nombreIe}, {d->estado}, {d->fecha}});
    if (store.recibidos(numero).contains(ServicioVentaja))
        return SimServer::error(
            QStringLiteral("La declaración %1 ya tiene ingresada la ventaja Draw-Back.").arg(numero));
    store.anotaRecibido(numero, ServicioVentaja);
    return ok();
}

// sd_acar: (0,0) number, (0,1) office. Row 1 a refusal code or nothing; row 2 importer,
// officialization date, importer's name, state, deposit, its description, branch, circuit.
SimServer::Grid verificaAviso(SimServer &server, const SimServer::Grid &request)
{
    const QString numero = cell(request, 0, 0);
    if (numero.isEmpty())
        return SimServer::error(QStringLiteral("Falta el número de la declaración."));
    const std::optional<Oficializada> d = oficializada(server, numero);
    if (!d)
        return ok({{QStringLiteral("NOAVC")}});
    if (d->aduana != cell(request, 0, 1))
        return ok({{QStringLiteral("NOBUR")}});
    QString deposito, descripcion, ramo, circuito;
    const QList<SimTable::Row> datos =
        server.data().table(Avisos).where(QStringLiteral("identificador"), numero);
    if (!datos.isEmpty()) {
        deposito = datos.first()[QStringLiteral("deposito")];
        descripcion = datos.first()[QStringLiteral("deposito_descripcion")];
        ramo = datos.first()[QStringLiteral("ramo")];
        circuito = datos.first()[QStringLiteral("circuito")];
    } else if (const std::optional<OficStore::Registro> r = OficStore::of(server).registro(numero)) {
        ramo = r->ramo;
        circuito = r->canal;
    }
    return ok({{QString()},
               {d->cuitIe, d->fecha, d->nombreIe, d->estado, deposito, descripcion, ramo,
                circuito}});
}

// sd_avc: (0,0) office, (0,1) number, (0,2) importer, (0,3) declarant, (0,4) deposit, (0,5)
// loading date dd/mm/yyyy, (0,6) time HH:MM, (0,7) branch, (0,8) circuit, (0,9) street,
// (0,10) door, (0,11) locality, (0,12) telephone, (0,13) remarks (optional). The refusal
// code comes in (0,1); the notice's identifier in (1,0).
SimServer::Grid creaAviso(SimServer &server, const SimServer::Grid &request)
{
    const QString numero = cell(request, 0, 1);
    if (numero.isEmpty())
        return SimServer::error(QStringLiteral("Falta el número de la declaración."));
    const auto codigo = [](const char *c) {
        return SimServer::Grid{{QStringLiteral("OK"), QString::fromLatin1(c)}};
    };
    const std::optional<Oficializada> d = oficializada(server, numero);
    if (!d || d->aduana != cell(request, 0, 0))
        return codigo("NODDT");
    for (int c : {9, 10, 11, 12})
        if (cell(request, 0, c).trimmed().isEmpty())
            return codigo("NOPRA");
    const QDate hoy = server.data().operationDate();
    const QDate fecha = QDate::fromString(cell(request, 0, 5), QStringLiteral("dd/MM/yyyy"));
    const QTime hora = QTime::fromString(cell(request, 0, 6), QStringLiteral("HH:mm"));
    if (!fecha.isValid() || fecha < hoy || fecha >= hoy.addDays(30) || !hora.isValid())
        return codigo("MALFECHA");
    OficStore &store = OficStore::of(server);
    int avisos = 0;
    for (const QString &s : store.recibidos(numero))
        avisos += s.startsWith(PrefijoAviso);
    if (avisos >= MaxAvisos)
        return codigo("NONUMEROSEC");
    const QString secuencia = QStringLiteral("%1").arg(avisos + 1, 2, 10, QLatin1Char('0'));
    // With its loading date, which the query of officialized declarations shows.
    store.anotaRecibido(numero, PrefijoAviso + secuencia + u' ' + cell(request, 0, 5));
    return {{QStringLiteral("OK"), QString()}, {numero + secuencia}};
}

} // namespace oficializadas

void registerOfficialized(SimServer &server)
{
    server.setHandler(QStringLiteral("sd_ingdbk"),
                      [&server](const QString &, const SimServer::Grid &request) {
                          return oficializadas::ventaja(server, request);
                      });
    server.setHandler(QStringLiteral("sd_acar"),
                      [&server](const QString &, const SimServer::Grid &request) {
                          return oficializadas::verificaAviso(server, request);
                      });
    server.setHandler(QStringLiteral("sd_avc"),
                      [&server](const QString &, const SimServer::Grid &request) {
                          return oficializadas::creaAviso(server, request);
                      });
}

} // namespace SimServices
