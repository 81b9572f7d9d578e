#pragma once

#include "SimServer.h"

#include <QDate>

#include <optional>

class SimData;
class ZelError;

// The services of the simulator, one group per file. Each group registers its handlers.
namespace SimServices {

void registerAll(SimServer &server);

void registerSignIn(SimServer &server);       // SignInServices.cpp
void registerRegisters(SimServer &server);    // RegisterServices.cpp
void registerGuarantees(SimServer &server);   // GuaranteeServices.cpp
void registerCashGuarantees(SimServer &server); // CashGuaranteeServices.cpp
void registerDeclarations(SimServer &server); // DeclarationServices.cpp
void registerTariff(SimServer &server);       // TariffServices.cpp
void registerDownload(SimServer &server);     // DownloadServices.cpp
void registerManifests(SimServer &server);    // ManifestServices.cpp
void registerPayments(SimServer &server);     // PaymentServices.cpp
void registerPendingSettlements(SimServer &server); // PendingSettlementServices.cpp
void registerOrlek(SimServer &server);        // OrlekServices.cpp
void registerOfficialization(SimServer &server); // OfficializationServices.cpp
void registerCalculation(SimServer &server);  // CalculationServices.cpp
// Whether a header's CDDTIMPEXP names an export: option 1 of PTR type IMPEXP (never an empty one).
bool esExportacion(SimData &data, const QString &indicador); // CalculationServices.cpp
void registerMandro(SimServer &server);       // MandroServices.cpp
void registerQuotes(SimServer &server);       // QuoteServices.cpp
void registerQuotas(SimServer &server);       // QuotaServices.cpp
void registerDescZur(SimServer &server);      // DescZurServices.cpp
void registerClaveFiscal(SimServer &server);  // ClaveFiscalSite.cpp
void registerHeaderQuery(SimServer &server);  // HeaderQueryServices.cpp, after registerDeclarations
void registerCertificates(SimServer &server); // CertificateServices.cpp
void registerCertificateQuery(SimServer &server); // CertificateQueryServices.cpp
void registerCertificateRegistration(SimServer &server); // CertificateRegistrationServices.cpp
// The lines a declaration was transferred to the centralizer with (sd_ctrfddt), empty when
// it was not.
QList<QStringList> lineasTransferidas(SimServer &server, const QString &iddt);
void registerCancellations(SimServer &server); // CancellationServices.cpp
void registerCatalogue(SimServer &server);    // CatalogueServices.cpp
void registerNomenclador(SimServer &server);  // NomencladorServices.cpp
void registerSubregimePermissions(SimServer &server); // SubregimePermissionServices.cpp
void registerPackages(SimServer &server);     // PackageServices.cpp, after registerOfficialization
void registerPrintChannel(SimServer &server); // PrintChannelServices.cpp, after registerOrlek
void registerRetrieval(SimServer &server);
// Puts the officialized declarations of the data (the shipment permits and the rows of
// declaraciones_filas.txt) into the store, those not there yet (PermisosEmbarque.cpp); the
// retrieval services call it before they look a declaration up.
void siembraPermisos(SimServer &server);    // RetrievalServices.cpp
void registerDeclarationQuery(SimServer &server); // DeclarationQueryServices.cpp
void registerExportCrossing(SimServer &server); // ExportCrossingServices.cpp
void registerMessages(SimServer &server);     // MessageServices.cpp
void registerFreeZone(SimServer &server);     // FreeZoneServices.cpp
void registerOfficialized(SimServer &server); // OfficializedServices.cpp
void registerPacRom(SimServer &server);       // PacRomServices.cpp

// What the central system knows, as its services answer it.
// The description of a tariff position at a date as sd_desczur gives it: the long one whole,
// else the one-line one; "" when it has none or is unknown.
QString descripcionPosicion(SimData &data, const QString &posicion, const QDate &fecha);
// The quote of `from` in units of `to` of a kind (PAG, LIQ) at a date as sd_impco gives it;
// nullopt when the pair has none then.
std::optional<QString> cotizacion(SimData &data, const QString &from, const QString &to,
                                  const QString &kind, const QDate &date);

// The end page's address of the authentication site for a token and its signature.
QString claveFiscalEndAddress(const QByteArray &token, const QByteArray &sign);

// A declaration this central system officialized: listed with an official date in
// declaraciones.txt, or registered through or_oficializa.
struct Oficializada
{
    QString numero, subregimen, estado, aduana, fecha /*dd/mm/yyyy*/, cuitIe, nombreIe,
        despachante;
};
std::optional<Oficializada> oficializada(SimServer &server, const QString &numero);

// A reply "OK" with its data rows.
SimServer::Grid ok(const QList<QStringList> &rows = {});
SimServer::Grid notOk(const QString &text);
// A calculation whose amounts go beyond what an amount holds: the request's fault, refused as
// such (the arithmetic raised `error`).
SimServer::Grid uncomputable(const ZelError &error);
// A request cell; the empty text when the request lacks it.
QString cell(const SimServer::Grid &request, int row, int column);

} // namespace SimServices
