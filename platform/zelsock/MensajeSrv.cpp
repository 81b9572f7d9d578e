/*
 * Carries a grid of text cells to a service and back: Ejecuta renders the cells, posts them and
 * puts the parsed reply in their place. Failures are sorted by whether the request may have
 * reached the server. Those that may have go through throwUnknownOutcome, which with advice set
 * extends the description and marks every living watch through the chain that starts at
 * innermostWatch.
 */
#include "MensajeSrv.h"

#include "Globals.h"
#include "HttpExchange.h"
#include "Registry.h"
#include "ZelError.h"

#include <cmath>

namespace {

// Head of a chain of living watches, linked by m_outer. It is shared by all exchanges and has no
// lock, so watches and exchanges must stay on one thread.
MensajeSrv::UnknownOutcomeWatch *innermostWatch = nullptr;

QString application()
{
    return Constantes::gAplicacion.isEmpty() ? QString::fromUtf16(ApplicationName)
                                             : Constantes::gAplicacion;
}

} // namespace

MensajeSrv::UnknownOutcomeWatch::UnknownOutcomeWatch() : m_outer(innermostWatch)
{
    innermostWatch = this;
}

MensajeSrv::UnknownOutcomeWatch::~UnknownOutcomeWatch()
{
    // Correct as long as watches end in the reverse order of their creation, as local variables
    // do.
    innermostWatch = m_outer;
}

void MensajeSrv::UnknownOutcomeWatch::note()
{
    for (UnknownOutcomeWatch *w = innermostWatch; w; w = w->m_outer)
        w->m_seen = true;
}

int MensajeSrv::timeoutMs()
{
    // A decimal comma is read as a point, so "0,5" gives 500 ms.
    const QString text =
        Registry::RegGetValor(application(), QString::fromUtf16(MensajeSrv::TimeoutSetting))
            .trimmed()
            .replace(u',', u'.');
    bool ok = false;
    const double seconds = text.toDouble(&ok);
    // The ceiling of one day keeps the product within an int: 86400 s is 86400000 ms.
    if (!ok || !std::isfinite(seconds) || seconds <= 0 || seconds > 86400)
        return MensajeSrv::DefaultTimeoutSeconds * 1000;
    // A tiny value such as 0.0001 s would truncate to 0 ms, so it is raised to 1.
    return qMax(1, int(seconds * 1000));
}

qint16 MensajeSrv::Columnas(int row) const
{
    return row >= 0 && row < m_rows.size() ? qint16(m_rows.at(row).size()) : qint16(0);
}

QString MensajeSrv::Celda(int row, int column) const
{
    if (row < 0 || row >= m_rows.size())
        return QString();
    return m_rows.at(row).value(column);
}

void MensajeSrv::PoneCelda(int row, int column, const QString &text)
{
    if (row < 0 || column < 0 || row >= ZelSock::MaxRows || column >= ZelSock::MaxColumns)
        throw ZelError(
            9, QStringLiteral("La celda (%1,%2) está fuera de la grilla.").arg(row).arg(column),
            QStringLiteral("MensajeSrv.PoneCelda"));
    // Gaps are filled with empty rows and cells, and rows may differ in length: on an empty grid,
    // cell (2,1) creates rows 0 and 1 without cells and row 2 with two.
    while (m_rows.size() <= row)
        m_rows.append(QStringList());
    QStringList &cells = m_rows[row];
    while (cells.size() <= column)
        cells.append(QString());
    cells[column] = text;
}

void MensajeSrv::Limpia()
{
    m_rows.clear();
    m_msgError.clear();
}

QString MensajeSrv::Texto() const
{
    QString why;
    const auto json = ZelSock::renderGrid(m_rows, &why);
    if (!json) {
        m_msgError = why;
        return QString();
    }
    m_msgError.clear();
    return QString::fromUtf8(*json);
}

void MensajeSrv::setTexto(const QString &text)
{
    QString why;
    auto grid = ZelSock::parseReply(text.toUtf8(), &why);
    if (!grid)
        throw ZelError(ZelSock::Err::Reply,
                       QStringLiteral("El texto no es una respuesta de servicio: %1.").arg(why),
                       QStringLiteral("MensajeSrv.Texto"));
    m_rows = std::move(*grid);
}

void MensajeSrv::throwUnknownOutcome(const ZelError &e) const
{
    // Without advice the request counts as a query: the error goes on unchanged and no watch is
    // marked.
    if (m_unknownOutcomeAdvice.isEmpty())
        throw e;
    throw ZelError(e.number(), unknownOutcomeText(e.description()), e.source());
}

QString MensajeSrv::unknownOutcomeText(const QString &missing) const
{
    // Building the text also marks the watches, so call this just when the outcome really is
    // unknown.
    UnknownOutcomeWatch::note();
    return missing + QStringLiteral(" No se sabe si el sistema central hizo lo pedido: ") +
           m_unknownOutcomeAdvice;
}

void MensajeSrv::Ejecuta()
{
    // Stays outside the try block below: an unusable address raises before anything is sent and
    // needs no sorting.
    const ZelSock::Endpoint endpoint = ZelSock::endpointFor(m_host, m_instancia, m_servicio);
    QString why;
    const auto body = ZelSock::renderGrid(m_rows, &why);
    if (!body)
        throw ZelError(
            ZelSock::Err::Request,
            QStringLiteral("El pedido del servicio %1 no se puede enviar: %2").arg(m_servicio, why),
            QStringLiteral("MensajeSrv.Ejecuta"));

    ZelSock::ExchangeOptions options;
    options.timeoutMs = timeoutMs();
    options.caFile =
        Registry::RegGetValor(application(), QString::fromUtf16(CaFileSetting)).trimmed();
    QByteArray reply;
    try {
        reply = ZelSock::post(endpoint, *body, options);
    } catch (const ZelError &e) {
        // Only a request refused or stopped before it went out is known not to have been done;
        // any other failure came after the central system had it.
        const bool sent = e.number() == ZelSock::Err::Timeout ||
                          e.number() == ZelSock::Err::Closed ||
                          e.number() == ZelSock::Err::Cancelled ||
                          e.number() == ZelSock::Err::HttpStatus ||
                          e.number() == ZelSock::Err::Reply;
        // Connect, Tls, NotSent, Address and Request fall through to the plain rethrow, which
        // keeps the original error.
        if (sent)
            throwUnknownOutcome(e);
        throw;
    }

    // A 200 reply that does not parse still means that the server had the request, hence the
    // unknown outcome.
    auto grid = ZelSock::parseReply(reply, &why);
    if (!grid)
        throwUnknownOutcome(ZelError(ZelSock::Err::Reply,
                                     QStringLiteral("La respuesta del servidor %1 al servicio %2 "
                                                    "no tiene la forma esperada: %3.")
                                         .arg(endpoint.authority(), m_servicio, why),
                                     QStringLiteral("MensajeSrv.Ejecuta")));
    // The request is overwritten at this last step, after every throw. A reply with an error
    // status in row 0 also lands here, for the caller to judge.
    m_rows = std::move(*grid);
}
