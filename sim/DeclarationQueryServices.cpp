// The query of officialized declarations: those the data lists with an official date and those
// registered here, of one declarant and office in a date range.
#include "Decimal.h"
#include "OficStore.h"
#include "SimServices.h"

#include <QDate>

#include <algorithm>

namespace SimServices {
namespace {

// Answers one query by merging two sources into a single list: the rows of the declarations file
// and the registrations held in OficStore. Both pass through the same filter and yield rows of
// nine cells in the same order, so the later steps need not know where a row came from. The
// request is validated first, then the file is read, then the store, skipping what the file
// already lists as officialized. Sorting comes next, and load notices received by the store are
// laid over the finished rows last.
const QString ArchivoDeclaraciones = QStringLiteral("declaraciones.txt");
const QString ArchivoConsulta = QStringLiteral("declaraciones_consulta.txt");
const QString ArchivoImportadores = QStringLiteral("importadores.txt");
const QString ArchivoSubregimenes = QStringLiteral("orlek_subregimenes.txt");
const QString ArchivoUsuarios = QStringLiteral("orlek_usuarios.txt");

// Cells of the data rows kept from so_ddt_c (DDT) and so_prg_c (LIQ).
constexpr int CeldaImportadorDDT = 35;
// Used only when the importers' table has no row for the CUIT.
constexpr int CeldaNombreImportadorDDT = 36;
constexpr int CeldaPagarLIQ = 21;
constexpr int CeldaGarantizarLIQ = 22;

// A reply row with its parsed date beside it, since the date in celdas is text and is sent as it
// was written. Cell 0 is the number, the second sort key; cells 7 and 8 are the load notice, which
// may be replaced after sorting.
struct Fila
{
    QDate fecha;
    QStringList celdas;
};

// The first row with the CUIT gives the name; nombreEnviado is the fallback, passed empty for
// declarations of the data file.
QString nombreImportador(SimData &data, const QString &cuit, const QString &nombreEnviado)
{
    for (const SimTable::Row &r :
         data.table(ArchivoImportadores).where(QStringLiteral("cuit"), cuit))
        return r[QStringLiteral("nombre")];
    return nombreEnviado;
}

// An unknown subregime gives an empty channel, not an error.
QString canal(SimData &data, const QString &subregimen)
{
    for (const SimTable::Row &r :
         data.table(ArchivoSubregimenes).where(QStringLiteral("subregimen"), subregimen))
        return r[QStringLiteral("canal")];
    return QString();
}

// An amount of a data file or of a block ("." as decimal point); empty or unreadable is 0.
Decimal importe(const QString &texto)
{
    return Decimal::parseDot(texto).value_or(Decimal());
}

} // namespace

void registerDeclarationQuery(SimServer &server)
{
    SimData &data = server.data();

    // sd_consddt: (0,0) from and (0,1) to, dates dd/mm/yyyy; (0,2) the importer's CUIT or
    // empty for any; (0,3) the declarant's CUIT; (0,4) the office. Rows 1..: one per
    // declaration officialized in the range, by date and number: number, official date,
    // importer's name, state, channel, total to pay, total to guarantee ("." as decimal
    // point), load-notice date or "NO", load-notice identifier.
    server.setHandler(QStringLiteral("sd_consddt"), [&server, &data](
                                                       const QString &,
                                                       const SimServer::Grid &request) {
        const QDate desde = QDate::fromString(cell(request, 0, 0), QStringLiteral("dd/MM/yyyy"));
        const QDate hasta = QDate::fromString(cell(request, 0, 1), QStringLiteral("dd/MM/yyyy"));
        const QString importador = cell(request, 0, 2).trimmed();
        const QString despachante = cell(request, 0, 3).trimmed();
        const QString aduana = cell(request, 0, 4).trimmed();
        // Both dates must be valid before they are compared: an invalid QDate sorts before valid
        // ones, so the order check alone could let one through.
        if (!desde.isValid() || !hasta.isValid())
            return SimServer::error(QStringLiteral("Fechas de consulta inválidas: %1 - %2")
                                        .arg(cell(request, 0, 0), cell(request, 0, 1)));
        // Equal dates are accepted and ask for a single day.
        if (desde > hasta)
            return SimServer::error(
                QStringLiteral("La fecha desde es posterior a la fecha hasta."));
        if (data.table(ArchivoUsuarios).where(QStringLiteral("cuit"), despachante).isEmpty())
            return SimServer::error(
                QStringLiteral("El CUIT %1 no está habilitado como declarante.").arg(despachante));
        if (!importador.isEmpty() && !SimText::isCuit(importador))
            return SimServer::error(QStringLiteral("CUIT de importador inválido: %1").arg(importador));

        QList<Fila> filas;
        // Both ends of the range count: from 01/03/2024 to 31/03/2024 takes in a declaration of
        // the 31st. A date that could not be parsed is rejected, which leaves out declarations not
        // yet officialized. Office and CUITs are compared as exact text.
        const auto admite = [&](const QDate &fecha, const QString &adu, const QString &desp,
                                const QString &imp) {
            return fecha.isValid() && fecha >= desde && fecha <= hasta && adu == aduana &&
                   desp == despachante && (importador.isEmpty() || imp == importador);
        };

        const SimTable &declaraciones = data.table(ArchivoDeclaraciones);
        for (int i = 0; i < declaraciones.size(); ++i) {
            const SimTable::Row d = declaraciones.row(i);
            const QDate fecha = SimText::parseDate(d[QStringLiteral("oficializacion")]);
            const QString imp = d[QStringLiteral("cuit_ie")];
            if (!admite(fecha, d[QStringLiteral("aduana")], d[QStringLiteral("cuit_despachante")],
                        imp))
                continue;
            const QString numero = d[QStringLiteral("identificador")];
            // These values stand when the query file has no row for the number. A row replaces all
            // four at once, and with several rows the last one wins.
            QStringList extra{QStringLiteral("0.00"), QStringLiteral("0.00"), QStringLiteral("NO"),
                              QString()};
            for (const SimTable::Row &c :
                 data.table(ArchivoConsulta).where(QStringLiteral("identificador"), numero))
                extra = {importe(c[QStringLiteral("total_pagar")]).toDotString(2),
                         importe(c[QStringLiteral("total_garantizar")]).toDotString(2),
                         c[QStringLiteral("aviso_carga")], c[QStringLiteral("id_aviso")]};
            filas.append({fecha,
                          QStringList{numero, d[QStringLiteral("oficializacion")],
                                      nombreImportador(data, imp, QString()),
                                      d[QStringLiteral("estado")],
                                      canal(data, d[QStringLiteral("subregimen")])} +
                              extra});
        }

        const OficStore &store = OficStore::of(server);
        for (const OficStore::Registro &r : store.registros()) {
            // A declaration of the data that the retrieval put into the store is listed once,
            // as the data lists it.
            const auto enDatos = declaraciones.where(QStringLiteral("identificador"), r.numero);
            // Only a data row with an official date counts as listed. If the file has the number
            // with that cell empty, the first loop left it out, and the store's registration is
            // the one to show.
            const bool listada = std::any_of(enDatos.cbegin(), enDatos.cend(), [](const auto &d) {
                return !d[QStringLiteral("oficializacion")].isEmpty();
            });
            if (listada)
                continue;
            // Without a DDT row this is an empty list and value() gives empty text instead of
            // failing. The importer is then empty, so the declaration passes only when the request
            // names none.
            const QStringList ddt = store.filas(r.iddt, QStringLiteral("DDT")).value(0);
            const QString imp = ddt.value(CeldaImportadorDDT);
            const QDate fecha = SimText::parseDate(r.fecha);
            if (!admite(fecha, r.aduana, r.cuit, imp))
                continue;
            // The totals add up every LIQ row of the declaration: 100.50 and 20.25 to pay give
            // 120.75. A row too short to have the cell adds 0.
            Decimal pagar;
            Decimal garantizar;
            for (const QStringList &liq : store.filas(r.iddt, QStringLiteral("LIQ"))) {
                pagar += importe(liq.value(CeldaPagarLIQ));
                garantizar += importe(liq.value(CeldaGarantizarLIQ));
            }
            filas.append({fecha, QStringList{r.numero, r.fecha,
                                             nombreImportador(data, imp,
                                                              ddt.value(CeldaNombreImportadorDDT)),
                                             r.estado, r.canal, pagar.toDotString(2),
                                             garantizar.toDotString(2), QStringLiteral("NO"), QString()}});
        }

        // Numbers are compared as text, so within a day "10" comes before "9". Rows equal in date
        // and number keep their order of insertion, data file first.
        std::stable_sort(filas.begin(), filas.end(), [](const Fila &a, const Fila &b) {
            return a.fecha != b.fecha ? a.fecha < b.fecha : a.celdas[0] < b.celdas[0];
        });
        QList<QStringList> respuesta;
        // Taken by reference because cells 7 and 8 are changed in place; neither takes part in the
        // sort already done.
        for (Fila &f : filas) {
            // A notice given here (sd_avc) is the declaration's latest.
            QString ultimo;
            // Each match overwrites the one before, so the result relies on the store giving its
            // entries oldest first. The space in the prefix keeps out longer names that begin
            // alike.
            for (const QString &s : store.recibidos(f.celdas[0]))
                if (s.startsWith(QStringLiteral("sd_avc ")))
                    ultimo = s;
            if (!ultimo.isEmpty()) {
                // The entry is cut at spaces: "sd_avc 002 15/03/2024" puts 15/03/2024 in cell 7
                // and the declaration's number followed by 002 in cell 8. This also replaces a
                // notice taken from the query file.
                const QStringList partes = ultimo.split(u' ');
                f.celdas[7] = partes.value(2);
                f.celdas[8] = f.celdas[0] + partes.value(1);
            }
            respuesta.append(f.celdas);
        }
        // A range without declarations is not an error: the list is simply empty.
        return ok(respuesta);
    });
}

} // namespace SimServices
