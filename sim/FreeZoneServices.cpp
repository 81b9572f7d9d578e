// Free-zone declarations and goods: the data, presentation and annulment of a declaration
// (data/zona_franca_declaraciones.txt, zona_franca_lineas.txt), the goods of a taxpayer and
// their history (zona_franca_mercaderia.txt, zona_franca_historia.txt).
#include "SimServices.h"

#include "SimData.h"

#include <QHash>

#include <memory>

namespace SimServices {

namespace {

// What presentation and annulment have changed, kept while the simulator runs.
struct EstadoZonaFranca
{
    QHash<QString, QString> estado;     // declaration -> its state now
    QHash<QString, QString> referencia; // declaration -> the reference last handed out
    int emitidas = 0;
};

QString letraControl(const QString &texto)
{
    int suma = 0;
    for (QChar c : texto)
        suma += c.unicode();
    const QChar letra(u'A' + suma % 23);
    return letra == u'I'   ? QStringLiteral("X")
           : letra == u'O' ? QStringLiteral("Y")
           : letra == u'Q' ? QStringLiteral("Z")
                           : QString(letra);
}

SimServer::Grid negativa(const QString &texto)
{
    return SimServer::error(texto);
}

// The declaration of a request asked by its declarant; nullopt with the refusal otherwise.
std::optional<SimTable::Row> declaracion(SimData &data, const QString &numero,
                                         const QString &declarante, SimServer::Grid &refusal)
{
    const QList<SimTable::Row> filas = data.table(QStringLiteral("zona_franca_declaraciones.txt"))
                                           .where(QStringLiteral("numero"), numero);
    if (filas.isEmpty()) {
        refusal = negativa(
            QStringLiteral("La declaración %1 no existe en el sistema central.").arg(numero));
        return std::nullopt;
    }
    if (filas.first()[QStringLiteral("declarante")] != declarante) {
        refusal = negativa(
            QStringLiteral("La declaración %1 no es del declarante %2.").arg(numero, declarante));
        return std::nullopt;
    }
    return filas.first();
}

QString estadoDe(const EstadoZonaFranca &e, const SimTable::Row &d)
{
    const QString numero = d[QStringLiteral("numero")];
    return e.estado.value(numero, d[QStringLiteral("estado")]);
}

QString nuevaReferencia(EstadoZonaFranca &e, const SimTable::Row &d)
{
    const QString ref =
        QStringLiteral("%1-%2").arg(d[QStringLiteral("referencia")]).arg(++e.emitidas);
    e.referencia.insert(d[QStringLiteral("numero")], ref);
    return ref;
}

// The checks common to both actions: the declarant's declaration, the reference of its last
// data request and the operation date.
std::optional<SimTable::Row> accion(SimData &data, EstadoZonaFranca &e,
                                    const SimServer::Grid &request, SimServer::Grid &refusal)
{
    const QString numero = cell(request, 0, 0).trimmed();
    auto d = declaracion(data, numero, cell(request, 0, 2).trimmed(), refusal);
    if (!d)
        return std::nullopt;
    const QString ref = cell(request, 0, 1).trimmed();
    if (ref.isEmpty() || ref != e.referencia.value(numero)) {
        refusal = negativa(QStringLiteral("La referencia %1 no es la de la última consulta de la "
                                          "declaración %2: consúltela de nuevo.")
                               .arg(ref, numero));
        return std::nullopt;
    }
    if (SimText::parseDate(cell(request, 0, 3)) != data.operationDate()) {
        refusal = negativa(
            QStringLiteral("La fecha %1 no es la fecha de operación.").arg(cell(request, 0, 3)));
        return std::nullopt;
    }
    return d;
}

struct Bien
{
    SimTable::Row fila;
    QString declaracion;
    QDate fecha;
};

// The goods rows, each series row spread into its goods.
QList<Bien> bienes(SimData &data)
{
    QList<Bien> lista;
    const SimTable &t = data.table(QStringLiteral("zona_franca_mercaderia.txt"));
    for (int i = 0; i < t.size(); ++i) {
        const SimTable::Row r = t.row(i);
        const QDate fecha = SimText::parseDate(r[QStringLiteral("fecha")]);
        bool serie = false;
        const int filas = r[QStringLiteral("filas")].toInt(&serie);
        if (!serie) {
            lista.append({r, r[QStringLiteral("declaracion")], fecha});
            continue;
        }
        const QString base = r[QStringLiteral("declaracion")].left(15);
        const qlonglong desde = base.right(6).toLongLong();
        for (int k = 0; k < filas; ++k) {
            const QString numero =
                base.left(9) + QStringLiteral("%1").arg(desde + k, 6, 10, QChar(u'0'));
            lista.append({r, numero + letraControl(numero), fecha.addDays(k)});
        }
    }
    return lista;
}

// The most goods rows one reply of sd_zonfra holds: a reply of 300 rows with its status row.
constexpr int TopeFilas = 299;

} // namespace

void registerFreeZone(SimServer &server)
{
    SimData &data = server.data();
    auto estado = std::make_shared<EstadoZonaFranca>();

    // sd_infpre: (0,0) declaration, (0,1) declarant, (0,2) operation date ddmmyyyy. Row 1: a
    // fresh reference, importer, name, two empty cells, state, "VENCIDO" or empty; then a row
    // per item ("ART") and per document ("DVD"). "ERR" for a declaration the declarant does
    // not have.
    server.setHandler(QStringLiteral("sd_infpre"), [&data, estado](const QString &,
                                                                   const SimServer::Grid &request) {
        SimServer::Grid refusal;
        const auto d = declaracion(data, cell(request, 0, 0).trimmed(),
                                   cell(request, 0, 1).trimmed(), refusal);
        if (!d)
            return refusal;
        QList<QStringList> filas{{nuevaReferencia(*estado, *d), (*d)[QStringLiteral("importador")],
                                  (*d)[QStringLiteral("nombre")], QString(), QString(),
                                  estadoDe(*estado, *d), (*d)[QStringLiteral("vencida")]}};
        for (const SimTable::Row &l :
             data.table(QStringLiteral("zona_franca_lineas.txt"))
                 .where(QStringLiteral("numero"), (*d)[QStringLiteral("numero")])) {
            QStringList fila{l[QStringLiteral("tipo")]};
            for (int c = 1; c <= 7; ++c)
                fila.append(l[QStringLiteral("c%1").arg(c)]);
            filas.append(fila);
        }
        return ok(filas);
    });

    // sd_actpre: (0,0) declaration, (0,1) the reference of the last sd_infpre, (0,2)
    // declarant, (0,3) operation date; one row per document (code, document, reference,
    // presented as declared, presented quantity's unit text) and "FIN". The declaration
    // becomes PRESENTADA. "ERR" for a wrong reference, a declaration presented or annulled,
    // document lines that are not the declaration's, or no "FIN".
    server.setHandler(QStringLiteral("sd_actpre"), [&data, estado](const QString &,
                                                                   const SimServer::Grid &request) {
        SimServer::Grid refusal;
        const auto d = accion(data, *estado, request, refusal);
        if (!d)
            return refusal;
        const QString numero = (*d)[QStringLiteral("numero")];
        const QString ahora = estadoDe(*estado, *d);
        if (ahora != u"DECLARADA")
            return negativa(
                QStringLiteral("La declaración %1 no puede presentarse: su estado es %2.")
                    .arg(numero, ahora));
        QStringList documentos;
        for (const SimTable::Row &l : data.table(QStringLiteral("zona_franca_lineas.txt"))
                                          .where(QStringLiteral("numero"), numero))
            if (l[QStringLiteral("tipo")] == u"DVD")
                documentos.append(l[QStringLiteral("c2")] + u'|' + l[QStringLiteral("c3")]);
        int fila = 1;
        QStringList recibidos;
        for (; fila < request.size() && cell(request, fila, 0) != u"FIN"; ++fila)
            recibidos.append(cell(request, fila, 0) + u'|' + cell(request, fila, 1));
        if (fila >= request.size())
            return negativa(QStringLiteral("Falta la fila FIN de la presentación."));
        if (recibidos != documentos)
            return negativa(QStringLiteral("Los documentos presentados no son los de la "
                                           "declaración %1.")
                                .arg(numero));
        estado->estado.insert(numero, QStringLiteral("PRESENTADA"));
        estado->referencia.remove(numero);
        return ok();
    });

    // sd_infanu: (0,0) declaration, (0,1) declarant, (0,2) operation date. Row 1: a fresh
    // reference, importer, name, two empty cells, state, the number of items; row 2:
    // procedure, deposit, term, sale closing date, FOB, freight and insurance with their
    // currencies, sale condition and payment facility.
    server.setHandler(QStringLiteral("sd_infanu"), [&data, estado](const QString &,
                                                                   const SimServer::Grid &request) {
        SimServer::Grid refusal;
        const auto d = declaracion(data, cell(request, 0, 0).trimmed(),
                                   cell(request, 0, 1).trimmed(), refusal);
        if (!d)
            return refusal;
        int items = 0;
        for (const SimTable::Row &l :
             data.table(QStringLiteral("zona_franca_lineas.txt"))
                 .where(QStringLiteral("numero"), (*d)[QStringLiteral("numero")]))
            items += l[QStringLiteral("tipo")] == u"ART";
        QStringList segunda;
        for (const char *c :
             {"procedimiento", "deposito", "plazo", "cierre", "mon_fob", "fob", "mon_flete",
              "flete", "mon_seguro", "seguro", "condicion", "facilidad"})
            segunda.append((*d)[QLatin1String(c)]);
        // The term travels padded, as the central system writes it.
        segunda[2] = QStringLiteral(" %1 ").arg(segunda[2]);
        return ok({{nuevaReferencia(*estado, *d), (*d)[QStringLiteral("importador")],
                    (*d)[QStringLiteral("nombre")], QString(), QString(), estadoDe(*estado, *d),
                    QString::number(items)},
                   segunda});
    });

    // sd_actanu: (0,0) declaration, (0,1) the reference of the last sd_infanu, (0,2)
    // declarant, (0,3) operation date, (0,4) the reason, 1 to 40 characters. The declaration
    // becomes ANULADA. "ERR" for a wrong reference, an annulled declaration or a missing or
    // longer reason.
    server.setHandler(QStringLiteral("sd_actanu"), [&data, estado](const QString &,
                                                                   const SimServer::Grid &request) {
        SimServer::Grid refusal;
        const auto d = accion(data, *estado, request, refusal);
        if (!d)
            return refusal;
        const QString numero = (*d)[QStringLiteral("numero")];
        if (estadoDe(*estado, *d) == u"ANULADA")
            return negativa(QStringLiteral("La declaración %1 ya está anulada.").arg(numero));
        const QString motivo = cell(request, 0, 4).trimmed();
        if (motivo.isEmpty() || motivo.size() > 40)
            return negativa(
                QStringLiteral("El motivo de la anulación debe tener de 1 a 40 caracteres."));
        estado->estado.insert(numero, QStringLiteral("ANULADA"));
        estado->referencia.remove(numero);
        return ok();
    });

    // sd_zonfra: (0,0)/(0,1) period ddmmyyyy (either may be empty), (0,2) the taxpayer's CUIT,
    // (0,3) deposit, (0,4) tariff position, (0,5) CON1 or CON2, (0,6) office, (0,7) SI/NO,
    // (0,8) declarant, (0,9) the rows asked. The goods of the taxpayer at the office (of the
    // deposit with CON1, of the position with CON2, either only when given) in the period:
    // declaration, date, deposit, position, unit, quantity, amount, balance, state. A reply
    // holds at most 299 goods; the status row alone when none matches.
    server.setHandler(QStringLiteral("sd_zonfra"), [&data](const QString &,
                                                           const SimServer::Grid &request) {
        const QString tipo = cell(request, 0, 5).trimmed();
        if (tipo != u"CON1" && tipo != u"CON2")
            return negativa(QStringLiteral("Tipo de consulta desconocido: %1").arg(tipo));
        if (cell(request, 0, 9).trimmed().toInt() <= 0)
            return negativa(QStringLiteral("Falta la cantidad de filas pedidas."));
        const QDate desde = SimText::parseDate(cell(request, 0, 0));
        const QDate hasta = SimText::parseDate(cell(request, 0, 1));
        const QString cuit = cell(request, 0, 2).trimmed();
        const QString deposito = cell(request, 0, 3).trimmed();
        const QString posicion = cell(request, 0, 4).trimmed();
        const QString aduana = cell(request, 0, 6).trimmed();
        QList<QStringList> filas;
        for (const Bien &b : bienes(data)) {
            const SimTable::Row &r = b.fila;
            if (r[QStringLiteral("cuit")] != cuit || r[QStringLiteral("aduana")] != aduana)
                continue;
            if (tipo == u"CON1" && !deposito.isEmpty() && r[QStringLiteral("deposito")] != deposito)
                continue;
            if (tipo == u"CON2" && !posicion.isEmpty() && r[QStringLiteral("posicion")] != posicion)
                continue;
            if ((desde.isValid() && b.fecha < desde) || (hasta.isValid() && b.fecha > hasta))
                continue;
            filas.append({b.declaracion, b.fecha.toString(QStringLiteral("dd/MM/yyyy")),
                          r[QStringLiteral("deposito")], r[QStringLiteral("posicion")],
                          r[QStringLiteral("unidad")], r[QStringLiteral("cantidad")],
                          r[QStringLiteral("monto")], r[QStringLiteral("saldo")],
                          r[QStringLiteral("estado")]});
            if (filas.size() == TopeFilas)
                break;
        }
        return ok(filas);
    });

    // sd_meritem: (0,0) declaration, (0,1) tariff position, (0,2) declarant. The goods items of
    // that declaration and position: (unused), item, deposit, unit, owner, date, declared
    // quantity, amount, balance, state.
    server.setHandler(
        QStringLiteral("sd_meritem"), [&data](const QString &, const SimServer::Grid &request) {
            const QString numero = cell(request, 0, 0).trimmed();
            const QString posicion = cell(request, 0, 1).trimmed();
            QList<QStringList> filas;
            for (const Bien &b : bienes(data)) {
                const SimTable::Row &r = b.fila;
                if (b.declaracion != numero || r[QStringLiteral("posicion")] != posicion)
                    continue;
                filas.append({QString(), r[QStringLiteral("item")], r[QStringLiteral("deposito")],
                              r[QStringLiteral("unidad")], r[QStringLiteral("propietario")],
                              b.fecha.toString(QStringLiteral("dd/MM/yyyy")),
                              r[QStringLiteral("cantidad")], r[QStringLiteral("monto")],
                              r[QStringLiteral("saldo")], r[QStringLiteral("estado")]});
            }
            return ok(filas);
        });

    // sd_histo: (0,0) declaration, (0,1) and (0,2) the item number, (0,3) declarant. The
    // declarations linked to the item: kind (PRE, DEV), declaration, date, deposit, CUIT,
    // position, unit, quantity, state. "ERR" when the two item numbers differ or are none.
    server.setHandler(
        QStringLiteral("sd_histo"), [&data](const QString &, const SimServer::Grid &request) {
            bool numerico = false;
            const int item = cell(request, 0, 1).trimmed().toInt(&numerico);
            if (!numerico || item <= 0 ||
                cell(request, 0, 2).trimmed() != cell(request, 0, 1).trimmed())
                return negativa(QStringLiteral("El ítem pedido no es válido: %1 / %2")
                                    .arg(cell(request, 0, 1), cell(request, 0, 2)));
            QList<QStringList> filas;
            for (const SimTable::Row &h :
                 data.table(QStringLiteral("zona_franca_historia.txt"))
                     .where(QStringLiteral("declaracion"), cell(request, 0, 0).trimmed())) {
                if (h[QStringLiteral("item")].toInt() != item)
                    continue;
                QStringList fila;
                for (const char *c : {"tipo", "destinacion", "fecha", "deposito", "cuit",
                                      "posicion", "unidad", "cantidad", "estado"})
                    fila.append(h[QLatin1String(c)]);
                filas.append(fila);
            }
            return ok(filas);
        });
}

} // namespace SimServices
