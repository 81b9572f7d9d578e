/*
 * Feeds HttpResponse with complete, broken and oversized server answers and checks the state it
 * ends in. Each test is a table of cases handed to check, which replays the bytes in several piece
 * sizes against a new HttpResponse. The tables cover how a body is framed, what must fail, and how
 * the body limit given to the constructor is kept.
 */
#include "HttpResponse.h"

#include <gtest/gtest.h>

namespace {

using State = HttpResponse::State;

// One server answer and the expected outcome. The status and body are compared only when the state
// is Complete, so other cases fill them with 0 and an empty text; tooLarge is compared in every
// case.
struct Case
{
    const char *name;
    QByteArray bytes;
    bool close; // the peer closes after the bytes
    State state;
    int status;
    QByteArray body;
    bool tooLarge = false;
};

// Feeds the bytes whole and byte by byte: framing must not depend on how they arrive.
void check(const Case &c, qint64 maxBody)
{
    for (int piece : {int(c.bytes.size()), 1, 7}) {
        // A new parser for each piece size, since a response keeps its progress between calls.
        HttpResponse r(maxBody);
        // Stands for a case without bytes: the loop then does not run, and only closed() can
        // change the state.
        State state = State::Reading;
        // The last piece may be shorter, as mid stops at the end: 16 bytes in sevens arrive as 7,
        // 7 and 2. Feeding goes on after a final state, so Complete and Failed must hold when
        // further bytes come in.
        for (qsizetype i = 0; i < c.bytes.size(); i += qMax(1, piece))
            state = r.feed(c.bytes.mid(i, qMax(1, piece)));
        if (c.close)
            state = r.closed();
        EXPECT_EQ(state, c.state) << c.name << " in pieces of " << piece << ": "
                                  << r.error().toStdString();
        if (c.state == State::Complete) {
            EXPECT_EQ(r.status(), c.status) << c.name;
            EXPECT_EQ(r.body(), c.body) << c.name;
        }
        EXPECT_EQ(r.tooLarge(), c.tooLarge) << c.name;
    }
}

TEST(HttpResponse, FramesTheBodyAsTheServerAnnouncesIt)
{
    // The chunked case joins 5 bytes "hello" and 3 bytes " wo" into "hello wo", with the extension
    // after ";" and the trailer left out of the body. With 5 of 9 announced bytes the state stays
    // Reading, since only the close would turn that into a failure. A 100 answer is skipped and
    // the response behind it is the one reported.
    const Case cases[] = {
        {"content length", "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhello", false,
         State::Complete, 200, "hello"},
        {"bytes after the announced length are not body",
         "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nhello", false, State::Complete, 200, "he"},
        {"length not yet reached", "HTTP/1.1 200 OK\r\nContent-Length: 9\r\n\r\nhello", false,
         State::Reading, 0, ""},
        {"header names in any case", "HTTP/1.1 200 OK\r\ncOnTeNt-LeNgTh: 1\r\n\r\nx", false,
         State::Complete, 200, "x"},
        {"chunked",
         "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n"
         "3;ext=1\r\n wo\r\n0\r\nTrailer: x\r\n\r\n",
         false, State::Complete, 200, "hello wo"},
        {"chunked wins over a length",
         "HTTP/1.1 200 OK\r\nContent-Length: 99\r\nTransfer-Encoding: "
         "chunked\r\n\r\n1\r\nz\r\n0\r\n\r\n",
         false, State::Complete, 200, "z"},
        {"body until the close", "HTTP/1.0 200 OK\r\n\r\nuntil close", true, State::Complete, 200,
         "until close"},
        {"bare line feeds", "HTTP/1.1 200 OK\nContent-Length: 2\n\nok", false, State::Complete, 200,
         "ok"},
        {"interim response skipped",
         "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 200 OK\r\nContent-Length: 1\r\n\r\n1", false,
         State::Complete, 200, "1"},
        {"no content", "HTTP/1.1 204 No Content\r\n\r\n", false, State::Complete, 204, ""},
        {"an error status is still a response",
         "HTTP/1.1 503 Service Unavailable\r\nContent-Length: 4\r\n\r\nbusy", false,
         State::Complete, 503, "busy"},
    };
    // 1024 is far above the longest body in the table, so the limit plays no part here.
    for (const Case &c : cases)
        check(c, 1024);
}

TEST(HttpResponse, FailsOnWhatIsNoHttpResponse)
{
    // A close is fatal wherever the framing still expects bytes, as with 3 of 9 bytes of a chunk.
    // In the chunk of size 1, "a" is the data and "bc" stands where the line end must be. Unlike
    // 100, status 101 is not skipped. None of these may report tooLarge, which stays at its
    // default of false.
    const Case cases[] = {
        {"closed without a byte", "", true, State::Failed, 0, ""},
        {"closed in the headers", "HTTP/1.1 200 OK\r\nContent-", true, State::Failed, 0, ""},
        {"closed before the announced length", "HTTP/1.1 200 OK\r\nContent-Length: 9\r\n\r\nabc",
         true, State::Failed, 0, ""},
        {"closed inside a chunk", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n9\r\nabc",
         true, State::Failed, 0, ""},
        {"not http", "SSH-2.0-OpenSSH\r\n\r\n", false, State::Failed, 0, ""},
        {"status not a number", "HTTP/1.1 2x0 OK\r\n\r\n", false, State::Failed, 0, ""},
        {"negative length", "HTTP/1.1 200 OK\r\nContent-Length: -1\r\n\r\n", false, State::Failed,
         0, ""},
        {"two different lengths",
         "HTTP/1.1 200 OK\r\nContent-Length: 1\r\nContent-Length: 2\r\n\r\nab", false,
         State::Failed, 0, ""},
        {"header without colon", "HTTP/1.1 200 OK\r\nbroken\r\n\r\n", false, State::Failed, 0, ""},
        {"bad chunk size", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n", false,
         State::Failed, 0, ""},
        {"chunk without its line end",
         "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n1\r\nabc\r\n", false, State::Failed,
         0, ""},
        {"protocol switch", "HTTP/1.1 101 Switching\r\n\r\n", false, State::Failed, 0, ""},
    };
    for (const Case &c : cases)
        check(c, 1024);
}

TEST(HttpResponse, NeverHoldsMoreThanItsLimit)
{
    // About 70 KB of one header line that never ends. It must fail without tooLarge, because that
    // flag tells of the body only.
    const QByteArray endlessHeader = "HTTP/1.1 200 OK\r\nX: " + QByteArray(70 * 1024, 'h');
    // With a limit of 10, an announced length of 11 fails before any body byte arrives. The second
    // chunk fails at its size line, as 6 + 6 = 12, without waiting for its data. Exactly 10 bytes
    // still pass.
    const Case cases[] = {
        {"announced length beyond the limit", "HTTP/1.1 200 OK\r\nContent-Length: 11\r\n\r\n",
         false, State::Failed, 0, "", true},
        {"chunks adding up beyond the limit",
         "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n6\r\n123456\r\n6\r\n", false,
         State::Failed, 0, "", true},
        {"body until close beyond the limit", "HTTP/1.0 200 OK\r\n\r\n" + QByteArray(11, 'b'),
         false, State::Failed, 0, "", true},
        {"exactly the limit", "HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\n0123456789", false,
         State::Complete, 200, "0123456789"},
        {"endless header", endlessHeader, false, State::Failed, 0, ""},
    };
    for (const Case &c : cases)
        check(c, 10);
}

} // namespace
