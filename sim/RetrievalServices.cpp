// The retrieval of an officialized declaration: the header reply of or_declaracion and the item
// and sub-item replies of sd_nrec, answered from what the store keeps of the declaration as it
// was sent and registered (with what the central system itself knows of the codes it names),
// laid out as data/bloques_recuperacion.txt says.
#include "SimServices.h"

#include "Decimal.h"
#include "OficStore.h"

#include <QDate>

#include <QHash>

#include <algorithm>
#include <optional>

namespace SimServices {
namespace {

const QString Disposiciones = QStringLiteral("bloques_recuperacion.txt");
const QString Cupos = QStringLiteral("cupos.txt");
const QString Agentes = QStringLiteral("agentes.txt");
const QString Sufijos = QStringLiteral("sufijos.txt");
const QString Ptr = QStringLiteral("telecarga/PTR.txt");
const QString Cabecera = QStringLiteral("0000");

// The reading order of each reply; records have no table-name rows around them.
const QStringList Registros = {"DDT", "LIQ", "TPR", "ART"};
const QStringList OrdenCabecera = {"DDT", "LIQ", "LCF", "APT", "APL", "ARL", "TDB", "TPR",
                                   "LIT", "TRC", "BUL", "LPP", "LGP", "CPL", "DVD", "BNF",
                                   "DIB", "CIB", "DBK", "MRK", "RGD", "LMSG"};
const QStringList FueraDeModo1 = {"LCF", "APT", "APL", "ARL", "TDB"};
const QStringList OrdenItem = {"ART", "LQA", "CPL", "DVD", "SRG", "BNF", "SVL",
                               "DSC", "DCN", "DBK", "MRK", "RGD", "MMC", "CCM",
                               "DCM", "LMSG", "ICT", "AFI", "CID", "RTL", "DSN"};

QString deRegistro(const OficStore::Registro &r, const QString &campo)
{
    if (campo == u"numero")
        return r.numero;
    if (campo == u"iddt")
        return r.iddt;
    if (campo == u"aduana")
        return r.aduana;
    if (campo == u"estado")
        return r.estado;
    if (campo == u"canal")
        return r.canal;
    if (campo == u"ramo")
        return r.ramo;
    if (campo == u"fecha")
        return r.fecha;
    if (campo == u"morado")
        return r.morado;
    throw std::logic_error("velna-sim: unknown registration field " + campo.toStdString());
}

// ddmmyyyy as dd/mm/yyyy; an empty or broken date stays as it came.
QString fecha(const QString &t)
{
    const QDate d = QDate::fromString(t, QStringLiteral("ddMMyyyy"));
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : t;
}

// A description cut into the lines of a DSC block, as long as the program keeps them.
QStringList lineasDescripcion(const QString &descripcion)
{
    constexpr qsizetype Largo = 250;
    QStringList lineas;
    for (qsizetype i = 0; i < descripcion.size(); i += Largo) {
        const QString linea = descripcion.mid(i, Largo);
        if (i == 0 || !linea.trimmed().isEmpty())
            lineas.append(linea);
    }
    return lineas;
}

class Respuesta
{
public:
    Respuesta(SimServer &server, const OficStore::Registro &r)
        : m_data(server.data()), m_store(OficStore::of(server)), m_registro(r)
    {
    }

    // One reply row from a kept row, cell by cell as the table's line says; `parte` gives the
    // cells of one of the several rows a kept row stands for (see partes()).
    QStringList fila(const QStringList &fuentes, const QStringList &guardada,
                     const QHash<QString, QString> &parte = {}) const
    {
        QStringList out;
        for (const QString &f : fuentes) {
            if (f == u"-") {
                out.append(QString());
            } else if (parte.contains(f)) {
                out.append(parte[f]);
            } else if (f.startsWith(u"@agente:")) {
                out.append(nombreAgente(guardada.value(f.mid(8).toInt())));
            } else if (f == u"@cotizacion") {
                out.append(cotizacionLocal());
            } else if (f.startsWith(u"@cupo:")) {
                const QString codigo = guardada.value(f.mid(6).toInt());
                const auto cupos = m_data.table(Cupos).where(QStringLiteral("cupo"), codigo);
                out.append(codigo.isEmpty() || cupos.isEmpty()
                               ? QString()
                               : cupos.first()[QStringLiteral("descripcion")]);
            } else if (f.startsWith(u'@')) {
                out.append(deRegistro(m_registro, f.mid(1)));
            } else if (f.endsWith(u":fecha")) {
                out.append(fecha(guardada.value(f.section(u':', 0, 0).toInt())));
            } else {
                out.append(guardada.value(f.toInt()));
            }
        }
        return out;
    }

