// The officialization services: so_ddt_c, so_art_c, so_bul_c, so_prg_c and so_delart. Each
// message is read block by block, checked against data/bloques_oficializacion.txt and the
// reference data, and kept per declaration in the server's store (OficStore).
#include "OficCells.h"
#include "OficStore.h"
#include "SimServices.h"

#include <QRegularExpression>

#include <algorithm>

namespace SimServices {
namespace {

const QString FinBloque = QString(QChar(8));

// A refusal naming the block and the grid row it found at fault.
struct Rechazo
{
    QString texto;
};

[[noreturn]] void rechaza(const QString &tabla, qsizetype fila, const QString &motivo)
{
    throw Rechazo{QStringLiteral("Bloque %1, fila %2: %3").arg(tabla).arg(fila).arg(motivo)};
}

// The blocks of each message in the order its builder writes them, the first opening it. A
// block whose table is empty may be left out (a post-shipment send carries only the tables with
// rows); the others keep their places. The certification message may open with any of its
// three blocks, as each travels only when the declaration holds rows of its table.
struct Disposicion
{
    const char16_t *servicio;
    QStringList bloques;
    bool abrePrimero;
};

const QList<Disposicion> &disposiciones()
{
    static const QList<Disposicion> d = {
        {u"so_ddt_c",
         {"DDT", "TRC", "DVD", "CPL", "APL", "APT", "DEP", "BUL", "LIQ", "LIT", "LPP", "LGP",
          "LCF", "BNF", "DBK", "CDB", "MRK", "RGD", "LMSG"},
         true},
        {u"so_ddt_c", {"CIB", "DIB"}, true},
        {u"so_art_c",
         {"ART", "SRG", "CPL", "DVD", "LQA", "BNF", "DBK", "TDB", "SBT", "MRK", "RGD", "LMSG",
          "MAPL", "ICT", "AFI", "CID", "DSN", "RTL"},
         true},
        {u"so_art_c", {"DCN"}, true},
        {u"so_art_c", {"MMC", "CCM", "DCM"}, false},
        {u"so_bul_c", {"DDT", "DVD", "BUL"}, true},
        {u"so_prg_c",
         {"DDT", "LIQ", "LIT", "LPP", "LGP", "LCF", "BNF", "BNC", "LQA", "DVD", "CPL", "DBK",
          "CDB", "MRK", "RGD", "LMSG"},
         true},
    };
    return d;
}

// so_art_c carries the blocks of one item; the other services those of the declaration, whose
// rows go under item "0000".
const QString ItemDeclaracion = QStringLiteral("0000");
bool deItem(const QString &servicio)
{
    return servicio == u"so_art_c";
}

// Header cell 1 and the deletion row's cell 1: five blanks before the installation identifier.
bool conInstalacion(const QString &celda)
{
    return celda.startsWith(QStringLiteral("     "));
}

// Why a cell is not in its wire kind; empty when it is.
QString faltaTipo(const QString &tipo, const QString &t)
{
    if (tipo == u"F")
        return OficCells::esFecha(t) ? QString() : QStringLiteral("no es una fecha ddmmaaaa");
    if (tipo == u"E")
        return OficCells::esEntero(t) ? QString() : QStringLiteral("no es un número entero");
    if (tipo.startsWith(u'D')) {
        const int decimales = tipo.mid(1).toInt();
        return OficCells::esDecimal(t, decimales)
                   ? QString()
                   : QStringLiteral("no es un número con %1 decimales").arg(decimales);
    }
    return QString();
}

class Lector
{
public:
    Lector(SimData &data, const QString &servicio) : m_data(data), m_servicio(servicio) {}

