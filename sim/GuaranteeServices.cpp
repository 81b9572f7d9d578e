// Guarantees and sub-accounts: the guarantee query, one guarantee's data, the deposits of an
// importer's sub-accounts.
#include "SimServices.h"

#include "GarStore.h"
#include "SimData.h"

namespace SimServices {
namespace {

// Cells 0 to 16 of a guarantee as the guarantee query answers them.
const QStringList ColumnasConsulta = {
    "numero",  "clase",        "tipo",          "motivo",     "garante",     "nro_ext",
    "importe", "creacion",     "estado",        "bloqueada",  "fecha_bloqueo", "afectado",
    "disponible", "cuit_ie",   "moneda",        "fecha_estado", "garante_nombre"};

bool positivo(const QString &importe)
{
    return importe.toDouble() > 0;
}

} // namespace

void registerGuarantees(SimServer &server)
{
    SimServer *srv = &server;

    // sd_consgar: (0,0) from-date, (0,1) to-date (dd/mm/yyyy), (0,2) importer (any when empty),
    // (0,3) declarant, (0,4) "S" for guarantees with an amount available, (0,5) office,
    // (0,6) the importer's register field, not used here. One row per guarantee of the
    // declarant at that office.
    server.setHandler(QStringLiteral("sd_consgar"), [srv](const QString &,
                                                            const SimServer::Grid &request) {
        const QDate desde = SimText::parseDate(cell(request, 0, 0));
        const QDate hasta = SimText::parseDate(cell(request, 0, 1));
        if (!desde.isValid() || !hasta.isValid())
            return SimServer::error(QStringLiteral("Fechas inválidas: %1 - %2")
                                        .arg(cell(request, 0, 0), cell(request, 0, 1)));
        const QString importador = cell(request, 0, 2).trimmed();
        const QString despachante = cell(request, 0, 3).trimmed();
        const bool disponibles = cell(request, 0, 4).trimmed() == u"S";
        const QString aduana = cell(request, 0, 5).trimmed();
        QList<QStringList> filas;
        for (const GarStore::Fila &g : GarStore::of(*srv).garantias()) {
            if (g["cuit_despachante"] != despachante || g["numero"].mid(2, 3) != aduana ||
                (!importador.isEmpty() && g["cuit_ie"] != importador) ||
                (disponibles && !positivo(g["disponible"])) ||
                SimText::parseDate(g["creacion"]) > hasta ||
                (g["estado"] == u"CAN" && SimText::parseDate(g["fecha_estado"]) < desde))
                continue;
            QStringList fila;
            for (const QString &columna : ColumnasConsulta)
                fila.append(g[columna]);
            filas.append(fila);
        }
        return ok(filas);
    });

    // sd_gar: (0,0) guarantee number. Row 1: importer, declarant, type, motive, amount,
    // currency as a sub-account type, currency, class, state.
    server.setHandler(QStringLiteral("sd_gar"), [srv](const QString &,
                                                      const SimServer::Grid &request) {
        const GarStore::Fila *g = GarStore::of(*srv).garantia(cell(request, 0, 0).trimmed());
        if (!g)
            return ok();
        const auto c = [g](const char *columna) { return g->value(QString::fromLatin1(columna)); };
        return ok({{c("cuit_ie"), c("cuit_despachante"), c("tipo"), c("motivo"), c("importe"),
                    c("cuenta"), c("moneda"), c("clase"), c("estado")}});
    });

    // sd_ccm: (0,0) office, (0,1) sub-account type (any when empty), (0,2) importer,
    // (0,3) declarant, (0,4) and (0,5) the range of crediting dates dd/mm/yyyy, (0,6) "S" for
    // deposits with a pending balance only. Rows: year, type, means, number, amount,
    // crediting date, pending balance.
    server.setHandler(QStringLiteral("sd_ccm"), [srv](const QString &,
                                                      const SimServer::Grid &request) {
        const QString aduana = cell(request, 0, 0).trimmed();
        const QString cuenta = cell(request, 0, 1).trimmed();
        const QString importador = cell(request, 0, 2).trimmed();
        const QString despachante = cell(request, 0, 3).trimmed();
        const QDate desde = SimText::parseDate(cell(request, 0, 4));
        const QDate hasta = SimText::parseDate(cell(request, 0, 5));
        if (!SimText::isCuit(importador))
            return SimServer::error(QStringLiteral("CUIT inválido: %1").arg(importador));
        if (!desde.isValid() || !hasta.isValid())
            return SimServer::error(QStringLiteral("Fechas inválidas: %1 - %2")
                                        .arg(cell(request, 0, 4), cell(request, 0, 5)));
        const bool conSaldo = cell(request, 0, 6).trimmed() == u"S";
        QList<QStringList> filas;
        for (const GarStore::Fila &d : GarStore::of(*srv).depositos()) {
            if (d["cuit_ie"] != importador)
                continue;
            const QDate fecha = SimText::parseDate(d["fecha"]);
            if (d["cuit_despachante"] != despachante ||
                (!aduana.isEmpty() && d["aduana"] != aduana) ||
                (!cuenta.isEmpty() && d["cuenta"] != cuenta) || fecha < desde || fecha > hasta ||
                (conSaldo && !positivo(d["saldo"])))
                continue;
            filas.append({d["anio"], d["cuenta"], d["medio"], d["numero"], d["importe"],
                          d["fecha"], d["saldo"]});
        }
        return ok(filas);
    });
}

} // namespace SimServices
