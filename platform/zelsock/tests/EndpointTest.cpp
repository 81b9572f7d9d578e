/*
 * Checks how endpointFor turns a server row, an instance and a service into a URL, and which input
 * it refuses. Tables of cases hold the accepted and refused rows; nothing here calls post, so no
 * server is needed.
 */
#include "HttpExchange.h"

#include "ZelError.h"

#include <gtest/gtest.h>

namespace {

TEST(Endpoint, SchemeFollowsTheHostUnlessTheRowNamesOne)
{
    const struct
    {
        const char *host;
        const char *url;
    } cases[] = {
        {"127.0.0.1:47800", "http://127.0.0.1:47800/PRUEBA/sd_ddt"},
        {" 127.0.0.1:47800 ", "http://127.0.0.1:47800/PRUEBA/sd_ddt"},
        {"127.8.9.10", "http://127.8.9.10/PRUEBA/sd_ddt"},
        {"localhost:5000", "http://localhost:5000/PRUEBA/sd_ddt"},
        {"LOCALHOST", "http://localhost/PRUEBA/sd_ddt"},
        {"::1", "http://[::1]/PRUEBA/sd_ddt"},
        {"[::1]:8080", "http://[::1]:8080/PRUEBA/sd_ddt"},
        {"velna.example", "https://velna.example/PRUEBA/sd_ddt"},
        {"velna.example:8443", "https://velna.example:8443/PRUEBA/sd_ddt"},
        {"10.1.2.3", "https://10.1.2.3/PRUEBA/sd_ddt"},
        {"2001:db8::5", "https://[2001:db8::5]/PRUEBA/sd_ddt"},
        {"http://velna.example:8080", "http://velna.example:8080/PRUEBA/sd_ddt"},
        {"https://127.0.0.1:9443/", "https://127.0.0.1:9443/PRUEBA/sd_ddt"},
        {"HTTPS://velna.example/puerta/", "https://velna.example/puerta/PRUEBA/sd_ddt"},
    };
    for (const auto &c : cases) {
        const ZelSock::Endpoint e = ZelSock::endpointFor(
            QString::fromUtf8(c.host), QStringLiteral("PRUEBA"), QStringLiteral("sd_ddt"));
        EXPECT_EQ(e.url(), QString::fromUtf8(c.url)) << c.host;
    }
}

TEST(Endpoint, InstanceAndServiceStayOnePathSegmentEach)
{
    const ZelSock::Endpoint e = ZelSock::endpointFor(
        QStringLiteral("127.0.0.1:1"), QStringLiteral("A B/../x"), QStringLiteral("sd?q#f"));
    // The slashes become %2F, so ".." stays inside the instance's segment and cannot climb the
    // path; an encoded "?" or "#" starts no query or fragment.
    EXPECT_EQ(e.path, QByteArray("/A%20B%2F..%2Fx/sd%3Fq%23f"));
}

TEST(Endpoint, RefusesAddressesItCannotUse)
{
    // A path needs a scheme before it: "velna.example/ruta" is refused, while the first test
    // accepts "https" with "/puerta/". Port 99999 exceeds 65535.
    const struct
    {
        const char *host;
        const char *instance;
        const char *service;
    } cases[] = {
        {"", "PRUEBA", "sd_ddt"},
        {"   ", "PRUEBA", "sd_ddt"},
        {"127.0.0.1", "", "sd_ddt"},
        {"127.0.0.1", "PRUEBA", ""},
        {"ftp://velna.example", "PRUEBA", "sd_ddt"},
        {"velna.example/ruta", "PRUEBA", "sd_ddt"},
        {"usuario:clave@velna.example", "PRUEBA", "sd_ddt"},
        {"https://velna.example/?a=1", "PRUEBA", "sd_ddt"},
        {"velna.example:99999", "PRUEBA", "sd_ddt"},
        {"velna.example:abc", "PRUEBA", "sd_ddt"},
        {"http://", "PRUEBA", "sd_ddt"},
    };
    for (const auto &c : cases) {
        try {
            ZelSock::endpointFor(QString::fromUtf8(c.host), QString::fromUtf8(c.instance),
                                 QString::fromUtf8(c.service));
            // Reached when nothing was raised; it records the failure and lets the remaining rows
            // run.
            ADD_FAILURE() << "accepted " << c.host;
        } catch (const ZelError &e) {
            EXPECT_EQ(e.number(), ZelSock::Err::Address) << c.host;
            EXPECT_FALSE(e.description().isEmpty());
        }
    }
}

} // namespace
