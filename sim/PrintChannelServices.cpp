// sd_nimp: the declarant asks to print an officialized declaration with its selectivity channel.
// The central system records the request once per declaration, in its store, and answers a
// receipt; the retrieval of the declaration carries it afterwards.
#include "SimServices.h"

#include "OficStore.h"

#include <QDateTime>
#include <QRegularExpression>

namespace SimServices {
namespace {

// Day, month, four-digit year, hour of a 24-hour clock, minutes without a leading zero,
// two-digit seconds: 05-03-2007 14:7:09.
bool fechaHoraValida(const QString &text)
{
    static const QRegularExpression forma(
        QStringLiteral("^(\\d{2})-(\\d{2})-(\\d{4}) (\\d{2}):(\\d{1,2}):(\\d{2})$"));
    const QRegularExpressionMatch m = forma.match(text);
    if (!m.hasMatch())
        return false;
    if (m.captured(5).size() == 2 && m.captured(5).startsWith(u'0'))
        return false;
    const QDate dia(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
    const QTime hora(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt());
    return dia.isValid() && hora.isValid();
}

} // namespace

void registerPrintChannel(SimServer &server)
{
    // Whether a number names an officialized declaration: the customs connection's header
    // service knows both those listed in the data and those registered since the start.
    const SimServer::Handler declaracion = server.handler(QStringLiteral("or_declaracion"));

    // Row 0: (0,0) official number, (0,1) date and time of the request. Reply "OK" with the
    // receipt in (1,0), the same receipt for a repeated request; "!OK" with the reason for a
    // declaration that is not officialized or a date that is not in the request's form.
    server.setHandler(QStringLiteral("sd_nimp"), [declaracion,
                                                  &server](const QString &instance,
                                                           const SimServer::Grid &request) {
        if (request.isEmpty() || request.first().isEmpty())
            return SimServer::error(QStringLiteral("Pedido sin datos"));
        const QString numero = cell(request, 0, 0).trimmed().toUpper();
        const QString fecha = cell(request, 0, 1).trimmed();
        if (numero.isEmpty())
            return notOk(QStringLiteral("Falta el número de la declaración oficializada"));
        const SimServer::Grid cabecera =
            declaracion
                ? declaracion(instance,
                              {{numero, QStringLiteral("0000"), QStringLiteral("0"), QString()}})
                : SimServer::Grid();
        if (cabecera.value(0).value(0) != u"OK")
            return notOk(QStringLiteral("La declaración %1 no está oficializada").arg(numero));
        if (!fechaHoraValida(fecha))
            return notOk(QStringLiteral("Fecha y hora inválidas: %1").arg(fecha));
        return ok({{OficStore::of(server).reciboImpresionConCanal(numero)}});
    });
}

} // namespace SimServices
