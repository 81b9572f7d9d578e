#pragma once

#include <QByteArray>
#include <QString>

// Reads one HTTP/1.1 response from the bytes of a connection as they arrive: status line,
// headers, and a body framed by Content-Length, chunked transfer coding or the end of the
// connection. Interim 1xx responses are skipped. It holds at most `maxBody` bytes of body and
// a bounded header section, so a hostile peer cannot make it grow without end.
class HttpResponse
{
public:
    enum class State { Reading, Complete, Failed };

    explicit HttpResponse(qint64 maxBody);

    // Takes the next bytes; returns the state after them.
    State feed(const QByteArray &bytes);
    // The peer closed the connection: completes a body framed by the close, fails otherwise.
    State closed();

    State state() const { return m_state; }
    int status() const { return m_status; }
    const QByteArray &reason() const { return m_reason; }
    const QByteArray &body() const { return m_body; }
    // Why the response failed; empty otherwise.
    const QString &error() const { return m_error; }
    bool tooLarge() const { return m_tooLarge; }

private:
    enum class Stage { Head, FixedBody, ChunkSize, ChunkData, ChunkEnd, Trailer, UntilClose, Done };

    State fail(const QString &why, bool tooLarge = false);
    bool parseHead(const QByteArray &head);
    bool appendBody(const char *data, qint64 size);
    // Moves what the buffer holds of the expected body into it; at its end, goes to `next`.
    // False when there is nothing to take yet or the body was refused.
    bool takeBody(Stage next);
    void step();

    qint64 m_maxBody;
    State m_state = State::Reading;
    Stage m_stage = Stage::Head;
    QByteArray m_buffer;
    int m_status = 0;
    QByteArray m_reason;
    QByteArray m_body;
    qint64 m_remaining = 0;
    QString m_error;
    bool m_tooLarge = false;
};
