/*
 * Parses a response in steps, as a state machine over bytes that may arrive cut at any point.
 * feed() appends them to m_buffer and step() moves from stage to stage until it needs more bytes
 * or the state leaves Reading. parseHead() picks the stage that frames the body, and the body
 * stages move bytes from m_buffer into m_body. closed() must be called when the connection ends,
 * since a body without a length is complete only then. After Complete or Failed, feed() and
 * closed() change nothing more.
 */
#include "HttpResponse.h"

#include <QList>

namespace {

// Bounds each header section by itself, blank line included: 65536 bytes pass, 65537 fail. An
// interim response is removed from the buffer before the next head is measured.
constexpr qsizetype MaxHead = 64 * 1024;
// Bounds an unfinished chunk-size or trailer line waiting in the buffer: at 4096 bytes it still
// waits, at 4097 it fails.
constexpr qsizetype MaxLine = 4 * 1024;

// Position just past the blank line that ends a header section, or -1.
qsizetype headEnd(const QByteArray &buffer)
{
    // Line ends may be "\n" or "\r\n". In "A\r\nB\r\n\r\n" the "\n" at 5 is followed by "\r\n", so
    // the result is 8, the whole length.
    for (qsizetype i = buffer.indexOf('\n'); i >= 0; i = buffer.indexOf('\n', i + 1)) {
        if (i + 1 < buffer.size() && buffer.at(i + 1) == '\n')
            return i + 2;
        if (i + 2 < buffer.size() && buffer.at(i + 1) == '\r' && buffer.at(i + 2) == '\n')
            return i + 3;
    }
    return -1;
}

// One line, without its line end, taken from the front of the buffer; false when incomplete.
bool takeLine(QByteArray &buffer, QByteArray &line)
{
    // An incomplete line leaves the buffer untouched, so the same call can be repeated after more
    // bytes arrive. An empty line returns true with `line` empty.
    const qsizetype end = buffer.indexOf('\n');
    if (end < 0)
        return false;
    line = buffer.left(end);
    if (line.endsWith('\r'))
        line.chop(1);
    buffer.remove(0, end + 1);
    return true;
}

} // namespace

HttpResponse::HttpResponse(qint64 maxBody) : m_maxBody(maxBody) {}

HttpResponse::State HttpResponse::fail(const QString &why, bool tooLarge)
{
    // Leaving Reading is what ends the loop in step(). The partial body is dropped, while the
    // status and reason already read stay available.
    m_state = State::Failed;
    m_error = why;
    m_tooLarge = tooLarge;
    m_buffer.clear();
    m_body.clear();
    return m_state;
}

HttpResponse::State HttpResponse::feed(const QByteArray &bytes)
{
    if (m_state != State::Reading)
        return m_state;
    m_buffer.append(bytes);
    step();
    return m_state;
}

HttpResponse::State HttpResponse::closed()
{
    if (m_state != State::Reading)
        return m_state;
    if (m_stage == Stage::UntilClose) {
        m_stage = Stage::Done;
        m_state = State::Complete;
        return m_state;
    }
    // After an interim response m_status is no longer 0, so a close at that point counts as a cut
    // response and not as silence.
    if (m_stage == Stage::Head && m_buffer.isEmpty() && m_status == 0)
        return fail(QStringLiteral("cerró la conexión sin responder"));
    return fail(QStringLiteral("cerró la conexión antes de terminar la respuesta"));
}

bool HttpResponse::takeBody(Stage next)
{
    // With 10 bytes expected and 4 in the buffer, this takes 4, leaves 6 and returns true; the
    // next turn finds nothing and returns false. It must not be entered with m_remaining at 0,
    // because it would return without ever reaching `next`.
    const qint64 take = qMin<qint64>(m_remaining, m_buffer.size());
    if (take == 0 || !appendBody(m_buffer.constData(), take))
        return false;
    m_buffer.remove(0, take);
    m_remaining -= take;
    if (m_remaining == 0)
        m_stage = next;
    return true;
}

bool HttpResponse::appendBody(const char *data, qint64 size)
{
    // Checked before the copy; a body of exactly m_maxBody bytes passes. On refusal fail() clears
    // m_buffer, where `data` points, so callers must stop at once.
    if (m_body.size() + size > m_maxBody) {
        fail(QStringLiteral("la respuesta supera los %1 bytes admitidos").arg(m_maxBody), true);
        return false;
    }
    m_body.append(data, size);
    return true;
}