    // The reply rows of a table at one item: a record's one row, or a block's data rows.
    QList<QStringList> filas(const QString &tabla, const QString &item) const
    {
        const auto lineas = m_data.table(Disposiciones).where(QStringLiteral("tabla"), tabla);
        const bool registro = Registros.contains(tabla);
        if (lineas.isEmpty())
            return registro ? QList<QStringList>{QStringList()} : QList<QStringList>();
        const QStringList fuentes =
            lineas.first()[QStringLiteral("celdas")].split(u' ', Qt::SkipEmptyParts);
        const QString origen = lineas.first()[QStringLiteral("origen")];
        QList<QStringList> guardadas;
        if (origen.endsWith(u'*')) {
            // Rows the items sent that the reply carries for the whole declaration.
            const QString enviada = origen.chopped(1);
            for (const QString &b : m_store.bloques(m_registro.iddt)) {
                if (b.section(u'/', 0, 0) == enviada)
                    guardadas += m_store.filas(m_registro.iddt, enviada, b.section(u'/', 1));
            }
        } else if (origen != u"-") {
            guardadas = m_store.filas(m_registro.iddt, origen, item);
        }
        if (registro) {
            // A declaration the store never received answers with the registration alone.
            const QStringList guardada = guardadas.value(0, ningunaFila(origen));
            return {fila(fuentes, guardada)};
        }
        QList<QStringList> out;
        for (const QStringList &g : guardadas) {
            const std::optional<QList<QHash<QString, QString>>> varias = partes(fuentes, g);
            if (!varias) {
                out.append(fila(fuentes, g));
                continue;
            }
            for (const QHash<QString, QString> &parte : *varias)
                out.append(fila(fuentes, g, parte));
        }
        // The request to print with the channel is part of the header's options from then on.
        const auto conCanal = [](const QStringList &f) { return f.value(2) == u"IMPRIMECONCANAL"; };
        if (tabla == u"CPL" && item == Cabecera && std::none_of(out.begin(), out.end(), conCanal)) {
            if (const QString recibo = m_store.reciboDado(m_registro.numero); !recibo.isEmpty())
                out.append({m_registro.iddt, Cabecera, QStringLiteral("IMPRIMECONCANAL"),
                            QStringLiteral("S"), recibo});
        }
        return out;
    }

