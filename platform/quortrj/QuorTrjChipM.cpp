#include "QuorTrjChipM.h"

#include "ArchivoAcotado.h"
#include "Dialogs.h"
#include "Globals.h"
#include "Registry.h"
#include "ZelError.h"

#include <QDate>
#include <QFile>

#include <openssl/bio.h>
#include <openssl/bn.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include <functional>
#include <memory>
#include <optional>

namespace {

const QString Titulo = QStringLiteral("Tarjeta");
const QString Fuente = QStringLiteral("QuorTrjChipM.Opera");

struct BioFree { void operator()(BIO *b) const { BIO_free_all(b); } };
struct X509Free { void operator()(X509 *x) const { X509_free(x); } };
struct PkeyFree { void operator()(EVP_PKEY *k) const { EVP_PKEY_free(k); } };
using BioPtr = std::unique_ptr<BIO, BioFree>;
using X509Ptr = std::unique_ptr<X509, X509Free>;
using PkeyPtr = std::unique_ptr<EVP_PKEY, PkeyFree>;

// The PIN for OpenSSL's pass-phrase callback; never shown, logged or kept.
int pinCallback(char *buffer, int size, int, void *pin)
{
    const QByteArray &bytes = *static_cast<const QByteArray *>(pin);
    if (bytes.size() > size)
        return -1;
    memcpy(buffer, bytes.constData(), size_t(bytes.size()));
    return int(bytes.size());
}

ZelError tarjetaDanada(const QString &ruta, const QString &que)
{
    ERR_clear_error();
    return ZelError(5, QStringLiteral("La tarjeta %1 está dañada: %2.").arg(ruta, que), Fuente);
}

void mensaje(const QString &texto)
{
    Dialogs::message(texto, Titulo, Dialogs::Icon::Exclamation);
}

// The card file's contents; nothing when there is no card in the reader.
std::optional<QByteArray> leeTarjeta(const QString &ruta)
{
    QFile file(ruta);
    if (!file.exists()) {
        mensaje(QStringLiteral("No hay una tarjeta en el lector (%1).").arg(ruta));
        return std::nullopt;
    }
    if (!file.open(QIODevice::ReadOnly))
        throw ZelError(75, QStringLiteral("No se puede leer la tarjeta %1.").arg(ruta), Fuente);
    return ArchivoAcotado::Lee(file, ArchivoAcotado::MaxClavesPem, Fuente);
}

BioPtr memoria(const QByteArray &pem)
{
    return BioPtr(BIO_new_mem_buf(pem.constData(), int(pem.size())));
}

X509Ptr certificado(const QByteArray &pem, const QString &ruta)
{
    X509Ptr cert(PEM_read_bio_X509(memoria(pem).get(), nullptr, nullptr, nullptr));
    if (!cert)
        throw tarjetaDanada(ruta, QStringLiteral("no tiene certificado"));
    return cert;
}

// The key opened with the PIN; nothing when the PIN does not open it.
PkeyPtr clave(const QByteArray &pem, const QString &ruta, const QString &pin)
{
    if (!pem.contains("-----BEGIN ENCRYPTED PRIVATE KEY-----"))
        throw tarjetaDanada(ruta, QStringLiteral("su clave no está protegida por un PIN"));
    QByteArray bytes = pin.toUtf8();
    PkeyPtr key(PEM_read_bio_PrivateKey(memoria(pem).get(), nullptr, pinCallback, &bytes));
    bytes.fill('\0');
    ERR_clear_error();
    return key;
}

QString campo(X509 *cert, int nid)
{
    const X509_NAME *name = X509_get_subject_name(cert);
    const int index = X509_NAME_get_index_by_NID(name, nid, -1);
    if (index < 0)
        return QString();
    const ASN1_STRING *data = X509_NAME_ENTRY_get_data(X509_NAME_get_entry(name, index));
    unsigned char *utf8 = nullptr;
    const int length = ASN1_STRING_to_UTF8(&utf8, data);
    if (length < 0)
        return QString();
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(utf8), length);
    OPENSSL_free(utf8);
    return text;
}