    // The blocks of a message, in order, each with the grid row of its header.
    QList<OficStore::Bloque> lee(const SimServer::Grid &request)
    {
        QList<OficStore::Bloque> bloques;
        qsizetype i = 0;
        while (i < request.size()) {
            const QStringList &cabecera = request[i];
            const QString tabla = cabecera.value(2);
            if (cabecera.size() != 5)
                rechaza(tabla.isEmpty() ? QStringLiteral("?") : tabla, i,
                        QStringLiteral("se esperaba una fila de cabecera de 5 celdas"));
            const SimTable::Row *fila = disposicion(tabla);
            if (!fila)
                rechaza(tabla, i,
                        QStringLiteral("la tabla no viaja en el servicio %1").arg(m_servicio));
            if (bloques.isEmpty())
                m_declaracion = cabecera[0];
            if (cabecera[0].isEmpty() && m_declaracion.isEmpty())
                rechaza(tabla, i, QStringLiteral("falta el identificador de la declaración"));
            // One message, one declaration: a block of another would be filed under the first.
            if (!cabecera[0].isEmpty() && cabecera[0] != m_declaracion)
                rechaza(tabla, i, QStringLiteral("el bloque es de la declaración %1 y el mensaje "
                                                 "de la declaración %2")
                                      .arg(cabecera[0], m_declaracion));
            if (!conInstalacion(cabecera[1]))
                rechaza(tabla, i, QStringLiteral("la instalación \"%1\" no va tras cinco blancos")
                                      .arg(cabecera[1]));
            static const QRegularExpression item(QStringLiteral("^\\d{4}$"));
            if (!item.match(cabecera[3]).hasMatch())
                rechaza(tabla, i, QStringLiteral("el número de ítem \"%1\" no tiene 4 cifras")
                                      .arg(cabecera[3]));
            compruebaItem(tabla, i, cabecera[3], bloques.isEmpty());
            compruebaLugar(tabla, i, bloques.isEmpty());
            const QStringList tipos =
                (*fila)[QStringLiteral("celdas")].split(u' ', Qt::SkipEmptyParts);
            OficStore::Bloque b{tabla, cabecera[3], {}};
            for (++i;; ++i) {
                if (i >= request.size())
                    rechaza(tabla, i, QStringLiteral("falta la fila de fin de bloque"));
                const QStringList &datos = request[i];
                if (datos.size() == 1 && datos[0] == FinBloque)
                    break;
                // A header whose record is missing leaves its data row empty.
                if (datos.isEmpty() && b.filas.isEmpty() && (tabla == u"DDT" || tabla == u"ART"))
                    continue;
                compruebaFila(tabla, i, tipos, datos);
                b.filas.append(datos);
            }
            ++i;
            bloques.append(b);
        }
        return bloques;
    }

    const QString &declaracion() const { return m_declaracion; }

private:
    // One item per so_art_c message, never the declaration's "0000"; the declaration's
    // "0000" in every block of the other services.
    void compruebaItem(const QString &tabla, qsizetype i, const QString &item, bool primero)
    {
        if (!deItem(m_servicio)) {
            if (item != ItemDeclaracion)
                rechaza(tabla, i, QStringLiteral("el servicio %1 lleva bloques de la declaración, "
                                                 "con el número de ítem 0000 y no \"%2\"")
                                      .arg(m_servicio, item));
            return;
        }
        if (item == ItemDeclaracion)
            rechaza(tabla, i, QStringLiteral("el servicio %1 lleva bloques de un ítem, no de la "
                                             "declaración (0000)")
                                  .arg(m_servicio));
        if (primero)
            m_item = item;
        else if (item != m_item)
            rechaza(tabla, i, QStringLiteral("el bloque es del ítem %1 y el mensaje del ítem %2")
                                  .arg(item, m_item));
    }

    // The block in its message's order: the first block picks the message, and each block
    // comes after the one before it.
    void compruebaLugar(const QString &tabla, qsizetype i, bool primero)
    {
        if (primero) {
            m_disposicion = nullptr;
            for (const Disposicion &d : disposiciones())
                if (m_servicio == d.servicio && d.bloques.contains(tabla) &&
                    (!d.abrePrimero || d.bloques.first() == tabla))
                    m_disposicion = &d;
            if (!m_disposicion)
                rechaza(tabla, i, QStringLiteral("un mensaje del servicio %1 no empieza con este "
                                                 "bloque")
                                      .arg(m_servicio));
        } else if (m_disposicion->bloques.indexOf(tabla) <=
                   m_disposicion->bloques.indexOf(m_anterior)) {
            rechaza(tabla, i, QStringLiteral("el bloque no va tras el bloque %1 en el servicio %2")
                                  .arg(m_anterior, m_servicio));
        }
        m_anterior = tabla;
    }

    const SimTable::Row *disposicion(const QString &tabla)
    {
        const SimTable &t = m_data.table(QStringLiteral("bloques_oficializacion.txt"));
        const auto filas = t.where(QStringLiteral("tabla"), tabla);
        if (filas.isEmpty() ||
            !filas[0][QStringLiteral("servicios")].split(u',').contains(m_servicio))
            return nullptr;
        m_fila.emplace(filas[0]);
        return &*m_fila;
    }

    void compruebaFila(const QString &tabla, qsizetype i, const QStringList &tipos,
                       const QStringList &datos)
    {
        if (datos.size() != tipos.size())
            rechaza(tabla, i, QStringLiteral("se esperaban %1 celdas y llegaron %2")
                                  .arg(tipos.size())
                                  .arg(datos.size()));
        for (qsizetype c = 0; c < tipos.size(); ++c) {
            const QString falta = faltaTipo(tipos[c], datos[c]);
            if (!falta.isEmpty())
                rechaza(tabla, i, QStringLiteral("la celda %1 (\"%2\") %3").arg(c).arg(datos[c], falta));
        }
        compruebaReferencias(tabla, i, datos);
    }

