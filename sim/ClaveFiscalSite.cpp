// The authentication site of the fiscal-key sign-in: a login page per card type and the end
// page, to which a successful login sends the browser with the signed token in its address.
#include "SimServices.h"

#include <QFile>
#include <QHttpServer>
#include <QHttpServerRequest>
#include <QHttpServerResponse>
#include <QUrl>
#include <QUrlQuery>

#include <openssl/evp.h>
#include <openssl/pem.h>

#include <memory>

namespace SimServices {
namespace {

// Serves the sign-in as three HTTP routes: a GET that shows the form, a POST that checks it, and a
// fixed end page. A successful POST runs in a strict order: the type is checked, the identity row
// is found, its token text is built, those exact bytes are signed, and both go base64-encoded into
// a redirect to the end page. The identities and the signing key are fetched within each POST, and
// no session is kept between requests. Once the type is accepted, standard exceptions raised on
// the way become an error page with status 500.
const QString Identidades = QStringLiteral("clave_fiscal.txt");
// The charset has to agree with toUtf8(), which encodes the bodies built from QString.
const QByteArray Html = QByteArrayLiteral("text/html; charset=utf-8");

// The refusal the program looks for on the login page, in the site's own words.
const QString Denegado = QStringLiteral("Acceso Denegado al sistema. La CUIT o la clave fiscal "
                                        "no son correctas.");

// Covers <, >, & and the double quote, so the result fits both element text and the double-quoted
// attributes of loginPage.
QString escaped(const QString &text)
{
    return text.toHtmlEscaped();
}

QByteArray loginPage(const QString &tipo, const QString &cuit)
{
    // Anything but "E" gets the second title, so callers filter the type with knownType first.
    const QString titulo = tipo == u"E" ? QStringLiteral("Autorizado")
                                        : QStringLiteral("Titular o Apoderado");
    // The three values go in through one arg() call, which substitutes them together: a "%1"
    // inside a value stays as text, where chained calls would expand it.
    return QStringLiteral(
               "<!DOCTYPE html><html><head><meta charset=\"utf-8\">"
               "<title>Clave fiscal</title></head><body>"
               "<h3>Ingreso con clave fiscal - %1</h3>"
               "<form id=\"ingreso\" method=\"post\" action=\"/clavefiscal/%2/login\">"
               "<p>CUIT <input id=\"cuit\" name=\"cuit\" maxlength=\"11\" value=\"%3\"></p>"
               "<p>Clave <input id=\"clave\" name=\"clave\" type=\"password\"></p>"
               "<p><input id=\"ingresar\" type=\"submit\" value=\"Ingresar\"></p>"
               "</form></body></html>")
        .arg(titulo, escaped(tipo), escaped(cuit))
        .toUtf8();
}

QHttpServerResponse page(const QByteArray &body,
                         QHttpServerResponse::StatusCode status = QHttpServerResponse::StatusCode::Ok)
{
    return QHttpServerResponse(Html, body, status);
}

// The token as the site writes it: an XML text in the Windows code page, Latin-1 being
// enough for its digits and letters.
QByteArray tokenText(const SimTable::Row &identity, const QString &tipo)
{
    // The signature covers these bytes exactly, so a change of spacing, element order or encoding
    // here changes the signature too.
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><tokenZel>"
                          "<cuit>%1</cuit><cuil>%2</cuil><tage>%3</tage>"
                          "<tipoTarjeta>%4</tipoTarjeta></tokenZel>")
        .arg(identity[QStringLiteral("cuit")], identity[QStringLiteral("cuil")],
             identity[QStringLiteral("tage")], tipo)
        .toLatin1();
}

// Deleters for unique_ptr, so that the OpenSSL objects are released on the throwing paths of
// signature as well.
struct PkeyFree
{
    void operator()(EVP_PKEY *key) const { EVP_PKEY_free(key); }
};
struct MdCtxFree
{
    void operator()(EVP_MD_CTX *ctx) const { EVP_MD_CTX_free(ctx); }
};

// SHA-256 with the site's private key, the digest the signing library checks with.
QByteArray signature(const QString &keyFile, const QByteArray &text)
{
    QFile file(keyFile);
    if (!file.open(QIODevice::ReadOnly))
        throw SimDataError(QStringLiteral("No se puede leer la clave del sitio: ") + keyFile);
    const QByteArray pem = file.readAll();
    // The memory BIO reads straight from pem without copying it, so pem must stay alive and
    // unchanged while bio is in use.
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new_mem_buf(pem.constData(), int(pem.size())),
                                                  &BIO_free);
    const std::unique_ptr<EVP_PKEY, PkeyFree> key(
        PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr));
    const std::unique_ptr<EVP_MD_CTX, MdCtxFree> ctx(EVP_MD_CTX_new());
    // A PEM text that cannot be parsed shows up here as a null key; both pointers are checked
    // before OpenSSL uses them.
    if (!key || !ctx)
        throw SimDataError(QStringLiteral("Clave del sitio inválida: ") + keyFile);
    // The key size is the upper bound of a signature's length. EVP_SignFinal reports the real
    // length, and the buffer is cut to it below; otherwise trailing zero bytes would go out with
    // shorter signatures.
    QByteArray sig(EVP_PKEY_get_size(key.get()), '\0');
    unsigned int length = 0;
    if (EVP_DigestInit_ex(ctx.get(), EVP_sha256(), nullptr) != 1 ||
        EVP_DigestUpdate(ctx.get(), text.constData(), size_t(text.size())) != 1 ||
        EVP_SignFinal(ctx.get(), reinterpret_cast<unsigned char *>(sig.data()), &length,
                      key.get()) != 1)
        throw SimDataError(QStringLiteral("No se pudo firmar el token"));
    sig.resize(int(length));
    return sig;
}

