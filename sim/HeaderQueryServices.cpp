// sd_ddt for the headers the program has sent: a declaration that the data file does not
// register is answered from the header row kept in the officialization store.
#include "OficStore.h"
#include "SimServices.h"

#include <QDate>

namespace SimServices {
namespace {

// Cells of the DDT data row of so_ddt_c.
enum CeldaDDT {
    CeldaIsta = 2,
    CeldaAduana = 12,
    CeldaDespachante = 17,
    CeldaEstado = 21,
    CeldaImportador = 35,
    CeldaMonedaFob = 39,
    CeldaFob = 49,
    CeldaOficializacion = 67,
};

// The nine fields of the reply, in the order of declaraciones.txt: destination type, state,
// office, mark, official date, importer, declarant, currency and total.
QStringList camposDeCabecera(const QStringList &fila)
{
    const QString fecha = fila.value(CeldaOficializacion);
    const QDate oficial = QDate::fromString(fecha, QStringLiteral("ddMMyyyy"));
    return {fila.value(CeldaIsta),
            fila.value(CeldaEstado),
            fila.value(CeldaAduana),
            QString(),
            oficial.isValid() ? oficial.toString(QStringLiteral("dd/MM/yyyy")) : QString(),
            fila.value(CeldaImportador),
            fila.value(CeldaDespachante),
            fila.value(CeldaMonedaFob),
            fila.value(CeldaFob)};
}

} // namespace

void registerHeaderQuery(SimServer &server)
{
    SimServer::Handler registrada = server.handler(QStringLiteral("sd_ddt"));
    server.setHandler(
        QStringLiteral("sd_ddt"),
        [&server, registrada](const QString &instance, const SimServer::Grid &request) {
            if (registrada) {
                SimServer::Grid respuesta = registrada(instance, request);
                if (respuesta.size() > 1 || respuesta.value(0).value(0) != u"OK")
                    return respuesta;
            }
            const QString id = cell(request, 0, 0).trimmed().toUpper();
            const QList<QStringList> filas = OficStore::of(server).filas(id, QStringLiteral("DDT"));
            if (filas.isEmpty())
                return ok();
            return ok({camposDeCabecera(filas.first())});
        });
}

} // namespace SimServices
