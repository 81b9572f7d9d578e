#include "LacrumTest.h"

#include "ArchivoSinMedida.h"
#include "Cp1252.h"
#include "SignVerify.h"

#include <QDir>
#include <QFile>

namespace {

using lacrum::Iversign;

class SignVerify : public LacrumTest
{
protected:
    void SetUp() override
    {
        LacrumTest::SetUp();
        m_versign = newVersign();
        ASSERT_TRUE(m_versign);
    }

    int verify(const QString &text, const QString &signature, const QString &keyFile)
    {
        return verifySign(m_versign.get(), text, signature, keyFile);
    }
    QString signText(const QString &text, const QString &keyFile)
    {
        return sign(m_versign.get(), text, keyFile);
    }

    // The bytes that are signed for a text, as the openssl tool is to read them.
    QString bytesFile(const QString &name, const QString &text)
    {
        const std::string bytes = Cp1252::fromUtf16(
            {reinterpret_cast<const char16_t *>(text.utf16()), std::size_t(text.size())});
        writeFile(name, QByteArray(bytes.data(), qsizetype(bytes.size())));
        return tempPath(name);
    }

    com::ComPtr<Iversign> m_versign;
};

const QString Token =
    QStringLiteral("<tokenZel><cuit>20123456786</cuit><cuil>20123456786</cuil><tage>D</tage>"
                   "<tipoTarjeta>T</tipoTarjeta></tokenZel>");

TEST_F(SignVerify, SignatureVerifiesUnderTheMatchingKeyOnly)
{
    const TestKeys &keys = TestKeys::get();
    struct Case
    {
        const char *what;
        QString privateKey;
        QString publicKey;
    };
    const Case kinds[] = {{"RSA", keys.rsaPrivate, keys.rsaPublic},
                          {"EC", keys.ecPrivate, keys.ecPublic}};
    const QString texts[] = {QString(), Token, QStringLiteral("A\u00F1o \u20AC \u00E1\u00E9")};
    for (const Case &kind : kinds) {
        for (const QString &text : texts) {
            SCOPED_TRACE(std::string(kind.what) + " " + text.toStdString());
            const QString signature = signText(text, kind.privateKey);
            ASSERT_FALSE(signature.isEmpty());
            EXPECT_EQ(verify(text, signature, kind.publicKey), 1);
            EXPECT_EQ(verify(text, signature, keys.otherPublic), 0);
        }
    }
    EXPECT_EQ(logLines(), QStringList());
}

// Signatures go both ways between lacrum and the openssl tool, over the code-page bytes.
TEST_F(SignVerify, InteroperatesWithTheOpensslTool)
{
    const TestKeys &keys = TestKeys::get();
    const QString text = QStringLiteral("A\u00F1o \u20AC ") + Token;
    const QString textFile = bytesFile(QStringLiteral("text.bin"), text);
    writeFile(QStringLiteral("text.utf8"), text.toUtf8());

    for (const auto &[privateKey, publicKey] :
         {std::pair{keys.rsaPrivate, keys.rsaPublic}, std::pair{keys.ecPrivate, keys.ecPublic}}) {
        SCOPED_TRACE(privateKey.toStdString());
        const QString ours = signText(text, privateKey);
        writeFile(QStringLiteral("ours.sig"), QByteArray::fromBase64(ours.toLatin1()));
        QByteArray answer;
        EXPECT_EQ(runOpenssl({QStringLiteral("dgst"), QStringLiteral("-sha256"),
                              QStringLiteral("-verify"), publicKey, QStringLiteral("-signature"),
                              tempPath(QStringLiteral("ours.sig")), textFile},
                             &answer),
                  0);
        EXPECT_EQ(answer.trimmed(), "Verified OK");
        // Not the UTF-8 form of the text.
        EXPECT_NE(runOpenssl({QStringLiteral("dgst"), QStringLiteral("-sha256"),
                              QStringLiteral("-verify"), publicKey, QStringLiteral("-signature"),
                              tempPath(QStringLiteral("ours.sig")),
                              tempPath(QStringLiteral("text.utf8"))}),
                  0);

        ASSERT_EQ(runOpenssl({QStringLiteral("dgst"), QStringLiteral("-sha256"),
                              QStringLiteral("-sign"), privateKey, QStringLiteral("-out"),
                              tempPath(QStringLiteral("theirs.sig")), textFile}),
                  0);
        QFile theirs(tempPath(QStringLiteral("theirs.sig")));
        ASSERT_TRUE(theirs.open(QIODevice::ReadOnly));
        const QString signature = QString::fromLatin1(theirs.readAll().toBase64());
        EXPECT_EQ(verify(text, signature, publicKey), 1);
        EXPECT_EQ(verify(text + u'.', signature, publicKey), 0);
    }
}

TEST_F(SignVerify, SignsTheCodePageFormOfTheTextUpToItsFirstNul)
{
    const TestKeys &keys = TestKeys::get();
    struct Case
    {
        const char *what;
        QString signedText;
        QString sameBytes;
    };
    const Case cases[] = {
        {"unrepresentable character becomes ?", QStringLiteral("a\u4E2Db"), QStringLiteral("a?b")},
        {"surrogate pair becomes one ?", QStringLiteral("a\U0001F600b"), QStringLiteral("a?b")},
        {"text ends at its first NUL", QString::fromUtf16(u"ab\0cd", 5), QStringLiteral("ab")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString signature = signText(c.signedText, keys.rsaPrivate);
        EXPECT_EQ(verify(c.sameBytes, signature, keys.rsaPublic), 1);
        EXPECT_EQ(verify(c.signedText, signature, keys.rsaPublic), 1);
    }
    // And the openssl tool agrees on the bytes.
    const QString signature = signText(QStringLiteral("a\u4E2Db"), keys.rsaPrivate);
    writeFile(QStringLiteral("sig"), QByteArray::fromBase64(signature.toLatin1()));
    writeFile(QStringLiteral("text"), "a?b");
    EXPECT_EQ(runOpenssl({QStringLiteral("dgst"), QStringLiteral("-sha256"),
                          QStringLiteral("-verify"), keys.rsaPublic, QStringLiteral("-signature"),
                          tempPath(QStringLiteral("sig")), tempPath(QStringLiteral("text"))}),
              0);
}

TEST_F(SignVerify, NullStringsAreEmptyTexts)
{
    const TestKeys &keys = TestKeys::get();
    const QString signature = signText(QString(), keys.rsaPrivate);
    com::Bstr sig(std::u16string_view(reinterpret_cast<const char16_t *>(signature.utf16()),
                                      std::size_t(signature.size())));
    const std::u16string keyText(reinterpret_cast<const char16_t *>(keys.rsaPublic.utf16()),
                                 std::size_t(keys.rsaPublic.size()));
    com::Bstr key(keyText);
    com::BSTR nullText = nullptr;
    std::int32_t salida = -1;
    EXPECT_EQ(m_versign->VerifySign(&nullText, sig.address(), key.address(), &salida), com::S_OK);
    EXPECT_EQ(salida, 1);
    salida = -1;
    EXPECT_EQ(m_versign->VerifySign(nullptr, sig.address(), key.address(), &salida), com::S_OK);
    EXPECT_EQ(salida, 1);
    EXPECT_EQ(m_versign->VerifySign(nullptr, sig.address(), key.address(), nullptr),
              com::E_POINTER);
    EXPECT_EQ(m_versign->Sign(nullptr, key.address(), nullptr), com::E_POINTER);
}

TEST_F(SignVerify, ChangingOneCharacterOfTextOrSignatureFails)
{
    const TestKeys &keys = TestKeys::get();
    const QString signature = signText(Token, keys.rsaPrivate);
    ASSERT_EQ(verify(Token, signature, keys.rsaPublic), 1);
    for (qsizetype i = 0; i < Token.size(); ++i) {
        QString text = Token;
        text[i] = QChar(text[i].unicode() ^ 1);
        EXPECT_EQ(verify(text, signature, keys.rsaPublic), 0) << "text position " << i;
    }
    // Every position, the padding bits of the last character included: the decoding is
    // strict, so no other text stands for the same signature.
    for (qsizetype i = 0; i < signature.size(); ++i) {
        if (signature[i] == u'=')
            continue;
        QString changed = signature;
        changed[i] = signature[i] == u'A' ? u'B' : u'A';
        EXPECT_EQ(verify(Token, changed, keys.rsaPublic), 0) << "signature position " << i;
    }
    EXPECT_EQ(logLines(), QStringList());
}

// Two fixed keys whose signatures end in padding: 1024 bits sign 128 bytes, which end in "=",
// and 1040 bits sign 130 bytes, which end in "==". The character before the padding carries
// unused low bits; the next letter differs from it there alone.
const char *const Clave1024 = R"(-----BEGIN PRIVATE KEY-----
MIICeAIBADANBgkqhkiG9w0BAQEFAASCAmIwggJeAgEAAoGBALX+H8ZIVmPpnfVI
5f2uuW6nB1+KaZodUE0rN6knfPXBwafkF/J+mncK9/dq4vHq8VLdj4kjQRfminsZ
vRMQAxYVL6QdChwhTcWs5kxVRkGKN/z0DgLDS6xUS4PbIVPQNOB6xqDCRi5ik5mN
rtKcIGNeHXNN6FTtB0PnuwkpRf/fAgMBAAECgYEAgp3MuEaamkLFN5IGXzfTpnMC
e7Ofbxiy1W+7FxBcQxW4o4K1HTl4KxAYP97a2r3ATbTum4JN6ZVwtkEWzmOjkjH1
q/qEheP+WkdMimZpOBts+yDm+Mi0/cXjxXPFEv7UMFzzdjUp2HJKWQpolXkIAk96
PzQoRoCwX4QGl4XtMUECQQDxyyeteXcHwmGNWsfjUzcUzUwd6yYHpBZB5J+4fJt1
5zP36EdSvwQm1lIKA/vCHleOtjDtvL/q1A6qF8qSJzRJAkEAwK9/Mxr+nhUT2J94
wpFdSsi5xh+WZOOo0opb5c2Ay3ihr15X0jxD9yWbhdXm7mYhBHoZFenoV06o1xvP
8xNC5wJBALnxcGbwtP/rlReei3+fPAmsQ2/yqQFRR6iOx+GZOfh2v7lTEJ5qtSek
w9xd6dsDeHQQWhpJgBF32Hsn5ql0qrkCQChb2fm7Wr+DzK9f36xpRDAo0PiVnyus
n6zRvCPrImH792nDCgQICXhX0TZ8Mi2XCK1mYaC8aKT43daIhcr1KtsCQQDlE4a8
yxLMySsnid25J1nQuFkmZX8QVf757DjH7kaAIdrJRHZm+a17f/TzVRif5OpqB3dB
EPl49CDnA+d3bvSf
-----END PRIVATE KEY-----
)";
const char *const Clave1040 = R"(-----BEGIN PRIVATE KEY-----
MIICfgIBADANBgkqhkiG9w0BAQEFAASCAmgwggJkAgEAAoGDALHKpbb/JY0SGBQf
U+lKOzCbCRZYY3WTLTLXbzdiev40Wxqh0lyDUzX9ekp5dfutYoyJ9VjD/E/FA2mz
coSuvN0iNM3amVLQmubkvzC/P4fLyhdP+oESqkFcVmbpP2WoOUYM2y1an+17cHOF
BPIpMEtJVdMVo73fFt7peDjvmVZyTSsCAwEAAQKBgilpWzoJqhR2z3b4aRIgwTKs
GezDf78mHdQGzBfpb16AkWvdn2L/D8W2meJ48htCIn87rxMS61UlPYtESftPvBwB
dTwGBxGhKNxdRJh2pyYe+v9FGwwOGw3/YsPn3Q1pJoK6OAwqG76K62Q/MFgO0FVm
MWdSSvMa5qyqP2Wt5nPVOdECQgDcq7l65v5kyjrluI1xbOpCM+mthZQfyccEtp68
iH8gYN6gzD4yCqpQOdVJpET/CeeZghQGjUsUs5lx+dKr+sTcKQJCAM5BgJueLcT8
pYpIw4NDNitC3yjbNW/ZzND4k+HhXdMdnhLUDX0EzKHsu/KGZ6pq+vQE37Misd0L
/J/MJaD5NQkzAkFoJ7GrPd4zCnTUOtCgCc1kJAaWvWbVvjJumhfAWxjN2osaEG0G
x5vts+5lDOD4E9+5x/jVwtj+U2sIrebu/7TtSQJBDqJjJ6d/g9yROlCTXrrkGwmx
n8p97iO7/o/EnmBJMfOGBbv6AQbYJh0P8NNMg7D3gVzfKmypxg9Vq1jmypckBjUC
QUGtKlHLXPZ3PmkbFjFK6DKfFaqR3P0G/lOUT7wZH9HF2szCTvWIbboZCKIETv2P
pFpRZYPPnR78ExIUl5Vytame
-----END PRIVATE KEY-----
)";

