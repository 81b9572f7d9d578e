#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The routines behind Sign and VerifySign. Texts are the bytes that are signed; key files
// are paths as the file system takes them. Nothing here outlives a call.
namespace lacrum {

using Bytes = std::vector<unsigned char>;

// The largest signature accepted, and the longest Base64 text that can hold it.
inline constexpr std::size_t MaxSignatureBytes = 3072;
inline constexpr std::size_t MaxSignatureText = (MaxSignatureBytes + 2) / 3 * 4;

// Appends ">> message" as one line to the log file ($LACRUM_LOG, else "signlog.txt" in the
// user's state folder); a line that cannot be written is dropped.
void LogError(std::string_view message);
std::string logFilePath();

// Standard alphabet, "=" padding, one line.
std::string EncodeBase64(std::span<const unsigned char> bytes);
// Nothing for a text that is not the canonical Base64 of at most MaxSignatureBytes bytes.
std::optional<Bytes> DecodeBase64(std::string_view text);

// The signature of text with the private key of a PEM file; nothing (and a log line) when
// it cannot be made.
std::optional<Bytes> SignBuffer(std::string_view text, const std::string &keyFile);
// 1 valid, 0 invalid, -1 error (a log line when the public key could not be read).
int VerifyBuffer(std::string_view text, std::span<const unsigned char> signature,
                 const std::string &keyFile);

} // namespace lacrum
