/*
 * Compares three ways of checking one RSA signature over a login token: through the lacrum
 * component, with OpenSSL reading the key file on each call, and with OpenSSL holding a parsed
 * key. A shared Setup makes the key, the signature and the component once, and the benchmarks only
 * read from it. Each way runs with one thread and with four.
 */
#include <lacrum/Component.h>

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>

#include <dlfcn.h>

#include <cstdlib>
#include <memory>
#include <string>

// What a login-token check costs through lacrum (its frame, the code-page conversion, the
// key file read on every call) beside the bare OpenSSL calls, with the same RSA key.
namespace {

const std::string Token = "<tokenZel><cuit>20123456786</cuit><cuil>20123456786</cuil><tage>D</tage>"
                          "<tipoTarjeta>T</tipoTarjeta></tokenZel>";

// Fixture built on the first call of get and kept until the program ends. Initialisation of a
// local static is thread-safe, so when four threads arrive together one builds it and the others
// wait. A failure to write the key file or create the component aborts the program.
struct Setup
{
    QTemporaryDir dir;
    std::string publicKeyFile;
    std::string publicKeyPem;
    std::string signatureBase64;
    com::ComPtr<lacrum::Iversign> versign;

    static Setup &get()
    {
        static Setup setup;
        return setup;
    }

private:
    Setup()
    {
        EVP_PKEY *key = EVP_RSA_gen(2048);
        BIO *pem = BIO_new(BIO_s_mem());
        PEM_write_bio_PUBKEY(pem, key);
        char *data = nullptr;
        // The pointer leads into the BIO's own buffer, so the text is copied before BIO_free
        // releases it.
        const long length = BIO_get_mem_data(pem, &data);
        publicKeyPem.assign(data, std::size_t(length));
        BIO_free(pem);
        publicKeyFile = dir.filePath(QStringLiteral("pubkey.pem")).toStdString();
        QFile file(QString::fromStdString(publicKeyFile));
        if (!file.open(QIODevice::WriteOnly))
            std::abort();
        file.write(publicKeyPem.data(), qint64(publicKeyPem.size()));
        // Closing flushes the key to disk, where the benchmarks open it by name.
        file.close();

        EVP_MD_CTX *ctx = EVP_MD_CTX_new();
        // EVP_PKEY_get_size gives the largest signature the key can make, 256 bytes for 2048 bits;
        // the string is then cut to the length really written.
        std::string signature(std::size_t(EVP_PKEY_get_size(key)), '\0');
        size_t signatureLength = signature.size();
        EVP_DigestSignInit(ctx, nullptr, EVP_sha256(), nullptr, key);
        EVP_DigestSign(ctx, reinterpret_cast<unsigned char *>(signature.data()), &signatureLength,
                       reinterpret_cast<const unsigned char *>(Token.data()), Token.size());
        signature.resize(signatureLength);
        EVP_MD_CTX_free(ctx);
        EVP_PKEY_free(key);
        signatureBase64 = QByteArray::fromStdString(signature).toBase64().toStdString();

        // The handle is not closed, because versign runs code from this library until the program
        // ends.
        void *library = dlopen(LACRUM_PATH, RTLD_NOW | RTLD_LOCAL);
        if (!library)
            std::abort();
        const auto getClassObject =
            reinterpret_cast<com::DllGetClassObjectFn>(dlsym(library, "DllGetClassObject"));
        com::ComPtr<com::IClassFactory> factory;
        if (!getClassObject ||
            getClassObject(lacrum::CLSID_versign, com::IClassFactory::Iid, factory.put()) !=
                com::S_OK ||
            factory->CreateInstance(nullptr, lacrum::Iversign::Iid, versign.put()) != com::S_OK)
            std::abort();
    }
};

// Turns each byte into one UTF-16 unit without decoding, which is right for ASCII text such as the
// token and the Base64 signature; a key file path must be ASCII too.
std::u16string widen(const std::string &text)
{
    return std::u16string(text.begin(), text.end());
}

bool bareVerify(EVP_PKEY *key, const std::string &signatureBase64)
{
    unsigned char signature[3072];
    // EVP_DecodeBlock counts the padding as decoded bytes. A 256-byte signature is 344 characters
    // ending in two equals signs and decodes to 258, so two are taken off below. A negative result
    // fails the first test, before the length is used.
    const int decoded =
        EVP_DecodeBlock(signature, reinterpret_cast<const unsigned char *>(signatureBase64.data()),
                        int(signatureBase64.size()));
    const int padding = int(signatureBase64.size() - signatureBase64.find_last_not_of('=') - 1);
    EVP_MD_CTX *ctx = EVP_MD_CTX_new();
    const bool valid =
        decoded > 0 && EVP_DigestVerifyInit(ctx, nullptr, EVP_sha256(), nullptr, key) == 1 &&
        EVP_DigestVerify(ctx, signature, std::size_t(decoded - padding),
                         reinterpret_cast<const unsigned char *>(Token.data()), Token.size()) == 1;
    EVP_MD_CTX_free(ctx);
    return valid;
}

void LacrumVerifySign(benchmark::State &state)
{
    Setup &setup = Setup::get();
    com::Bstr text(widen(Token)), signature(widen(setup.signatureBase64)),
        keyFile(widen(setup.publicKeyFile));
    for (auto _ : state) {
        // Reset on each pass, so that a 1 from an earlier call cannot pass for success.
        std::int32_t salida = 0;
        setup.versign->VerifySign(text.address(), signature.address(), keyFile.address(), &salida);
        if (salida != 1) {
            state.SkipWithError("lacrum did not verify the signature");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(LacrumVerifySign)->Threads(1)->Threads(4);

// The same work without the frame: key file read and parsed on every call.
void BareEvpVerifyReadingTheKeyFile(benchmark::State &state)
{
    Setup &setup = Setup::get();
    for (auto _ : state) {
        BIO *file = BIO_new_file(setup.publicKeyFile.c_str(), "r");
        EVP_PKEY *key = file ? PEM_read_bio_PUBKEY(file, nullptr, nullptr, nullptr) : nullptr;
        // BIO_free and EVP_PKEY_free accept null, so a missing file or an unreadable key needs no
        // branch of its own and ends in the error below.
        BIO_free(file);
        const bool valid = key && bareVerify(key, setup.signatureBase64);
        EVP_PKEY_free(key);
        if (!valid) {
            state.SkipWithError("EVP did not verify the signature");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BareEvpVerifyReadingTheKeyFile)->Threads(1)->Threads(4);

// The floor: the key parsed once, only digest and verification per call.
void BareEvpVerifyKeyInMemory(benchmark::State &state)
{
    Setup &setup = Setup::get();
    // Each thread parses its own key, outside the timed loop.
    BIO *pem = BIO_new_mem_buf(setup.publicKeyPem.data(), int(setup.publicKeyPem.size()));
    EVP_PKEY *key = PEM_read_bio_PUBKEY(pem, nullptr, nullptr, nullptr);
    BIO_free(pem);
    for (auto _ : state) {
        if (!bareVerify(key, setup.signatureBase64)) {
            state.SkipWithError("EVP did not verify the signature");
            break;
        }
    }
    EVP_PKEY_free(key);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BareEvpVerifyKeyInMemory)->Threads(1)->Threads(4);

} // namespace