TEST_F(SignVerify, TheCharacterBeforeThePaddingCountsWhole)
{
    const QString alfabeto =
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/");
    const struct
    {
        const char *clave;
        const char *privada;
        QString relleno;
    } casos[] = {{"1024", Clave1024, QStringLiteral("=")},
                 {"1040", Clave1040, QStringLiteral("==")}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.clave);
        const QString privada = QStringLiteral("rsa%1.pem").arg(QLatin1String(c.clave));
        const QString publica = QStringLiteral("rsa%1.pub").arg(QLatin1String(c.clave));
        writeFile(privada, c.privada);
        ASSERT_EQ(
            runOpenssl({QStringLiteral("pkey"), QStringLiteral("-in"), tempPath(privada),
                        QStringLiteral("-pubout"), QStringLiteral("-out"), tempPath(publica)}),
            0);
        const QString firma = signText(Token, tempPath(privada));
        ASSERT_EQ(firma.size() - firma.indexOf(u'='), c.relleno.size()) << firma.toStdString();
        EXPECT_EQ(verify(Token, firma, tempPath(publica)), 1);

        const qsizetype ultima = firma.size() - c.relleno.size() - 1;
        QString cambiada = firma;
        cambiada[ultima] = alfabeto.at(alfabeto.indexOf(firma[ultima]) + 1);
        EXPECT_EQ(verify(Token, cambiada, tempPath(publica)), 0)
            << firma.mid(ultima).toStdString() << " became " << cambiada.mid(ultima).toStdString();
    }
    EXPECT_EQ(logLines(), QStringList());
}

