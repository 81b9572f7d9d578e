/*
 * Registers the service groups on a server and builds the grids their handlers share. A handler
 * reads its request through cell() and wraps its result in ok(), or refuses with notOk() or
 * uncomputable().
 */
#include "SimServices.h"

#include "ZelError.h"

namespace SimServices {

// The order matters: header queries come after declarations, packages after officialization and
// the print channel after registerOrlek, as their declarations ask.
void registerAll(SimServer &server)
{
    registerSignIn(server);
    registerRegisters(server);
    registerGuarantees(server);
    registerCashGuarantees(server);
    registerDeclarations(server);
    registerTariff(server);
    registerDownload(server);
    registerManifests(server);
    registerPayments(server);
    registerPendingSettlements(server);
    registerOrlek(server);
    registerOfficialization(server);
    registerCalculation(server);
    registerMandro(server);
    registerQuotes(server);
    registerQuotas(server);
    registerDescZur(server);
    registerClaveFiscal(server);
    registerHeaderQuery(server);
    registerCertificates(server);
    registerCertificateQuery(server);
    registerCertificateRegistration(server);
    registerCancellations(server);
    registerCatalogue(server);
    registerNomenclador(server);
    registerSubregimePermissions(server);
    registerPackages(server);
    registerPrintChannel(server);
    registerRetrieval(server);
    registerDeclarationQuery(server);
    registerExportCrossing(server);
    registerMessages(server);
    registerFreeZone(server);
    registerOfficialized(server);
    registerPacRom(server);
}

SimServer::Grid ok(const QList<QStringList> &rows)
{
    // The status takes row 0, so data starts at row 1; without rows the reply is the status alone.
    SimServer::Grid grid{{QStringLiteral("OK")}};
    grid.append(rows);
    return grid;
}

SimServer::Grid notOk(const QString &text)
{
    return {{QStringLiteral("!OK"), text}};
}

SimServer::Grid uncomputable(const ZelError &error)
{
    // Answers with status "ERR", not the "!OK" of notOk().
    return SimServer::error(
        QStringLiteral("El pedido no puede calcularse: sus importes exceden el rango de un "
                       "importe (%1)")
            .arg(error.description()));
}

QString cell(const SimServer::Grid &request, int row, int column)
{
    // Out-of-range indexes give an empty row or text, so a handler cannot tell a missing cell from
    // an empty one.
    return request.value(row).value(column);
}

} // namespace SimServices
