// sd_pac: the check of a PAC/ROM line against the certifying destination's item, its unit
// and what is left of its certified quantity.
#include "OficStore.h"
#include "SimServices.h"

#include "Decimal.h"

namespace SimServices {

namespace pacrom {

const QString Certificaciones = QStringLiteral("pac_rom.txt");

// Cells of a DCM row kept from the officialization: destination, its item, country, quantity.
constexpr int CeldaDestinoDCM = 2;
constexpr int CeldaItemDCM = 3;
constexpr int CeldaPaisDCM = 4;
constexpr int CeldaCantidadDCM = 7;

QString item4(const QString &item, const QString &pais)
{
    bool ok = false;
    const int n = item.trimmed().toInt(&ok);
    return pais == u"200" && ok ? QStringLiteral("%1").arg(n, 4, 10, QLatin1Char('0'))
                                : item.trimmed();
}

SimServer::Grid codigo(const char *c)
{
    return {{QStringLiteral("OK"), QString::fromLatin1(c)}};
}

// What the declarations officialized here, other than the one asking, took from the item.
Decimal tomado(SimServer &server, const QString &pidio, const QString &destino,
               const QString &item, const QString &pais)
{
    const OficStore &store = OficStore::of(server);
    Decimal suma;
    for (const OficStore::Registro &r : store.registros()) {
        if (r.iddt == pidio || r.numero == pidio)
            continue;
        for (const QString &bloque : store.bloques(r.iddt)) {
            if (!bloque.startsWith(u"DCM/"))
                continue;
            for (const QStringList &f : store.filas(r.iddt, QStringLiteral("DCM"), bloque.mid(4))) {
                const QString paisLinea = f.value(CeldaPaisDCM).trimmed();
                if (f.value(CeldaDestinoDCM).trimmed() == destino && paisLinea == pais &&
                    item4(f.value(CeldaItemDCM), paisLinea) == item)
                    suma += Decimal::parseDot(f.value(CeldaCantidadDCM)).value_or(Decimal());
            }
        }
    }
    return suma;
}

// (0,0)-(0,1) the asking declaration, (0,2) its item, (0,3) certifying destination, (0,4)
// its item, (0,5) country, (0,6) mark code CCPAC/CCROM, (0,7) subregime, (0,8) position,
// (0,9) CUIT, (0,10) unit, (0,11) quantity, (0,12) "N" or the declaration corrected.
// "OK" with the refusal code in (0,1), or nothing there when the line is accepted.
SimServer::Grid verificaLinea(SimServer &server, const SimServer::Grid &request)
{
    const QString destino = cell(request, 0, 3).trimmed();
    const QString pais = cell(request, 0, 5).trimmed();
    if (destino.isEmpty() || pais.isEmpty())
        return SimServer::error(QStringLiteral("Falta la destinación o su país."));
    const std::optional<Decimal> cantidad = Decimal::parseDot(cell(request, 0, 11));
    if (!cantidad || cantidad->sign() < 0)
        return SimServer::error(
            QStringLiteral("Cantidad estadística inválida: %1").arg(cell(request, 0, 11)));
    const QList<SimTable::Row> filas =
        server.data().table(Certificaciones).where(QStringLiteral("identificador"), destino);
    QList<SimTable::Row> delPais;
    for (const SimTable::Row &f : filas)
        if (f[QStringLiteral("pais")] == pais)
            delPais << f;
    const bool nacional = pais == u"200" && !destino.back().isDigit();
    if (delPais.isEmpty() || (nacional && !oficializada(server, destino)))
        return codigo("NOEXS");
    const QString item = item4(cell(request, 0, 4), pais);
    const auto fila = std::find_if(delPais.cbegin(), delPais.cend(), [&](const SimTable::Row &f) {
        return f[QStringLiteral("item")] == item;
    });
    if (fila == delPais.cend())
        return codigo("NOPAC");
    const QString objeto = cell(request, 0, 6).trimmed().mid(2, 3);
    if ((*fila)[QStringLiteral("certifica")] != objeto)
        return codigo("NOMRC");
    if ((*fila)[QStringLiteral("unidad")] != cell(request, 0, 10).trimmed())
        return codigo("NOEST");
    const Decimal certificado =
        Decimal::parseDot((*fila)[QStringLiteral("cantidad")]).value_or(Decimal());
    const Decimal queda = certificado - tomado(server, cell(request, 0, 0).trimmed(), destino,
                                               item, pais);
    if (queda < *cantidad)
        return codigo("NODSP");
    return {{QStringLiteral("OK"), QString()}};
}

} // namespace pacrom

void registerPacRom(SimServer &server)
{
    server.setHandler(QStringLiteral("sd_pac"),
                      [&server](const QString &, const SimServer::Grid &request) {
                          return pacrom::verificaLinea(server, request);
                      });
}

} // namespace SimServices