    void agrega(SimServer::Grid &reply, const QString &tabla, const QString &item) const
    {
        const QList<QStringList> rows = filas(tabla, item);
        if (Registros.contains(tabla)) {
            reply.append(rows.first());
            return;
        }
        reply.append({tabla});
        reply.append(rows);
        reply.append({tabla});
    }

private:
    // The rows a kept row stands for when the table's line names the position's description or
    // suffixes: one per line of the description (@linea, @descripcion:N), one per suffix of the
    // position (@sufijos:N the code, @sufijo its description). nullopt for a one-row line.
    std::optional<QList<QHash<QString, QString>>> partes(const QStringList &fuentes,
                                                         const QStringList &guardada) const
    {
        for (const QString &f : fuentes) {
            const bool descripcion = f.startsWith(u"@descripcion:");
            if (!descripcion && !f.startsWith(u"@sufijos:"))
                continue;
            const QString posicion = SimText::position(guardada.value(f.section(u':', 1).toInt()));
            QList<QHash<QString, QString>> out;
            if (descripcion) {
                const QStringList lineas =
                    lineasDescripcion(descripcionPosicion(m_data, posicion, fechaRegistro()));
                for (int i = 0; i < lineas.size(); ++i)
                    out.append({{QStringLiteral("@linea"),
                                 QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0'))},
                                {f, lineas[i]}});
            } else if (!posicion.isEmpty()) {
                for (const SimTable::Row &r :
                     m_data.table(Sufijos).where(QStringLiteral("posicion"), posicion))
                    out.append({{f, r[QStringLiteral("sufijo")]},
                                {QStringLiteral("@sufijo"), r[QStringLiteral("descripcion")]}});
            }
            return out;
        }
        return std::nullopt;
    }

    QDate fechaRegistro() const { return SimText::parseDate(m_registro.fecha); }

    // The name of the transport agent with that CUIT in the declaration's office at the
    // registration; "" when the central system knows none.
    QString nombreAgente(const QString &cuit) const
    {
        if (cuit.trimmed().isEmpty())
            return QString();
        for (const SimTable::Row &a :
             m_data.table(Agentes).where(QStringLiteral("cuit"), cuit.trimmed())) {
            const QString aduana = a[QStringLiteral("aduana")];
            if ((aduana == u"*" || aduana == m_registro.aduana) &&
                SimText::validAt(a[QStringLiteral("desde")], a[QStringLiteral("hasta")],
                                 fechaRegistro()))
                return a[QStringLiteral("nombre")];
        }
        return QString();
    }

    // The quote of the liquidation currency in the local one at the registration, for
    // payments; "" when there is none.
    QString cotizacionLocal() const
    {
        const auto moneda = [this](const QString &tipo) {
            for (const SimTable::Row &p : m_data.table(Ptr).where(QStringLiteral("CTPT"), tipo))
                if (p[QStringLiteral("APTR")] == u"1")
                    return p[QStringLiteral("CPTRNAT")];
            return QString();
        };
        const QString liquidacion = moneda(QStringLiteral("DEVLIQ"));
        const QString local = moneda(QStringLiteral("DEVLOC"));
        if (liquidacion.isEmpty() || local.isEmpty())
            return QString();
        return cotizacion(m_data, liquidacion, local, QStringLiteral("PAG"), fechaRegistro())
            .value_or(QString());
    }

    // A header not kept: its identifier and office as the registration knows them.
    QStringList ningunaFila(const QString &origen) const
    {
        QStringList g(120, QString());
        if (origen == u"DDT") {
            g[1] = m_registro.iddt;
            g[12] = m_registro.aduana;
        }
        // The settlement is the declaration's own, under its identifier and official number: an
        // empty key would outlive every clean-up and stand in the way of the next download.
        if (origen == u"LIQ") {
            const QString &n = m_registro.numero;
            g[0] = n.left(2);
            g[1] = n.mid(2, 3);
            g[2] = n.mid(5, 4);
            g[3] = n.mid(9, 6);
            g[4] = n.mid(15, 1);
            g[5] = m_registro.iddt;
            g[6] = n;
            // Its totals are those of the tax lines it keeps, to pay and to guarantee.
            Decimal pagar, garantizar;
            for (const QStringList &lit : m_store.filas(m_registro.iddt, QStringLiteral("LIT"),
                                                        Cabecera)) {
                const Decimal monto = Decimal::parseDot(lit.value(3)).value_or(Decimal());
                if (lit.value(2) == u"P")
                    pagar = pagar + monto;
                else if (lit.value(2) == u"G")
                    garantizar = garantizar + monto;
            }
            g[21] = pagar.toDotString();
            g[22] = garantizar.toDotString();
        }
        return g;
    }

    SimData &m_data;
    const OficStore &m_store;
    const OficStore::Registro &m_registro;
};

// The declaration the central system holds under that internal identifier.
std::optional<OficStore::Registro> porIddt(const OficStore &store, const QString &iddt)
{
    for (const OficStore::Registro &r : store.registros()) {
        if (r.iddt == iddt)
            return r;
    }
    return std::nullopt;
}

} // namespace

SimServer::Grid headerReply(SimServer &server, const OficStore::Registro &r, const QString &modo)
{
    const Respuesta respuesta(server, r);
    SimServer::Grid reply{{QStringLiteral("OK"), r.fecha}, {QString::number(r.items)}};
    for (const QString &tabla : OrdenCabecera) {
        if (modo == u"1" && FueraDeModo1.contains(tabla))
            continue;
        respuesta.agrega(reply, tabla, Cabecera);
    }
    return reply;
}

void registerRetrieval(SimServer &server)
{
    // sd_nrec: (0,0) "ART" or "SBT", (0,1) the declaration's internal identifier, (0,2) the
    // item's place (ART) or number (SBT), (0,3) the mode (items only). The item reply: status
    // row, the ART record and the item's blocks; the sub-item reply: status row and SBT block.
    server.setHandler(QStringLiteral("sd_nrec"), [&server](const QString &,
                                                           const SimServer::Grid &request) {
        const QString tabla = cell(request, 0, 0);
        const QString iddt = cell(request, 0, 1).trimmed();
        const QString item = cell(request, 0, 2).trimmed();
        if (tabla != u"ART" && tabla != u"SBT")
            return SimServer::error(QStringLiteral("Tabla no recuperable: %1").arg(tabla));
        if (tabla == u"ART" && !QStringList{"0", "1", "2", "X"}.contains(cell(request, 0, 3)))
            return SimServer::error(
                QStringLiteral("Modo de recuperación inválido: %1").arg(cell(request, 0, 3)));
        siembraPermisos(server);
        const OficStore &store = OficStore::of(server);
        const auto r = porIddt(store, iddt);
        if (!r)
            return SimServer::error(
                QStringLiteral("La declaración %1 no está oficializada.").arg(iddt));
        // An item is asked for by its place in the declaration (the client counts 1 to the
        // item count); the record answers with its own number, under which the client then asks
        // for its sub-items. Items deleted before registration leave gaps in the numbers.
        QString nart = item;
        if (tabla == u"ART") {
            const QStringList items = store.items(iddt);
            bool numero = false;
            const int lugar = item.toInt(&numero);
            nart = numero && lugar >= 1 && lugar <= items.size() ? items[lugar - 1] : QString();
        }
        if (nart.isEmpty() || !store.tieneItem(iddt, nart))
            return SimServer::error(
                QStringLiteral("La declaración %1 no tiene el ítem %2.").arg(iddt, item));
        const Respuesta respuesta(server, *r);
        SimServer::Grid reply{{QStringLiteral("OK")}};
        for (const QString &t : tabla == u"ART" ? OrdenItem : QStringList{"SBT"})
            respuesta.agrega(reply, t, nart);
        return reply;
    });
}

} // namespace SimServices
