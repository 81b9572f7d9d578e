/*
 * Fills table ERR with invented message texts and routes the services of main host NODOT to the
 * test's own simulator, on top of what DbTest::SetUp prepares. The map in texts() feeds both the
 * ERR rows and mensaje(), so a stored message and the expected one cannot drift apart. Tests add
 * further routes with addSrv and build one-cell messages with grid.
 */
#include "ServiceTest.h"

#include "Globals.h"

#include <map>

namespace {

// Invented texts for the numbers the client and the look-ups show.
const std::map<int, QString> &texts()
{
    static const std::map<int, QString> t = {
        {15, QStringLiteral("El servicio no devolvió datos")},
        {16, QStringLiteral("No se pudo enviar el pedido")},
        {33, QStringLiteral("Ingreso al sistema")},
        {34, QStringLiteral("Registro de importadores")},
        {35, QStringLiteral("Consulta de destinaciones")},
        {38, QStringLiteral("Nomenclatura regional")},
        {39, QStringLiteral("Valor estadístico")},
        {47, QStringLiteral("Agentes de transporte")},
        {55, QStringLiteral("Constantes de plazos")},
        {57, QStringLiteral("Datos de la posición")},
        {102, QStringLiteral("El agente no existe")},
        {230, QStringLiteral("Falló la consulta de agentes")},
        {401, QStringLiteral("Falló la consulta del depósito")},
        {422, QStringLiteral("El CUIT no está en el registro")},
        {482, QStringLiteral("La destinación no existe")},
        {2042, QStringLiteral("La posición no tiene datos")},
        {2045, QStringLiteral("Posición no válida en la nomenclatura N")},
        {2046, QStringLiteral("Posición no válida en la nomenclatura G")},
        {2070, QStringLiteral("Transporte")},
        {2100, QStringLiteral("Consulta al sistema central")},
        {4033, QStringLiteral("No hay constantes de plazos")},
        {7014, QStringLiteral("El depósito no existe")},
    };
    return t;
}

} // namespace

void ServiceTest::SetUp()
{
    DbTest::SetUp();
    // A skip or fatal failure in the base only leaves the base's SetUp, so it is checked here
    // before the database is used.
    if (IsSkipped() || HasFatalFailure())
        return;
    for (const auto &[numero, texto] : texts())
        db().Execute(QStringLiteral("INSERT INTO ERR (NUMERO, MENSAJE) VALUES (?, ?)"),
                     {numero, texto});
    // Set before routeServices, which receives it as the host to route.
    Constantes::gMainHost = QStringLiteral("NODOT");
    m_sim.routeServices(db(), Constantes::gMainHost);
}

void ServiceTest::addSrv(const QString &mainHost, const QString &service, const QString &host,
                         const QString &port, const Value &instance)
{
    // A null port, the default, is stored as NULL; an empty string that is not null is stored as
    // text.
    db().Execute(QStringLiteral("INSERT INTO SRV (MAINHOST, service, srvhost, port, instance) "
                                "VALUES (?, ?, ?, ?, ?)"),
                 {mainHost, service, host, port.isNull() ? Value::null() : Value(port), instance});
}

QString ServiceTest::mensaje(int numero)
{
    // Comparing with texts().end() works because both calls return the same static map. Number 102
    // gives "102 - El agente no existe"; an unknown 999 gives "999 - ".
    const auto it = texts().find(numero);
    return QString::number(numero) + QStringLiteral(" - ") +
           (it == texts().end() ? QString() : it->second);
}

std::unique_ptr<MensajeSrv> ServiceTest::grid(const QString &cell)
{
    auto msg = std::make_unique<MensajeSrv>();
    msg->Limpia();
    msg->PoneCelda(0, 0, cell);
    return msg;
}
