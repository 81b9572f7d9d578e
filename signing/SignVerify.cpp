#include "SignVerify.h"

#include "UserFolders.h"

#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace lacrum {
namespace {

struct BioFree
{
    void operator()(BIO *bio) const { BIO_free_all(bio); }
};
struct PkeyFree
{
    void operator()(EVP_PKEY *key) const { EVP_PKEY_free(key); }
};
struct MdCtxFree
{
    void operator()(EVP_MD_CTX *ctx) const { EVP_MD_CTX_free(ctx); }
};
using BioPtr = std::unique_ptr<BIO, BioFree>;
using PkeyPtr = std::unique_ptr<EVP_PKEY, PkeyFree>;
using MdCtxPtr = std::unique_ptr<EVP_MD_CTX, MdCtxFree>;

// The one digest of both operations; the issuer of the login tokens signs with it too.
const EVP_MD *SignatureDigest()
{
    return EVP_sha256();
}

// No pass phrase is ever supplied: a protected key is refused instead of prompting on the
// terminal, which OpenSSL's default callback would do.
int NoPassphrase(char *, int, int, void *)
{
    return -1;
}

// A directory or a device would open on Linux and then fail or block when read.
bool IsRegularFile(const std::string &path)
{
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

// A PEM key file: a 16384-bit key with its certificate chain fits in a fraction of it. A
// larger file is no key file and is not read (OpenSSL would scan all of it).
constexpr std::uintmax_t MaxKeyFileBytes = 256 * 1024;

// The key file's bytes: a regular file within the bound, read no further than it measured when
// opened. A larger one is logged with its size and the bound; one that another program cuts
// short, grows or rewrites while it is read is logged and not used.
std::optional<std::string> ReadKeyFile(const std::string &path)
{
    if (!IsRegularFile(path))
        return std::nullopt;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return std::nullopt;
    struct Closer
    {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat before;
    if (::fstat(fd, &before) != 0 || !S_ISREG(before.st_mode))
        return std::nullopt;
    const std::uintmax_t size = std::uintmax_t(before.st_size);
    if (size > MaxKeyFileBytes) {
        LogError("ERROR - El archivo de la clave " + path + " mide " + std::to_string(size) +
                 " bytes, mas de los " + std::to_string(MaxKeyFileBytes) +
                 " que puede tener; no se leyo");
        return std::nullopt;
    }
    std::string bytes(size, '\0');
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::read(fd, bytes.data() + done, size - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += std::size_t(n);
    }
    struct stat after;
    if (done != size || ::fstat(fd, &after) != 0 || after.st_size != before.st_size ||
        after.st_mtim.tv_sec != before.st_mtim.tv_sec ||
        after.st_mtim.tv_nsec != before.st_mtim.tv_nsec) {
        LogError("ERROR - El archivo de la clave " + path +
                 " cambio mientras se leia; no se uso");
        return std::nullopt;
    }
    return bytes;
}

// Leaves the calling thread's OpenSSL error queue as it was found empty, so that the caller's
// own OpenSSL users do not read our failures as theirs.
struct ClearErrorsOnExit
{
    ~ClearErrorsOnExit() { ERR_clear_error(); }
};

int Sextet(char c)
{
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    return -1;
}

} // namespace

std::string logFilePath()
{
    if (const char *path = std::getenv("LACRUM_LOG"); path && *path)
        return path;
    const std::string folder = UserFolders::stateHome() + "/ZelVelna";
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    return folder + "/signlog.txt";
}

void LogError(std::string_view message)
{
    const std::string line = ">> " + std::string(message) + "\n";
    const int fd = ::open(logFilePath().c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
        return;
    // One write per line: lines of calls on other threads do not mix into it.
    [[maybe_unused]] const ssize_t written = ::write(fd, line.data(), line.size());
    ::close(fd);
}

std::string EncodeBase64(std::span<const unsigned char> bytes)
{
    if (bytes.empty())
        return {};
    std::string text((bytes.size() + 2) / 3 * 4 + 1, '\0');
    const int length = EVP_EncodeBlock(reinterpret_cast<unsigned char *>(text.data()), bytes.data(),
                                       int(bytes.size()));
    text.resize(length > 0 ? std::size_t(length) : 0);
    return text;
}

// Strict on purpose: any text but the one canonical encoding is refused, so that a changed
// character can never decode to the same signature.
std::optional<Bytes> DecodeBase64(std::string_view text)
{
    if (text.size() > MaxSignatureText || text.size() % 4 != 0)
        return std::nullopt;
    Bytes bytes;
    bytes.reserve(text.size() / 4 * 3);
    for (std::size_t group = 0; group < text.size(); group += 4) {
        const bool last = group + 4 == text.size();
        std::uint32_t bits = 0;
        int padding = 0;
        for (std::size_t i = 0; i < 4; ++i) {
            const char c = text[group + i];
            bits <<= 6;
            if (c == '=') {
                if (!last || i < 2)
                    return std::nullopt;
                ++padding;
                continue;
            }
            const int sextet = Sextet(c);
            if (sextet < 0 || padding > 0)
                return std::nullopt;
            bits |= std::uint32_t(sextet);
        }
        if ((padding == 1 && (bits & 0xFF) != 0) || (padding == 2 && (bits & 0xFFFF) != 0))
            return std::nullopt;
        bytes.push_back(static_cast<unsigned char>(bits >> 16));
        if (padding < 2)
            bytes.push_back(static_cast<unsigned char>(bits >> 8));
        if (padding < 1)
            bytes.push_back(static_cast<unsigned char>(bits));
    }
    if (bytes.size() > MaxSignatureBytes)
        return std::nullopt;
    return bytes;
}

std::optional<Bytes> SignBuffer(std::string_view text, const std::string &keyFile)
{
    const ClearErrorsOnExit clearErrors;
    const MdCtxPtr ctx(EVP_MD_CTX_new());
    if (!ctx || EVP_DigestInit_ex(ctx.get(), SignatureDigest(), nullptr) != 1) {
        LogError("Error 0.- No puedo inicializar el metodo de HASHing");
        return std::nullopt;
    }
    const std::optional<std::string> pem = ReadKeyFile(keyFile);
    if (!pem) {
        LogError("ERROR 2.- No puedo leer el archivo de la clave privada");
        return std::nullopt;
    }
    BioPtr file(BIO_new_mem_buf(pem->data(), int(pem->size())));
    if (!file) {
        LogError("ERROR 1.- No puedo crear el BIO de la clave");
        return std::nullopt;
    }
    const PkeyPtr key(PEM_read_bio_PrivateKey(file.get(), nullptr, NoPassphrase, nullptr));
    file.reset();
    if (!key) {
        LogError("ERROR 3.- No puedo obtener la clave privada del archivo (aunque lo puede abrir)");
        return std::nullopt;
    }
    const int size = EVP_PKEY_get_size(key.get());
    if (size <= 0) {
        LogError("ERROR - No puedo obtener el tamanio de la llave");
        return std::nullopt;
    }
    Bytes signature(std::size_t(size), 0);
    unsigned int length = 0;
    if (EVP_DigestUpdate(ctx.get(), text.data(), text.size()) != 1 ||
        EVP_SignFinal(ctx.get(), signature.data(), &length, key.get()) != 1) {
        LogError("ERROR 5.- No puedo hacer la firma");
        return std::nullopt;
    }
    signature.resize(length);
    return signature;
}

int VerifyBuffer(std::string_view text, std::span<const unsigned char> signature,
                 const std::string &keyFile)
{
    const ClearErrorsOnExit clearErrors;
    const std::optional<std::string> pem = ReadKeyFile(keyFile);
    BioPtr file(pem ? BIO_new_mem_buf(pem->data(), int(pem->size())) : nullptr);
    if (!file) {
        LogError("Error 1 - inicializando public_key bio");
        return -1;
    }
    const PkeyPtr key(PEM_read_bio_PUBKEY(file.get(), nullptr, NoPassphrase, nullptr));
    file.reset();
    if (!key) {
        LogError("Error 2 - inicializando public_key evp");
        return -1;
    }
    const MdCtxPtr ctx(EVP_MD_CTX_new());
    if (!ctx || EVP_DigestInit_ex(ctx.get(), SignatureDigest(), nullptr) != 1 ||
        EVP_DigestUpdate(ctx.get(), text.data(), text.size()) != 1)
        return -1;
    static const unsigned char none = 0;
    const int answer = EVP_VerifyFinal(ctx.get(), signature.empty() ? &none : signature.data(),
                                       static_cast<unsigned int>(signature.size()), key.get());
    return answer > 0 ? 1 : (answer == 0 ? 0 : -1);
}

} // namespace lacrum
