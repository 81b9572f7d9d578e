// The signature check of the signing library: a Base64 signature text and a signed text (odd
// first byte), or a public-key file (even first byte), from outside. It answers valid,
// invalid or error; what it signs itself checks as valid and a changed text does not.
#include "SignVerify.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <unistd.h>

namespace {

struct Keys
{
    std::string privateFile;
    std::string publicFile;
    std::string scratchFile;
};

const Keys &keys()
{
    static const Keys made = [] {
        const std::filesystem::path dir =
            std::filesystem::temp_directory_path() / ("zel-fuzz-sign-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        Keys k{(dir / "key.pem").string(), (dir / "pub.pem").string(), (dir / "any.pem").string()};
        EVP_PKEY *key = EVP_RSA_gen(1024);
        FILE *priv = std::fopen(k.privateFile.c_str(), "w");
        FILE *pub = std::fopen(k.publicFile.c_str(), "w");
        if (!key || !priv || !pub || !PEM_write_PrivateKey(priv, key, nullptr, nullptr, 0, nullptr, nullptr) ||
            !PEM_write_PUBKEY(pub, key))
            std::abort();
        std::fclose(priv);
        std::fclose(pub);
        EVP_PKEY_free(key);
        ::setenv("LACRUM_LOG", (dir / "signlog.txt").c_str(), 1);
        return k;
    }();
    return made;
}

void require(bool holds, const char *what)
{
    if (!holds) {
        std::fprintf(stderr, "fuzz property broken: %s\n", what);
        std::abort();
    }
}

} // namespace

// Set up before the first input, so that no input's time limit pays for the set-up.
extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    keys();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const Keys &k = keys();
    if (size == 0)
        return 0;
    const std::string_view input(reinterpret_cast<const char *>(data) + 1, size - 1);
    if (data[0] % 2 == 0) {
        // A key file from outside checks a signature of ours: never valid unless it is our key.
        std::ofstream(k.scratchFile, std::ios::binary | std::ios::trunc) << input;
        const auto signature = lacrum::SignBuffer("texto", k.privateFile);
        require(signature.has_value(), "our own key signs");
        const int answer = lacrum::VerifyBuffer("texto", *signature, k.scratchFile);
        require(answer >= -1 && answer <= 1, "an answer of the three");
        return 0;
    }
    const size_t newline = input.find('\n');
    const std::string_view text64 = input.substr(0, newline);
    const std::string_view text =
        newline == std::string_view::npos ? std::string_view() : input.substr(newline + 1);
    if (const auto signature = lacrum::DecodeBase64(text64)) {
        require(signature->size() <= lacrum::MaxSignatureBytes, "the signature within its limit");
        require(lacrum::EncodeBase64(*signature) == text64, "only the canonical form decodes");
        const int answer = lacrum::VerifyBuffer(text, *signature, k.publicFile);
        require(answer >= -1 && answer <= 1, "an answer of the three");
    }
    const auto own = lacrum::SignBuffer(text, k.privateFile);
    require(own && lacrum::VerifyBuffer(text, *own, k.publicFile) == 1, "our signature checks");
    const std::string changed = std::string(text) + "x";
    require(lacrum::VerifyBuffer(changed, *own, k.publicFile) == 0, "a changed text does not");
    return 0;
}