// The identity with this CUIT and key that may use the card type; -1 when none.
int identityOf(const SimTable &identities, const QString &cuit, const QString &clave,
               const QString &tipo)
{
    // The first row that meets all three conditions wins. A row with the right CUIT and key but
    // another card type does not end the search, so one CUIT may have several rows. The card types
    // are letters within one cell: "TE" admits both T and E.
    for (int i = 0; i < identities.size(); ++i) {
        const SimTable::Row row = identities.row(i);
        if (row[QStringLiteral("cuit")] == cuit && row[QStringLiteral("clave")] == clave &&
            row[QStringLiteral("tarjetas")].contains(tipo))
            return i;
    }
    return -1;
}

bool knownType(const QString &tipo)
{
    // Case-sensitive: "t" is unknown. Both login handlers call this before using the type, which
    // comes from the address.
    return tipo == u"T" || tipo == u"E";
}

} // namespace

QString claveFiscalEndAddress(const QByteArray &token, const QByteArray &sign)
{
    // Base64 may hold +, / and =, which have meanings of their own in a query, hence the percent
    // encoding on top. The single byte 0xFB becomes "+w==" in base64 and "%2Bw%3D%3D" in the
    // address.
    return QStringLiteral("/clavefiscal/fin?token=") +
           QString::fromLatin1(QUrl::toPercentEncoding(QString::fromLatin1(token.toBase64()))) +
           QStringLiteral("&sign=") +
           QString::fromLatin1(QUrl::toPercentEncoding(QString::fromLatin1(sign.toBase64())));
}

void registerClaveFiscal(SimServer &server)
{
    QHttpServer &http = server.http();
    // The POST handler keeps this reference after registration returns, so the data must live as
    // long as the routes.
    SimData &data = server.data();

    http.route(QStringLiteral("/clavefiscal/<arg>/login"), QHttpServerRequest::Method::Get,
               [](const QString &tipo) {
                   if (!knownType(tipo))
                       return page("<html><body>Tipo de tarjeta desconocido.</body></html>",
                                   QHttpServerResponse::StatusCode::NotFound);
                   return page(loginPage(tipo, QString()));
               });

    // The form posts to the login page's own address: a refusal stays on it.
    http.route(
        QStringLiteral("/clavefiscal/<arg>/login"), QHttpServerRequest::Method::Post,
        [&data](const QString &tipo, const QHttpServerRequest &request) {
            if (!knownType(tipo))
                return page("<html><body>Tipo de tarjeta desconocido.</body></html>",
                            QHttpServerResponse::StatusCode::NotFound);
            QString body = QString::fromUtf8(request.body());
            // Forms send a space as "+", which QUrlQuery leaves alone. The replacement must
            // precede the percent decoding: "a+b%2B" becomes "a b%2B" and then "a b+", while the
            // reverse order would lose the real plus sign.
            body.replace(u'+', u' ');
            const QUrlQuery form(body);
            const QString cuit =
                form.queryItemValue(QStringLiteral("cuit"), QUrl::FullyDecoded).trimmed();
            // Unlike the CUIT, the key is not trimmed: spaces around it count in the comparison.
            const QString clave = form.queryItemValue(QStringLiteral("clave"), QUrl::FullyDecoded);
            try {
                const SimTable &identities = data.table(Identidades);
                const int found = identityOf(identities, cuit, clave, tipo);
                // A refusal goes out with the default status 200, so it is recognised by its text
                // and not by the status.
                if (found < 0)
                    return page(QStringLiteral("<html><body><p>%1</p></body></html>")
                                    .arg(escaped(Denegado))
                                    .toUtf8());
                const QByteArray token = tokenText(identities.row(found), tipo);
                const QByteArray sign =
                    signature(data.folder() + QStringLiteral("/clave_fiscal_firma.pem"), token);
                // After a 302 the browser asks for the new address with GET, the method the end
                // route accepts.
                QHttpServerResponse redirect(QHttpServerResponse::StatusCode::Found);
                redirect.setHeader(QByteArrayLiteral("Location"),
                                   claveFiscalEndAddress(token, sign).toLatin1());
                return redirect;
            } catch (const std::exception &e) {
                return page(QStringLiteral("<html><body>Falla del sitio: %1</body></html>")
                                .arg(escaped(QString::fromUtf8(e.what())))
                                .toUtf8(),
                            QHttpServerResponse::StatusCode::InternalServerError);
            }
        });

    // The handler reads neither token nor sign; they matter only as part of the address the
    // browser ends on.
    http.route(QStringLiteral("/clavefiscal/fin"), QHttpServerRequest::Method::Get, [] {
        return page("<html><body><p>Ingreso completo.</p></body></html>");
    });
}

} // namespace SimServices
