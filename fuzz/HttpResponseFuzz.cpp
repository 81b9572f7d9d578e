// The HTTP response reader, fed the bytes in the pieces the first byte chooses (a connection
// delivers them in any split): it ends complete or failed, never holds more body than its
// limit, and the same bytes give the same outcome whatever the split.
#include "FuzzSupport.h"
#include "HttpResponse.h"

namespace {

constexpr qint64 MaxBody = 4096;

struct Outcome
{
    HttpResponse::State state;
    int status;
    QByteArray body;
};

Outcome read(const QByteArray &bytes, int piece)
{
    HttpResponse response(MaxBody);
    for (qsizetype at = 0; at < bytes.size() && response.state() == HttpResponse::State::Reading;
         at += piece)
        response.feed(bytes.mid(at, piece));
    if (response.state() == HttpResponse::State::Reading)
        response.closed();
    Fuzz::require(response.state() != HttpResponse::State::Reading, "a closed connection ends it");
    Fuzz::require(response.body().size() <= MaxBody, "the body stays within its limit");
    if (response.state() == HttpResponse::State::Failed)
        Fuzz::require(!response.error().isEmpty(), "a failure says why");
    return {response.state(), response.status(), response.body()};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const int piece = 1 + data[0] % 17;
    const QByteArray bytes = Fuzz::bytes(data + 1, size - 1);
    const Outcome split = read(bytes, piece);
    const Outcome whole = read(bytes, int(qMax<qsizetype>(1, bytes.size())));
    Fuzz::require(split.state == whole.state, "the split does not change the outcome");
    if (split.state == HttpResponse::State::Complete)
        Fuzz::require(split.status == whole.status && split.body == whole.body,
                      "the split does not change the response");
    return 0;
}
