// The token of the fiscal-key sign-in over any token text, signed by the authentication site:
// a validly signed token sets the sign-in values or is refused with an error and sets nothing;
// the same token under a damaged signature sets nothing and says so.
#include "ClaveFiscal.h"
#include "ComponentFactory.h"
#include "Cp1252.h"
#include "Dialogs.h"
#include "FuzzSupport.h"
#include "Globals.h"
#include "ZelError.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>

#include <memory>

namespace {

// The site key signs in firma and the public key goes to ProcesaToken, so the two files must hold
// a matching pair or no token would verify.
const QString SiteKey = QStringLiteral(VELNA_SIM_DATA "/clave_fiscal_firma.pem");
const QString PublicKey = QStringLiteral(VELNA_SIM_DATA "/clave_fiscal_pub.pem");

class Cajas : public Dialogs::Backend
{
public:
    // Message boxes and error windows share the one counter, so a refusal may be shown either way
    // and still count as one.
    Dialogs::Answer message(QWidget *, const Dialogs::MessageBox &box) override
    {
        ++vistas;
        return box.defaultAnswer;
    }
    std::optional<QString> input(QWidget *, const Dialogs::InputBox &) override
    {
        return std::nullopt;
    }
    void errorWindow(QWidget *, const Dialogs::ErrorWindow &) override { ++vistas; }
    QString chooseFile(QWidget *, const Dialogs::FileChooser &) override { return QString(); }

    int vistas = 0;
};

// The view borrows the string's own buffer: the string must outlive it and stay unchanged.
std::u16string_view unidades(const QString &texto)
{
    return {reinterpret_cast<const char16_t *>(texto.utf16()), std::size_t(texto.size())};
}

// The signing library registered in a registry of the run's own, as `make run` registers it.
Cajas &prepara()
{
    static QTemporaryDir dir;
    static Cajas *cajas = nullptr;
    if (cajas)
        return *cajas;
    Fuzz::ensureApplication();
    // Both variables are set before regsvr starts, because a child process inherits the
    // environment as it stands at its start.
    qputenv("ZEL_COMPONENTS", QFile::encodeName(dir.filePath(QStringLiteral("components.ini"))));
    qputenv("LACRUM_LOG", QFile::encodeName(dir.filePath(QStringLiteral("signlog.txt"))));
    QProcess regsvr;
    regsvr.start(QStringLiteral(REGSVR_PATH), {QStringLiteral(LACRUM_PATH)});
    Fuzz::require(regsvr.waitForFinished(30000) && regsvr.exitCode() == 0,
                  "the signing library registers");
    auto backend = std::make_shared<Cajas>();
    // This pointer owns nothing. Once the local shared pointer goes, the object lives only by the
    // share given to Dialogs.
    cajas = backend.get();
    Dialogs::install(backend);
    return *cajas;
}

QString firma(const QString &texto)
{
    const auto versign = Components::create<lacrum::Iversign>(lacrum::CLSID_versign);
    Fuzz::require(bool(versign), "the signing class");
    com::Bstr t(unidades(texto)), k(unidades(SiteKey)), salida;
    Fuzz::require(versign->Sign(t.address(), k.address(), salida.address()) == com::S_OK,
                  "the site signs the token");
    // The text is copied out while salida still holds it.
    return QString::fromStdU16String(std::u16string(salida.view()));
}

// Base64 text can hold '+', '/' and '=', which mean something else in a query: '+' travels as %2B
// and '=' as %3D.
QString enc(const QString &texto)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(texto));
}

struct Valores
{
    QString usuario, cuit, tipoTarjeta, tipoAgente;
    bool operator==(const Valores &) const = default;
};

Valores valores()
{
    return {Inicio::gIdUsuario, Inicio::gCuit, Inicio::gTipoTarjeta, Constantes::gTipoAgente};
}

// Clears what an earlier sign-in left, which could otherwise pass for this one's result.
void antesDelIngreso()
{
    Inicio::gIdUsuario.clear();
    Inicio::gCuit.clear();
    Inicio::gTipoTarjeta = QStringLiteral("T");
    Constantes::gTipoAgente.clear();
}

} // namespace

// Set up before the first input, so that no input's time limit pays for the set-up.
extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    prepara();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Cajas &cajas = prepara();
    if (size == 0)
        return 0;
    const QByteArray bytes = Fuzz::bytes(data, size);
    // The signer takes text while the token carries the raw bytes: byte 0x80 is signed as the euro
    // sign but goes into the base64 as 0x80.
    const QString texto = QString::fromStdU16String(
        Cp1252::toUtf16(std::string_view(bytes.constData(), std::size_t(bytes.size()))));
    const QString token = QString::fromLatin1(bytes.toBase64());
    const QString sign = firma(texto);

    antesDelIngreso();
    const Valores sinIngreso = valores();
    cajas.vistas = 0;
    try {
        ClaveFiscal::ProcesaToken(QStringLiteral("token=") + enc(token) + QStringLiteral("&sign=") +
                                      enc(sign),
                                  PublicKey);
        const Valores v = valores();
        Fuzz::require(cajas.vistas == 0, "a validly signed token is taken without a box");
        // With agent type "A", card type "T" and CUIT "20", the user must end in "AT20"; what lies
        // between "LDAP" and that ending is not checked. A failed check aborts rather than throws,
        // so the catch below cannot hide it.
        Fuzz::require(v.usuario.startsWith(QStringLiteral("LDAP")) &&
                          v.usuario.endsWith(v.tipoAgente + v.tipoTarjeta + v.cuit),
                      "the user is made of the token's values");
    } catch (const ZelError &) {
        Fuzz::require(valores() == sinIngreso, "a token that does not read sets nothing");
    }

    // The same token under a signature of other bytes.
    QByteArray otra = QByteArray::fromBase64(sign.toLatin1());
    // With no first byte there is nothing to damage.
    if (otra.isEmpty())
        return 0;
    // XOR with a nonzero value changes any byte, 0x00 to 0x5A for example, and keeps the length.
    otra[0] = char(otra[0] ^ 0x5A);
    antesDelIngreso();
    cajas.vistas = 0;
    // No try here: a bad signature has to be reported by a box, and an exception would end the
    // run.
    ClaveFiscal::ProcesaToken(QStringLiteral("token=") + enc(token) + QStringLiteral("&sign=") +
                                  enc(QString::fromLatin1(otra.toBase64())),
                              PublicKey);
    Fuzz::require(valores() == sinIngreso && cajas.vistas == 1,
                  "a damaged signature sets nothing and says so");
    return 0;
}