QString serie(X509 *cert)
{
    BIGNUM *bn = ASN1_INTEGER_to_BN(X509_get0_serialNumber(cert), nullptr);
    if (!bn)
        return QString();
    char *hex = BN_bn2hex(bn);
    const QString text = QString::fromLatin1(hex);
    OPENSSL_free(hex);
    BN_free(bn);
    return text;
}

QString fecha(const ASN1_TIME *time)
{
    tm t{};
    if (!time || ASN1_TIME_to_tm(time, &t) != 1)
        return QString();
    return QDate(t.tm_year + 1900, t.tm_mon + 1, t.tm_mday).toString(QStringLiteral("dd/MM/yyyy"));
}

struct TarjetaAbierta
{
    X509Ptr cert;
    PkeyPtr key;
};

std::optional<QString> pidePin(const QString &prompt);

// The card in the reader opened with the PIN the user types; nothing (with the card's
// message) when there is no card or the PIN is not given or refused.
std::optional<TarjetaAbierta> abreTarjeta(const QString &ruta, const QString &prompt)
{
    const std::optional<QByteArray> pem = leeTarjeta(ruta);
    if (!pem)
        return std::nullopt;
    X509Ptr cert = certificado(*pem, ruta);
    const std::optional<QString> pin = pidePin(prompt);
    if (!pin)
        return std::nullopt;
    PkeyPtr key = clave(*pem, ruta, *pin);
    if (!key) {
        mensaje(QStringLiteral("PIN incorrecto."));
        return std::nullopt;
    }
    if (X509_check_private_key(cert.get(), key.get()) != 1)
        throw tarjetaDanada(ruta, QStringLiteral("la clave no corresponde al certificado"));
    return TarjetaAbierta{std::move(cert), std::move(key)};
}

// The PIN the card asks for; nothing when the user gives none.
std::optional<QString> pidePin(const QString &prompt)
{
    Dialogs::InputBox box{prompt, Titulo, QString()};
    box.secret = true;
    std::optional<QString> pin = Dialogs::input(box);
    if (!pin || pin->isEmpty())
        return std::nullopt;
    return pin;
}

} // namespace

QString QuorTrjChipM::RutaTarjeta()
{
    return Paths::dataFile(QStringLiteral("Tarjeta"), "ZEL_TARJETA", QStringLiteral("tarjeta.pem"));
}

bool QuorTrjChipM::Opera(QString &operacion, QString &texto2, QString &texto3, QString &texto4,
                         QString &texto5, QString &texto6)
{
    const QString ruta = RutaTarjeta();
    // The card file is the broker's to replace: one that cannot be read or written, or is no
    // card, fails the operation with its own box, as a wrong PIN does, and the program goes on.
    const auto conLaTarjeta = [](const std::function<bool()> &paso) {
        try {
            return paso();
        } catch (const ZelError &e) {
            mensaje(e.description());
            return false;
        }
    };
    if (operacion == u"Conexion")
        return conLaTarjeta([&] { return conexion(ruta); });
    if (operacion == u"ChkPass")
        return conLaTarjeta([&] { return cambioDeClave(ruta); });
    if (operacion == u"Hist")
        return conLaTarjeta([&] { return historico(ruta, texto3, texto4, texto5); });
    if (operacion == u"ALTO")
        return conLaTarjeta([&] { return alta(ruta, texto3); });
    throw ZelError(5, QStringLiteral("Operación de tarjeta desconocida: %1").arg(operacion), Fuente);
}

bool QuorTrjChipM::conexion(const QString &ruta)
{
    const std::optional<TarjetaAbierta> tarjeta =
        abreTarjeta(ruta, QStringLiteral("Ingrese el PIN de la tarjeta:"));
    if (!tarjeta)
        return false;
    X509 *cert = tarjeta->cert.get();
    const QString cuitTarjeta = campo(cert, NID_serialNumber);
    const QString usuario = campo(cert, NID_commonName);
    const QString tipo = campo(cert, NID_organizationalUnitName);
    if (cuitTarjeta.isEmpty() || usuario.isEmpty() || tipo.isEmpty())
        throw tarjetaDanada(ruta, QStringLiteral("le faltan la CUIT, el usuario o el tipo"));
    cuit = cuitTarjeta;
    numorden = usuario;
    tipotarj = tipo;
    nroserietarjeta = serie(cert);
    fechpers = fecha(X509_get0_notBefore(cert));
    return true;
}