bool HttpResponse::parseHead(const QByteArray &head)
{
    QList<QByteArray> lines = head.split('\n');
    for (QByteArray &line : lines) {
        if (line.endsWith('\r'))
            line.chop(1);
    }
    // In "HTTP/1.1 200 OK" the code sits at 9 to 11 and the reason starts at 13. A line of 12
    // bytes, with no reason, is accepted too.
    const QByteArray &statusLine = lines.value(0);
    // "HTTP/1.1 200 OK": the version, a three-digit code, an optional reason.
    if (!statusLine.startsWith("HTTP/1.") || statusLine.size() < 12 || statusLine.at(8) != ' ') {
        fail(QStringLiteral("no respondió en HTTP"));
        return false;
    }
    bool ok = false;
    const int status = statusLine.mid(9, 3).toInt(&ok);
    if (!ok || status < 100 || status > 999 ||
        (statusLine.size() > 12 && statusLine.at(12) != ' ')) {
        fail(QStringLiteral("envió una línea de estado HTTP inválida"));
        return false;
    }
    m_status = status;
    m_reason = statusLine.mid(13).trimmed();

    qint64 length = -1;
    bool chunked = false;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray &line = lines.at(i);
        if (line.isEmpty())
            continue;
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0) {
            fail(QStringLiteral("envió un encabezado HTTP inválido"));
            return false;
        }
        const QByteArray name = line.left(colon).trimmed().toLower();
        const QByteArray value = line.mid(colon + 1).trimmed();
        if (name == "content-length") {
            const qint64 n = value.toLongLong(&ok);
            // A repeated Content-Length is accepted while it agrees: 5 and 5 pass, 5 and 6 fail.
            if (!ok || n < 0 || (length >= 0 && n != length)) {
                fail(QStringLiteral("envió un largo de respuesta inválido"));
                return false;
            }
            length = n;
        } else if (name == "transfer-encoding") {
            // The last coding in the list decides: "gzip, chunked" counts as chunked, "chunked,
            // gzip" does not.
            chunked = value.toLower().split(',').last().trimmed() == "chunked";
        }
    }

    if (status >= 100 && status < 200) {
        if (status == 101) {
            fail(QStringLiteral("pidió cambiar de protocolo"));
            return false;
        }
        m_stage = Stage::Head; // an interim response: the final one follows
        return true;
    }
    // These statuses carry no body whatever their headers say, so they are settled before the
    // framing. Chunked comes next and thus wins over a Content-Length sent with it.
    if (status == 204 || status == 304) {
        m_stage = Stage::Done;
    } else if (chunked) {
        m_stage = Stage::ChunkSize;
    } else if (length >= 0) {
        // Refused before reserve(), so an announced length cannot claim more memory than the
        // limit.
        if (length > m_maxBody) {
            fail(QStringLiteral("anunció una respuesta de %1 bytes, más que los %2 admitidos")
                     .arg(length)
                     .arg(m_maxBody),
                 true);
            return false;
        }
        m_remaining = length;
        m_body.reserve(length);
        m_stage = length == 0 ? Stage::Done : Stage::FixedBody;
    } else {
        m_stage = Stage::UntilClose;
    }
    return true;
}

void HttpResponse::step()
{
    QByteArray line;
    // Each turn handles one stage and either moves on or returns to wait, so one feed() may run
    // from the head to the end of the body.
    while (m_state == State::Reading) {
        switch (m_stage) {
        case Stage::Head: {
            const qsizetype end = headEnd(m_buffer);
            if (end < 0) {
                if (m_buffer.size() > MaxHead)
                    fail(QStringLiteral("envió encabezados demasiado largos"));
                return;
            }
            // A head that arrives whole in one feed() never met the check above, which sees
            // unfinished ones.
            if (end > MaxHead) {
                fail(QStringLiteral("envió encabezados demasiado largos"));
                return;
            }
            const QByteArray head = m_buffer.left(end);
            m_buffer.remove(0, end);
            if (!parseHead(head))
                return;
            break;
        }
        case Stage::FixedBody:
            if (!takeBody(Stage::Done))
                return;
            break;
        case Stage::ChunkSize: {
            if (!takeLine(m_buffer, line)) {
                if (m_buffer.size() > MaxLine)
                    fail(QStringLiteral("envió un bloque de respuesta inválido"));
                return;
            }
            // Extensions after the semicolon are ignored: "1A;x=1" gives "1A", a chunk of 26
            // bytes.
            const qsizetype semicolon = line.indexOf(';');
            const QByteArray hex = (semicolon >= 0 ? line.left(semicolon) : line).trimmed();
            bool ok = false;
            const qint64 size = hex.toLongLong(&ok, 16);
            // Fifteen hex digits stay below 2^60, which leaves room for the sum below without
            // overflow.
            if (!ok || size < 0 || hex.isEmpty() || hex.size() > 15) {
                fail(QStringLiteral("envió un bloque de respuesta inválido"));
                return;
            }
            // The chunk is refused on its announced size, before its data: with a limit of 10 and
            // 8 bytes held, a chunk of 3 fails.
            if (m_body.size() + size > m_maxBody) {
                fail(QStringLiteral("la respuesta supera los %1 bytes admitidos").arg(m_maxBody),
                     true);
                return;
            }
            m_remaining = size;
            m_stage = size == 0 ? Stage::Trailer : Stage::ChunkData;
            break;
        }
        case Stage::ChunkData:
            if (!takeBody(Stage::ChunkEnd))
                return;
            break;
        case Stage::ChunkEnd:
            if (!takeLine(m_buffer, line)) {
                // Just a line end may follow the chunk's data, so more than two bytes without "\n"
                // can't become valid.
                if (m_buffer.size() > 2)
                    fail(QStringLiteral("envió un bloque de respuesta inválido"));
                return;
            }
            if (!line.isEmpty()) {
                fail(QStringLiteral("envió un bloque de respuesta inválido"));
                return;
            }
            m_stage = Stage::ChunkSize;
            break;
        case Stage::Trailer:
            if (!takeLine(m_buffer, line)) {
                if (m_buffer.size() > MaxLine)
                    fail(QStringLiteral("envió encabezados demasiado largos"));
                return;
            }
            if (line.isEmpty())
                m_stage = Stage::Done;
            break;
        case Stage::UntilClose:
            // This stage has no end of its own. It returns instead of breaking, as the loop would
            // otherwise spin on an empty buffer until closed() is called.
            if (!appendBody(m_buffer.constData(), m_buffer.size()))
                return;
            m_buffer.clear();
            return;
        case Stage::Done:
            // Bytes past the end of the response are discarded, not kept for another one.
            m_state = State::Complete;
            m_buffer.clear();
            return;
        }
    }
}