// The decoder takes the one canonical text of some bytes: unused bits before the padding set
// are no text of any bytes.
TEST(Base64Decoder, TakesOnlyTheCanonicalText)
{
    const struct
    {
        const char *texto;
        std::optional<std::string> bytes;
    } casos[] = {
        {"QQ==", "A"},          {"QUI=", "AB"},         {"QUJD", "ABC"},
        {"QR==", std::nullopt}, {"QUJ=", std::nullopt}, {"Qg==", "B"},
    };
    for (const auto &c : casos) {
        const std::optional<lacrum::Bytes> leido = lacrum::DecodeBase64(c.texto);
        EXPECT_EQ(leido.has_value(), c.bytes.has_value()) << c.texto;
        if (leido && c.bytes) {
            EXPECT_EQ(std::string(leido->begin(), leido->end()), *c.bytes) << c.texto;
        }
    }
}

TEST_F(SignVerify, VerifyRefusesBadInputsWithTheirLogLines)
{
    const TestKeys &keys = TestKeys::get();
    const QString good = signText(Token, keys.rsaPrivate);
    QDir().mkpath(tempPath(QStringLiteral("folder.pem")));
    writeFile(QStringLiteral("notpem.pem"), "just some text\n");
    const QString noPublicKey = QStringLiteral(">> Error 2 - inicializando public_key evp");
    const QString noFile = QStringLiteral(">> Error 1 - inicializando public_key bio");
    // The largest signature that fits, and one byte more; both are refused, the first
    // only because no key signs that long.
    const QString largest = QString::fromLatin1(QByteArray(3072, 'x').toBase64());
    const QString oversize = QString::fromLatin1(QByteArray(3073, 'x').toBase64());

    struct Case
    {
        const char *what;
        QString signature;
        QString keyFile;
        QStringList log;
    };
    const Case cases[] = {
        {"missing key file", good, tempPath(QStringLiteral("missing.pem")), {noFile}},
        {"folder in place of the key file", good, tempPath(QStringLiteral("folder.pem")), {noFile}},
        {"empty key file name", good, QString(), {noFile}},
        {"private key where the public one belongs", good, keys.rsaPrivate, {noPublicKey}},
        {"file without a key", good, tempPath(QStringLiteral("notpem.pem")), {noPublicKey}},
        {"key read even when the signature is refused",
         QStringLiteral("@@@@"),
         tempPath(QStringLiteral("missing.pem")),
         {noFile}},
        {"empty signature", QString(), keys.rsaPublic, {}},
        {"not Base64", QStringLiteral("****"), keys.rsaPublic, {}},
        {"Base64 with a line break", good.left(64) + u'\n' + good.mid(64), keys.rsaPublic, {}},
        {"Base64 without its padding", good.left(good.indexOf(u'=')), keys.rsaPublic, {}},
        {"Base64 of some other bytes", QStringLiteral("AAAA"), keys.rsaPublic, {}},
        {"largest signature that fits", largest, keys.rsaPublic, {}},
        {"oversize signature", oversize, keys.rsaPublic, {}},
        {"oversize text of Base64", good + QString(5000, u'A'), keys.rsaPublic, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(logPath());
        EXPECT_EQ(verify(Token, c.signature, c.keyFile), 0);
        EXPECT_EQ(logLines(), c.log);
    }
}

// A key file is read no further than it measured when opened: one that gives more than it
// measured (here a file that measures nothing and gives a whole key) is read as what it
// measured, and neither verifies nor signs.
TEST_F(SignVerify, AKeyFileIsReadNoFurtherThanItMeasured)
{
    const TestKeys &keys = TestKeys::get();
    const auto lee = [](const QString &ruta) {
        QFile f(ruta);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const QString good = signText(Token, keys.rsaPrivate);
    const ArchivoSinMedida publica(lee(keys.rsaPublic));
    const ArchivoSinMedida privada(lee(keys.rsaPrivate));
    ASSERT_TRUE(lee(publica.ruta()).contains("-----BEGIN PUBLIC KEY-----"));
    QFile::remove(logPath());
    EXPECT_EQ(verify(Token, good, publica.ruta()), 0);
    EXPECT_EQ(logLines(), QStringList{QStringLiteral(">> Error 2 - inicializando public_key evp")});
    QFile::remove(logPath());
    EXPECT_EQ(signText(Token, privada.ruta()), QString());
    EXPECT_EQ(logLines(), QStringList{QStringLiteral(
                              ">> ERROR 3.- No puedo obtener la clave privada del archivo (aunque "
                              "lo puede abrir)")});
}

TEST_F(SignVerify, SignRefusesBadKeysWithTheirLogLines)
{
    const TestKeys &keys = TestKeys::get();
    QDir().mkpath(tempPath(QStringLiteral("folder.pem")));
    writeFile(QStringLiteral("notpem.pem"), "just some text\n");
    const QString unreadable =
        QStringLiteral(">> ERROR 2.- No puedo leer el archivo de la clave privada");
    const QString noPrivateKey = QStringLiteral(
        ">> ERROR 3.- No puedo obtener la clave privada del archivo (aunque lo puede abrir)");
    struct Case
    {
        const char *what;
        QString keyFile;
        QString log;
    };
    const Case cases[] = {
        {"missing key file", tempPath(QStringLiteral("missing.pem")), unreadable},
        {"folder in place of the key file", tempPath(QStringLiteral("folder.pem")), unreadable},
        {"public key where the private one belongs", keys.rsaPublic, noPrivateKey},
        {"key protected by a pass phrase", keys.protectedPrivate, noPrivateKey},
        {"file without a key", tempPath(QStringLiteral("notpem.pem")), noPrivateKey},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(logPath());
        EXPECT_EQ(signText(Token, c.keyFile), QString());
        EXPECT_EQ(logLines(), QStringList{c.log});
    }
}

TEST_F(SignVerify, SignReplacesTheCallersString)
{
    const TestKeys &keys = TestKeys::get();
    const std::u16string keyText(reinterpret_cast<const char16_t *>(keys.rsaPrivate.utf16()),
                                 std::size_t(keys.rsaPrivate.size()));
    com::Bstr text(u"abc"), key(keyText), missing(u"/nonexistent/key.pem");
    com::Bstr salida(u"whatever the variable held");
    ASSERT_EQ(m_versign->Sign(text.address(), key.address(), salida.address()), com::S_OK);
    const QString signature =
        QString::fromUtf16(salida.view().data(), qsizetype(salida.view().size()));
    EXPECT_EQ(verify(QStringLiteral("abc"), signature, keys.rsaPublic), 1);
    // A failure gives the empty text, not what the variable held.
    ASSERT_EQ(m_versign->Sign(text.address(), missing.address(), salida.address()), com::S_OK);
    ASSERT_NE(salida.get(), nullptr);
    EXPECT_TRUE(salida.view().empty());
}

TEST_F(SignVerify, LogGoesToTheStateFolderUnlessNamed)
{
    m_log.unset();
    {
        const ScopedEnv state("XDG_STATE_HOME", QFile::encodeName(tempPath(QStringLiteral("state"))));
        EXPECT_EQ(verify(Token, QString(), tempPath(QStringLiteral("missing.pem"))), 0);
    }
    QFile log(tempPath(QStringLiteral("state/ZelVelna/signlog.txt")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_EQ(log.readAll(), ">> Error 1 - inicializando public_key bio\n");

    // A log that cannot be written loses its line, never the answer.
    m_log.set(QFile::encodeName(tempPath(QStringLiteral("state"))));
    const TestKeys &keys = TestKeys::get();
    EXPECT_EQ(verify(Token, signText(Token, keys.rsaPrivate), keys.rsaPublic), 1);
    EXPECT_EQ(verify(Token, QString(), tempPath(QStringLiteral("missing.pem"))), 0);
}

} // namespace
