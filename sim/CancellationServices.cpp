// The checks of a line of an earlier declaration that an item cancels: sd_canc (ordinary),
// sd_dbk (drawback), sd_canito (entry with an intervening agency), sd_canctc (with the item's
// product certificate), and sd_verctc (the input lines of certificates an item uses). They
// answer from the lines of data/cancelaciones.txt for the declarations velna-sim knows: those
// with lines there and those whose header was sent to it.
#include "OficStore.h"
#include "SimServices.h"

#include <QRegularExpression>

#include <functional>
#include <optional>

namespace SimServices {

namespace {

const QString ArchivoLineas = QStringLiteral("cancelaciones.txt");

std::optional<double> numeroPunto(const QString &texto)
{
    // The program sends numbers with "." as decimal point; a "," is taken the same way.
    bool ok = false;
    const double n = QString(texto).replace(u',', u'.').trimmed().toDouble(&ok);
    return ok ? std::optional<double>(n) : std::nullopt;
}

QString dos(double n)
{
    return QString::number(n, 'f', 2);
}

class LineasCancelables
{
public:
    LineasCancelables(SimData &data, OficStore &store) : m_data(data), m_store(store) {}

    // The line, or the central system's reason why there is none.
    std::optional<SimTable::Row> busca(const QString &declaracion, const QString &item,
                                       const QString &subitem, QString &motivo) const
    {
        const QString d = declaracion.trimmed();
        const QList<SimTable::Row> filas = m_data.table(ArchivoLineas).where(QStringLiteral("identificador"), d);
        if (filas.isEmpty() && !m_store.tieneCabecera(d)) {
            motivo = QStringLiteral("La destinación %1 no se encuentra registrada").arg(d);
            return std::nullopt;
        }
        const QString i = cuatro(item);
        const QString s = cuatro(subitem);
        for (const SimTable::Row &fila : filas) {
            if (fila[QStringLiteral("item")] == i && fila[QStringLiteral("subitem")] == s)
                return fila;
        }
        motivo = QStringLiteral("No existe el item %1 subitem %2 de la destinación %3")
                     .arg(i, s, d);
        return std::nullopt;
    }

    static double disponible(const SimTable::Row &fila)
    {
        const bool primero = fila[QStringLiteral("usa_saldo")] == u"S";
        return numeroPunto(fila[primero ? QStringLiteral("saldo") : QStringLiteral("saldo_total")])
            .value_or(0);
    }

private:
    // Item and sub-item travel as typed: "3" and "0003" name the same line.
    static QString cuatro(const QString &texto)
    {
        const QString t = texto.trimmed();
        bool ok = false;
        const int n = t.toInt(&ok);
        return ok && n >= 0 ? QStringLiteral("%1").arg(n, 4, 10, QLatin1Char('0')) : t;
    }