bool QuorTrjChipM::alta(const QString &ruta, const QString &usuario)
{
    const std::optional<TarjetaAbierta> tarjeta =
        abreTarjeta(ruta, QStringLiteral("Ingrese el PIN de la tarjeta:"));
    if (!tarjeta)
        return false;
    X509 *cert = tarjeta->cert.get();
    const bool otraCuit = !cuit.isEmpty() && campo(cert, NID_serialNumber) != cuit;
    const bool otroUsuario =
        !usuario.isEmpty() && campo(cert, NID_commonName).left(16) != usuario.left(16);
    if (otraCuit || otroUsuario) {
        mensaje(QStringLiteral("La tarjeta del lector no es la del usuario conectado."));
        return false;
    }
    return true;
}

bool QuorTrjChipM::cambioDeClave(const QString &ruta)
{
    const std::optional<TarjetaAbierta> tarjeta =
        abreTarjeta(ruta, QStringLiteral("Ingrese el PIN actual:"));
    if (!tarjeta)
        return false;
    const std::optional<QString> nuevo = pidePin(QStringLiteral("Ingrese el PIN nuevo:"));
    if (!nuevo)
        return false;
    const std::optional<QString> repetido = pidePin(QStringLiteral("Repita el PIN nuevo:"));
    if (!repetido || *repetido != *nuevo) {
        mensaje(QStringLiteral("Los PIN ingresados no coinciden; la tarjeta no se modificó."));
        return false;
    }
    BioPtr out(BIO_new(BIO_s_mem()));
    QByteArray bytes = nuevo->toUtf8();
    const bool escrita =
        PEM_write_bio_PKCS8PrivateKey(out.get(), tarjeta->key.get(), EVP_aes_256_cbc(), nullptr, 0,
                                      pinCallback, &bytes) == 1 &&
        PEM_write_bio_X509(out.get(), tarjeta->cert.get()) == 1;
    bytes.fill('\0');
    if (!escrita)
        throw tarjetaDanada(ruta, QStringLiteral("no se pudo cifrar la clave"));
    char *data = nullptr;
    const long size = BIO_get_mem_data(out.get(), &data);
    // Never a card that the next sign-in would refuse as past its size.
    ArchivoAcotado::VerificaEscritura(ruta, size, ArchivoAcotado::MaxClavesPem, Fuente);
    // The card is replaced whole: a failure leaves the old PIN working.
    QString motivo;
    if (!ArchivoAcotado::Reemplaza(ruta, QByteArrayView(data, size), &motivo))
        throw ZelError(75, QStringLiteral("No se puede escribir la tarjeta %1: %2.").arg(ruta, motivo),
                       Fuente);
    mensaje(QStringLiteral("El PIN de la tarjeta fue cambiado."));
    return true;
}

bool QuorTrjChipM::historico(const QString &ruta, const QString &usuario, const QString &numero,
                             const QString &fechaOficial)
{
    const std::optional<QByteArray> pem = leeTarjeta(ruta);
    if (!pem)
        return false;
    const X509Ptr cert = certificado(*pem, ruta);
    if (campo(cert.get(), NID_serialNumber) != cuit) {
        mensaje(QStringLiteral("La tarjeta del lector no es la del declarante %1.").arg(cuit));
        return false;
    }
    QFile historia(ruta + QStringLiteral(".hist"));
    const QByteArray linea =
        (fechaOficial + u'|' + numero + u'|' + usuario + u'\n').toUtf8();
    // The official numbers are the broker's own, as the card is: a new file is owner-only.
    if (!historia.open(QIODevice::Append, QFileDevice::ReadOwner | QFileDevice::WriteOwner) ||
        historia.write(linea) != linea.size() ||
        !historia.flush())
        throw ZelError(75, QStringLiteral("No se puede registrar en la tarjeta %1.").arg(ruta), Fuente);
    return true;
}
