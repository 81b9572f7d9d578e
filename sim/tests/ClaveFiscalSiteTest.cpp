/*
 * Posts login forms to a SimServer on a local port and judges the raw HTTP answer: a right key
 * must give a redirect carrying a token and its signature, and a refusal must carry no Location.
 * envia makes one blocking exchange and returns it as a Respuesta; firmaValida then checks the
 * token's bytes against the public key. Each test starts its own server, so no state passes
 * between them.
 */
#include "SimServer.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QUrlQuery>

#include <openssl/evp.h>
#include <openssl/pem.h>

#include <gtest/gtest.h>

namespace {

struct Respuesta
{
    int status = 0;
    QByteArray location;
    QByteArray body;
};

// A login form sent as a browser sends it; redirects are not followed.
Respuesta envia(quint16 port, const QString &tipo, const QByteArray &form)
{
    QNetworkAccessManager manager;
    QNetworkRequest request(
        QUrl(QStringLiteral("http://127.0.0.1:%1/clavefiscal/%2/login").arg(port).arg(tipo)));
    request.setHeader(QNetworkRequest::ContentTypeHeader,
                      QStringLiteral("application/x-www-form-urlencoded"));
    // With a policy that follows redirects, the status and body would be those of the end page and
    // the 302 with its Location would be lost.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    // The limit of 5000 ms makes finished fire even if no answer comes, so the loop below cannot
    // hang the test.
    request.setTransferTimeout(5000);
    QNetworkReply *reply = manager.post(request, form);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
    // A missing attribute converts to 0, so an exchange without an HTTP answer fails the
    // comparison with 302, 200 or 404.
    Respuesta out{reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(),
                  reply->rawHeader("Location"), reply->readAll()};
    reply->deleteLater();
    return out;
}

// The signature checked with the public key the program is given.
bool firmaValida(const QByteArray &texto, const QByteArray &firma)
{
    FILE *file = fopen(VELNA_SIM_DATA "/clave_fiscal_pub.pem", "r");
    if (!file)
        return false;
    EVP_PKEY *key = PEM_read_PUBKEY(file, nullptr, nullptr, nullptr);
    fclose(file);
    EVP_MD_CTX *ctx = EVP_MD_CTX_new();
    // A null key or context ends the chain as false, and both free calls accept null. The result
    // is compared with 1 because OpenSSL reports a mismatch as 0 and other errors possibly as
    // negative values.
    const bool ok = key && ctx && EVP_DigestVerifyInit(ctx, nullptr, EVP_sha256(), nullptr, key) == 1 &&
                    EVP_DigestVerify(ctx, reinterpret_cast<const unsigned char *>(firma.constData()),
                                     size_t(firma.size()),
                                     reinterpret_cast<const unsigned char *>(texto.constData()),
                                     size_t(texto.size())) == 1;
    EVP_MD_CTX_free(ctx);
    EVP_PKEY_free(key);
    return ok;
}

TEST(ClaveFiscalSite, ARightKeySendsToTheEndPageWithASignedTokenOfTheCardType)
{
    SimServer server(QStringLiteral(VELNA_SIM_DATA));
    ASSERT_NE(server.listen(0), 0);
    const Respuesta r = envia(server.port(), QStringLiteral("E"), "cuit=20314567898&clave=clave1234");
    ASSERT_EQ(r.status, 302);
    const QUrl fin(QString::fromLatin1(r.location));
    EXPECT_EQ(fin.path(), u"/clavefiscal/fin");
    const QUrlQuery query(fin);
    // FullyDecoded turns escapes such as %2B and %3D back into Base64 characters before decoding.
    const QByteArray token = QByteArray::fromBase64(
        query.queryItemValue(QStringLiteral("token"), QUrl::FullyDecoded).toLatin1());
    const QByteArray sign = QByteArray::fromBase64(
        query.queryItemValue(QStringLiteral("sign"), QUrl::FullyDecoded).toLatin1());
    EXPECT_TRUE(token.contains("<tokenZel><cuit>20314567898</cuit><cuil>20314567898</cuil>"
                               "<tage>1</tage><tipoTarjeta>E</tipoTarjeta></tokenZel>"))
        << token.constData();
    EXPECT_TRUE(firmaValida(token, sign));
    // One added blank must break the signature, which shows that firmaValida does not simply
    // accept what it gets.
    EXPECT_FALSE(firmaValida(token + " ", sign));
}

TEST(ClaveFiscalSite, EveryRefusalStaysOnTheLoginPage)
{
    SimServer server(QStringLiteral(VELNA_SIM_DATA));
    ASSERT_NE(server.listen(0), 0);
    const struct
    {
        const char *caso;
        const char *tipo;
        QByteArray form;
        int status;
    } cases[] = {
        {"wrong key", "T", "cuit=20314567898&clave=otra", 200},
        {"no key", "T", "cuit=20314567898", 200},
        {"card type the identity may not use", "E", "cuit=27287654321&clave=maria2024", 200},
        {"unknown CUIT", "T", "cuit=20999999990&clave=clave1234", 200},
        {"unknown card type", "X", "cuit=20314567898&clave=clave1234", 404},
    };
    for (const auto &c : cases) {
        const Respuesta r = envia(server.port(), QString::fromLatin1(c.tipo), c.form);
        EXPECT_EQ(r.status, c.status) << c.caso;
        EXPECT_TRUE(r.location.isEmpty()) << c.caso;
        // The 404 case has no login page to show, so the refusal text is looked for in the 200
        // answers.
        if (c.status == 200) {
            EXPECT_TRUE(r.body.contains("Acceso Denegado al sistema")) << c.caso;
        }
    }
}

} // namespace