    SimData &m_data;
    OficStore &m_store;
};

// A quantity of a request line; an unreadable one is a malformed request.
std::optional<double> cantidad(const QString &texto, QString &motivo)
{
    const std::optional<double> n = numeroPunto(texto);
    if (!n || *n <= 0)
        motivo = QStringLiteral("La cantidad \"%1\" no es válida").arg(texto);
    return n && *n > 0 ? n : std::nullopt;
}

bool excede(double pedida, const SimTable::Row &fila, QString &motivo)
{
    if (pedida <= LineasCancelables::disponible(fila))
        return false;
    motivo = QStringLiteral("La cantidad a cancelar supera el saldo disponible (%1)")
                 .arg(dos(LineasCancelables::disponible(fila)));
    return true;
}

// A line's item or sub-item as sd_dbk and sd_canctc carry it: a whole number without
// leading zeros ("7", not "0007").
bool numeroSinCeros(const QString &texto)
{
    static const QRegularExpression forma(QStringLiteral("^(0|[1-9][0-9]{0,3})$"));
    return forma.match(texto).hasMatch();
}

// A quantity with exactly two places and "." as separator ("1234.50").
bool dosDecimales(const QString &texto)
{
    static const QRegularExpression forma(QStringLiteral("^-?[0-9]+\\.[0-9]{2}$"));
    return forma.match(texto).hasMatch();
}

// Why a line of sd_dbk or sd_canctc is not written as those services take it, or nothing:
// item and sub-item in cells 1 and 2, quantities in the given cells.
QString formaDeLinea(const SimServer::Grid &request, int r, std::initializer_list<int> cantidades)
{
    for (int c : {1, 2}) {
        if (!numeroSinCeros(cell(request, r, c)))
            return QStringLiteral("Fila %1: el número \"%2\" debe ir sin ceros a la izquierda")
                .arg(r)
                .arg(cell(request, r, c));
    }
    for (int c : cantidades) {
        if (!dosDecimales(cell(request, r, c)))
            return QStringLiteral("Fila %1: la cantidad \"%2\" debe llevar dos decimales")
                .arg(r)
                .arg(cell(request, r, c));
    }
    return QString();
}

// One reply row per request line from row 1: a refused line is its reason followed by the
// declaration, item and sub-item it was asked for; a known line whose quantity (cell 3) is
// within its balance is what `acepta` answers.
SimServer::Grid porLinea(
    SimData &data, OficStore &store, const SimServer::Grid &request,
    const std::function<QStringList(const SimTable::Row &, double, int)> &acepta)
{
    if (request.size() < 2)
        return notOk(QStringLiteral("No se informaron líneas a cancelar"));
    QList<QStringList> filas;
    for (int r = 1; r < request.size(); ++r) {
        QString motivo;
        const auto fila = LineasCancelables(data, store).busca(cell(request, r, 0),
                                                               cell(request, r, 1),
                                                               cell(request, r, 2), motivo);
        const auto pedida = fila ? cantidad(cell(request, r, 3), motivo) : std::nullopt;
        if (!fila || !pedida || excede(*pedida, *fila, motivo))
            filas.append({motivo, cell(request, r, 0), cell(request, r, 1), cell(request, r, 2)});
        else
            filas.append(acepta(*fila, *pedida, r));
    }
    return ok(filas);
}

// The malformed lines of a request refuse it whole.
std::optional<SimServer::Grid> malFormada(const SimServer::Grid &request,
                                          std::initializer_list<int> cantidades)
{
    for (int r = 1; r < request.size(); ++r) {
        const QString motivo = formaDeLinea(request, r, cantidades);
        if (!motivo.isEmpty())
            return notOk(motivo);
    }
    return std::nullopt;
}

// sd_canito: the most lines of one request.
constexpr int LineasItoPorPedido = 239;

} // namespace

void registerCancellations(SimServer &server)
{
    SimData &data = server.data();
    OficStore &store = OficStore::of(server);

    // sd_canc: row 0 (declaration, item, sub-item). "OK" with row 1: (1,0) the cancelled
    // declaration's subregime, (1,1) the line's state (ETADDT), (1,2) its deposit, (1,3) the
    // due date, (1,4) the position, (1,5) nothing, (1,6) the TABON code that picks the
    // available balance (its option 1: cell (1,8), else cell (1,7)), (1,7) and (1,8) the
    // balances, (1,9) the importer's or exporter's CUIT. "ERR" with the reason when the line is
    // unknown.
    server.setHandler(QStringLiteral("sd_canc"), [&data, &store](const QString &,
                                                               const SimServer::Grid &request) {
        QString motivo;
        const auto fila = LineasCancelables(data, store).busca(cell(request, 0, 0), cell(request, 0, 1),
                                                     cell(request, 0, 2), motivo);
        if (!fila)
            return SimServer::Grid{{QStringLiteral("ERR"), motivo}};
        const auto &f = *fila;
        return ok({{f[QStringLiteral("identificador")].mid(5, 4), f[QStringLiteral("estado")],
                    f[QStringLiteral("deposito")], f[QStringLiteral("vencimiento")],
                    f[QStringLiteral("posicion")], QString(), f[QStringLiteral("usa_saldo")],
                    f[QStringLiteral("saldo_total")], f[QStringLiteral("saldo")],
                    f[QStringLiteral("cuit")]}});
    });

    // sd_dbk: row 0 (CUIT, position, declared unit, declared quantity in the regional format,
    // PROCDDT code, "0"); rows from 1 (declaration, item and sub-item without leading zeros,
    // quantity with two places, file, order number, certificate, original quantity with two
    // places). One reply row per line: accepted, OK, C1 the cancelled declaration, C2 its
    // position, C3 the first tax, its amount, the second tax, its amount, then QETI and QIIM
    // (the line's available and total balances); refused,
    // the reason with the line's declaration, item and sub-item. A line not written so refuses
    // the request.
    server.setHandler(QStringLiteral("sd_dbk"), [&data, &store](const QString &,
                                                              const SimServer::Grid &request) {
        if (const auto refused = malFormada(request, {3, 7}))
            return *refused;
        if (cell(request, 0, 3).contains(u'.'))
            return notOk(QStringLiteral("La cantidad declarada \"%1\" no está en el formato "
                                        "regional")
                             .arg(cell(request, 0, 3)));
        return porLinea(data, store, request, [](const SimTable::Row &f, double pedida, int) {
            const double base = pedida * numeroPunto(f[QStringLiteral("valor")]).value_or(0);
            const auto cantidadDe = [&f](const char *columna) {
                return dos(numeroPunto(f[QString::fromLatin1(columna)]).value_or(0));
            };
            return QStringList{QStringLiteral("OK"), f[QStringLiteral("identificador")],
                               f[QStringLiteral("posicion")], QStringLiteral("630"),
                               dos(base * 0.05), QStringLiteral("632"), dos(base * 0.02),
                               cantidadDe("saldo"), cantidadDe("saldo_total")};
        });
    });

    // sd_canito: row 0 the open declaration's header (importer or exporter, import or export
    // code, sale condition, destination country), the item's origin, provenance, position's
    // first 10 characters, whole position, unit price, unit, PROCDDT code, FOB currency, declared
    // quantity, statistical unit and quantity, state and suffixes; rows 1 to at most 239
    // (declaration, item and sub-item without leading zeros, quantity and original quantity
    // with two places). One reply row per line: OK (or the reason), C1 declaration, C2 item and
    // C3 sub-item as asked, C4 the line's position.
    server.setHandler(QStringLiteral("sd_canito"), [&data, &store](const QString &,
                                                                 const SimServer::Grid &request) {
        if (request.size() > LineasItoPorPedido + 1)
            return notOk(QStringLiteral("Se informaron más de %1 líneas").arg(LineasItoPorPedido));
        if (cell(request, 0, 6) != cell(request, 0, 7).left(10))
            return notOk(QStringLiteral("La cabecera no lleva la posición en las celdas 6 y 7"));
        for (int c : {8, 12, 14}) {
            if (!dosDecimales(cell(request, 0, c)))
                return notOk(QStringLiteral("Cabecera: la cantidad \"%1\" debe llevar dos "
                                            "decimales")
                                 .arg(cell(request, 0, c)));
        }
        if (const auto refused = malFormada(request, {3, 4}))
            return *refused;
        return porLinea(data, store, request, [&request](const SimTable::Row &f, double, int r) {
            return QStringList{QStringLiteral("OK"), f[QStringLiteral("identificador")],
                               cell(request, r, 1), cell(request, r, 2),
                               f[QStringLiteral("posicion")]};
        });
    });

    // sd_canctc: row 0 (CUIT, the position's first 10 characters, declared unit, certificate,
    // PROCDDT code); rows from 1 (declaration, item and sub-item without leading zeros,
    // quantity and original quantity with two places). One reply row per line: accepted, OK,
    // C1 declaration, C2 item and C3 sub-item as asked (so the client finds its line), C4 the
    // line's position, C5 the order number of the certificate's input line of that position
    // (its first line when none is); refused, the reason with the line's declaration, item and
    // sub-item.
    server.setHandler(QStringLiteral("sd_canctc"), [&data, &store](const QString &,
                                                                 const SimServer::Grid &request) {
        if (const auto refused = malFormada(request, {3, 4}))
            return *refused;
        const QString ctc = cell(request, 0, 3).trimmed();
        const QList<SimTable::Row> certificados =
            data.table(QStringLiteral("certificados.txt")).where(QStringLiteral("ctc"), ctc);
        if (certificados.isEmpty())
            return notOk(QStringLiteral("El certificado %1 no existe").arg(ctc));
        if (certificados.first()[QStringLiteral("cuit")] != cell(request, 0, 0).trimmed())
            return notOk(QStringLiteral("El certificado %1 no pertenece al CUIT").arg(ctc));
        const QList<SimTable::Row> insumos =
            data.table(QStringLiteral("certificados_insumos.txt")).where(QStringLiteral("ctc"), ctc);
        return porLinea(data, store, request, [&insumos, &request](const SimTable::Row &f,
                                                                   double, int r) {
            QString orden = insumos.isEmpty() ? QString() : insumos.first()[QStringLiteral("orden")];
            for (const SimTable::Row &i : insumos) {
                if (i[QStringLiteral("posicion")] == f[QStringLiteral("posicion")].left(10)) {
                    orden = i[QStringLiteral("orden")];
                    break;
                }
            }
            return QStringList{QStringLiteral("OK"), f[QStringLiteral("identificador")],
                               cell(request, r, 1), cell(request, r, 2),
                               f[QStringLiteral("posicion")], orden};
        });
    });

    // sd_verctc: row 0 (CUIT, position's first 10 characters, unit); rows from 1 (certificate,
    // input line). One reply row per line: ("OK", certificate, line, version, residue) or
    // ("ERR", reason, certificate, line).
    server.setHandler(QStringLiteral("sd_verctc"), [&data](const QString &,
                                                         const SimServer::Grid &request) {
        if (request.size() < 2)
            return notOk(QStringLiteral("No se informaron certificados"));
        const QString cuit = cell(request, 0, 0).trimmed();
        const QString posicion = cell(request, 0, 1).trimmed().left(10);
        const QString unidad = cell(request, 0, 2).trimmed();
        QList<QStringList> filas;
        for (int r = 1; r < request.size(); ++r) {
            const QString ctc = cell(request, r, 0).trimmed();
            const QString linea = cell(request, r, 1).trimmed();
            const auto rechazo = [&](const QString &motivo) {
                filas.append({QStringLiteral("ERR"), motivo, ctc, linea});
            };
            const QList<SimTable::Row> certificados =
                data.table(QStringLiteral("certificados.txt")).where(QStringLiteral("ctc"), ctc);
            if (certificados.isEmpty()) {
                rechazo(QStringLiteral("El certificado %1 no existe").arg(ctc));
                continue;
            }
            const SimTable::Row &c = certificados.first();
            if (c[QStringLiteral("cuit")] != cuit) {
                rechazo(QStringLiteral("El certificado %1 no pertenece al CUIT").arg(ctc));
                continue;
            }
            if (c[QStringLiteral("posicion")] != posicion || c[QStringLiteral("unidad")] != unidad) {
                rechazo(QStringLiteral("El certificado %1 no corresponde a la posición y unidad")
                            .arg(ctc));
                continue;
            }
            std::optional<SimTable::Row> insumo;
            for (const SimTable::Row &i : data.table(QStringLiteral("certificados_insumos.txt"))
                                              .where(QStringLiteral("ctc"), ctc)) {
                if (i[QStringLiteral("orden")] == QString::number(linea.toInt()))
                    insumo = i;
            }
            if (!insumo) {
                rechazo(QStringLiteral("La línea %1 no existe en el certificado %2").arg(linea, ctc));
                continue;
            }
            filas.append({QStringLiteral("OK"), ctc, linea, c[QStringLiteral("version")],
                          (*insumo)[QStringLiteral("residuo")]});
        }
        return ok(filas);
    });

    // sd_consip: (0,0) the declaration. Its rows of data/intervenciones.txt, each as its kind
    // (SIP: the agency, its name, state, level, dates and comment; SAL: an item's position,
    // unit and quantities) and its cells; "ERR" for a declaration without rows.
    server.setHandler(QStringLiteral("sd_consip"), [&data](const QString &,
                                                         const SimServer::Grid &request) {
        const QString destinacion = cell(request, 0, 0).trimmed();
        const QList<SimTable::Row> filas = data.table(QStringLiteral("intervenciones.txt"))
                                               .where(QStringLiteral("destinacion"), destinacion);
        if (filas.isEmpty())
            return SimServer::Grid{
                {QStringLiteral("ERR"),
                 QStringLiteral("La destinación %1 no registra intervenciones").arg(destinacion)}};
        QList<QStringList> respuesta;
        for (const SimTable::Row &f : filas) {
            QStringList r{f[QStringLiteral("tipo")]};
            for (int c = 1; c <= 7; ++c)
                r.append(f[QStringLiteral("c%1").arg(c)]);
            respuesta.append(r);
        }
        return ok(respuesta);
    });
}

} // namespace SimServices