    // The codes the central system knows: the customs office of a header, the tariff
    // position of an item.
    void compruebaReferencias(const QString &tabla, qsizetype i, const QStringList &datos)
    {
        if (tabla == u"DDT" && !datos[12].isEmpty() &&
            m_data.table(QStringLiteral("orlek_aduanas.txt"))
                .where(QStringLiteral("aduana"), datos[12])
                .isEmpty())
            rechaza(tabla, i, QStringLiteral("la aduana %1 no existe").arg(datos[12]));
        if (tabla == u"ART" && !datos[5].isEmpty() &&
            m_data.table(QStringLiteral("posiciones.txt"))
                .where(QStringLiteral("posicion"), SimText::position(datos[5]))
                .isEmpty())
            rechaza(tabla, i, QStringLiteral("la posición %1 no existe").arg(datos[5]));
    }

    SimData &m_data;
    QString m_servicio;
    QString m_declaracion;
    QString m_item;
    QString m_anterior;
    const Disposicion *m_disposicion = nullptr;
    std::optional<SimTable::Row> m_fila;
};

// The coefficient of a DIB row in ten-thousandths ("0.2500" is 2500).
qint64 diezmilesimos(const QString &texto)
{
    const qsizetype punto = texto.indexOf(u'.');
    const QString entera = punto < 0 ? texto : texto.left(punto);
    const QString decimales = punto < 0 ? QString() : texto.mid(punto + 1);
    return entera.toLongLong() * 10000 + (decimales + QStringLiteral("0000")).left(4).toLongLong();
}

// The gross-income data of a declaration (CIB and DIB blocks): the condition (yes, no or
// exempt) and the Convenio registration (yes, no or none) by the codes of PTR TABON, every
// jurisdiction known and valid at the operation date, and coefficients from 0 to 1 that add
// up to exactly 1 when there are any.
void compruebaIngBrutos(SimData &data, const QList<OficStore::Bloque> &bloques)
{
    const SimTable &ptr = data.table(QStringLiteral("telecarga/PTR.txt"));
    QStringList sino;
    for (const SimTable::Row &r : ptr.where(QStringLiteral("CTPT"), QStringLiteral("TABON")))
        sino << r[QStringLiteral("CPTRNAT")];
    const SimTable &jrd = data.table(QStringLiteral("telecarga/JRD.txt"));
    const QDate fecha = data.operationDate();
    for (const OficStore::Bloque &b : bloques) {
        if (b.tabla == u"CIB") {
            for (qsizetype i = 0; i < b.filas.size(); ++i) {
                const QStringList &f = b.filas[i];
                if (!sino.contains(f[1]) && f[1] != u"E")
                    rechaza(b.tabla, i + 1,
                            QStringLiteral("la condición \"%1\" no es S, N ni E").arg(f[1]));
                if (!f[2].isEmpty() && !sino.contains(f[2]))
                    rechaza(b.tabla, i + 1,
                            QStringLiteral("la inscripción en el convenio \"%1\" no es S ni N")
                                .arg(f[2]));
            }
        }
        if (b.tabla != u"DIB")
            continue;
        qint64 suma = 0;
        for (qsizetype i = 0; i < b.filas.size(); ++i) {
            const QStringList &f = b.filas[i];
            bool vigente = false;
            for (const SimTable::Row &r : jrd.where(QStringLiteral("CJRD"), f[1]))
                vigente = vigente || SimText::validAt(r[QStringLiteral("DJRDEFF")],
                                                      r[QStringLiteral("DJRDFIN")], fecha);
            if (!vigente)
                rechaza(b.tabla, i + 1,
                        QStringLiteral("la jurisdicción %1 no existe o no está vigente").arg(f[1]));
            const qint64 coeficiente = diezmilesimos(f[2]);
            if (coeficiente < 0 || coeficiente > 10000)
                rechaza(b.tabla, i + 1,
                        QStringLiteral("el coeficiente %1 no está entre 0 y 1").arg(f[2]));
            suma += coeficiente;
        }
        if (!b.filas.isEmpty() && suma != 10000)
            rechaza(b.tabla, b.filas.size(),
                    QStringLiteral("los coeficientes suman %1 y deben sumar 1")
                        .arg(QString::number(suma / 10000.0, 'f', 4)));
    }
}

// A declaration registered here, or one of the data's officialized declarations. A
// post-shipment filing sends under the official number, and its PAC/ROM lines come before its
// header: the central system knows that declaration already.
bool registrada(SimServer &server, const QString &numero)
{
    siembraPermisos(server);
    return OficStore::of(server).registro(numero).has_value();
}

SimServer::Grid recibe(SimServer &server, OficStore &store, const QString &servicio,
                       const SimServer::Grid &request)
{
    SimData &data = server.data();
    try {
        Lector lector(data, servicio);
        const QList<OficStore::Bloque> bloques = lector.lee(request);
        if (bloques.isEmpty())
            return ok();
        // A header block brings the header record; without it nothing would be kept and every
        // item sent after it refused.
        const auto ddt = std::find_if(bloques.begin(), bloques.end(),
                                      [](const OficStore::Bloque &b) { return b.tabla == u"DDT"; });
        if (ddt != bloques.end() && ddt->filas.isEmpty())
            rechaza(QStringLiteral("DDT"), 0,
                    QStringLiteral("falta el registro de cabecera de la declaración %1")
                        .arg(lector.declaracion()));
        // Nor would an item block without the item's record: it would take the item away.
        if (bloques[0].tabla == u"ART" && bloques[0].filas.isEmpty())
            rechaza(QStringLiteral("ART"), 0,
                    QStringLiteral("falta el registro del ítem %1 de la declaración %2")
                        .arg(bloques[0].item, lector.declaracion()));
        // An item, its cancellations or its certification only for a declaration whose
        // header was received.
        const bool ingBrutos =
            std::any_of(bloques.begin(), bloques.end(), [](const OficStore::Bloque &b) {
                return b.tabla == u"CIB" || b.tabla == u"DIB";
            });
        if (ingBrutos)
            compruebaIngBrutos(data, bloques);
        if ((servicio == u"so_art_c" || (ingBrutos && ddt == bloques.end())) &&
            !store.tieneCabecera(lector.declaracion()) &&
            !registrada(server, lector.declaracion()))
            rechaza(bloques[0].tabla, 0,
                    QStringLiteral("la declaración %1 no fue recibida").arg(lector.declaracion()));
        store.guarda(lector.declaracion(), bloques);
        store.anotaRecibido(lector.declaracion(), servicio);
        return ok();
    } catch (const Rechazo &r) {
        return SimServer::error(r.texto);
    }
}

} // namespace

void registerOfficialization(SimServer &server)
{
    auto *store = new OficStore(&server);
    for (const char *servicio : {"so_ddt_c", "so_art_c", "so_bul_c", "so_prg_c"}) {
        const QString nombre = QString::fromLatin1(servicio);
        server.setHandler(nombre, [&server, store, nombre](const QString &,
                                                           const SimServer::Grid &request) {
            return recibe(server, *store, nombre, request);
        });
    }

    // so_delart: one row: (0,0) the declaration, (0,1) the installation, (0,2) the item
    // number, (0,3) the network user.
    server.setHandler(QStringLiteral("so_delart"),
                      [store](const QString &, const SimServer::Grid &request) {
                          static const QRegularExpression item(QStringLiteral("^\\d{4}$"));
                          const QStringList fila = request.value(0);
                          if (request.size() != 1 || fila.size() != 4)
                              return SimServer::error(QStringLiteral(
                                  "Fila 0: se esperaba una sola fila de 4 celdas"));
                          if (fila[0].isEmpty())
                              return SimServer::error(QStringLiteral(
                                  "Fila 0: falta el identificador de la declaración"));
                          if (!conInstalacion(fila[1]))
                              return SimServer::error(
                                  QStringLiteral("Fila 0: la instalación \"%1\" no va tras "
                                                 "cinco blancos")
                                      .arg(fila[1]));
                          if (!item.match(fila[2]).hasMatch())
                              return SimServer::error(
                                  QStringLiteral("Fila 0: el número de ítem \"%1\" no tiene 4 "
                                                 "cifras")
                                      .arg(fila[2]));
                          // "0000" holds the declaration's own rows, which no item deletion
                          // takes away.
                          if (fila[2] == ItemDeclaracion)
                              return SimServer::error(QStringLiteral(
                                  "Fila 0: el ítem 0000 es la declaración y no se borra"));
                          // An item it never received (one the broker only stored, or
                          // whose send went unanswered) is already absent: deleting it
                          // again is done, so the broker can always remove it.
                          if (!store->tieneItem(fila[0], fila[2]))
                              return ok();
                          store->borraItem(fila[0], fila[2]);
                          return ok();
                      });
}

} // namespace SimServices
