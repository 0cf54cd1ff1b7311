#pragma once
// The host's side of the client's ciphers, written apart from the client's code so that each
// checks the other: triple DES (CBC, PKCS#7) with Base64 text, under the deployment values the
// client also reads.
#include <optional>
#include <string>

namespace hostsim {

struct CipherKeys {
    std::string fieldKey;   // 24 characters
    std::string messageKey; // 24 characters
    std::string initVector; // 8 characters
};

class HostCipher {
public:
    explicit HostCipher(CipherKeys keys) : keys_(std::move(keys)) {}

    // Field cipher: the key text followed by "0"s, first 24 bytes; no key text: the field key.
    std::string encryptField(const std::string& plain, const std::string& keyText = {}) const;
    // Nothing when deciphering fails or gives no UTF-8.
    std::optional<std::string> decryptField(const std::string& base64,
                                            const std::string& keyText = {}) const;
    // Whole-message cipher: the message key, the vector from `ivText` (shortened when longer
    // than 8 characters, the built-in vector when empty).
    std::string encryptMessage(const std::string& plain, const std::string& ivText) const;
    std::optional<std::string> decryptMessage(const std::string& base64,
                                              const std::string& ivText) const;

    // Drops the characters at positions 3 and 6 (ASCII texts only).
    static std::string shorten(const std::string& text);

private:
    CipherKeys keys_;
};

} // namespace hostsim
