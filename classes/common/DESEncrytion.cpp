/*
 * Runs single fields through triple DES, with every public entry ending in fieldCipher. That
 * method picks the key and handles the Base64 side, while encrypt turns a failed status into
 * nothing.
 */
#include "classes/common/DESEncrytion.h"

#include "classes/common/Base64.h"
#include "classes/common/DeploymentConfig.h"
#include "classes/common/TripleDES.h"
#include "classes/common/Utf8.h"

std::optional<std::string> DESEncrytion::encryptWithText(const std::string& text, const Key& key) {
    return encrypt(text, 0, key);
}

std::optional<std::string> DESEncrytion::decryptWithText(const std::string& base64,
                                                         const Key& key) {
    return encrypt(base64, 1, key);
}

CipherResult DESEncrytion::fieldCipher(bool enciphering, const std::string& text, const Key& key) {
    const auto& deployment = DeploymentConfig::cipherTexts();
    std::string_view input = text;
    if (!enciphering) {
        // Replies carry hundreds of short fields: one decode buffer a thread serves them all.
        thread_local std::string raw;
        // The view taken of this buffer lasts until the thread's next decode, which is long enough
        // for the one crypt call below.
        Base64::decodeInto(text, raw);
        input = raw;
    }
    // Declared outside the branch because k may become a view into it and is read after the branch
    // ends.
    std::array<char, 24> padded;
    std::string_view k = deployment.fieldKey;
    if (key) {
        padded = TripleDES::paddedKeyBytes(*key);
        k = std::string_view(padded.data(), padded.size());
    }
    auto r = TripleDES::crypt(enciphering, input, k, deployment.initVector);
    if (r.status == CipherStatus::Success && enciphering) r.bytes = Base64::encode(r.bytes);
    return r;
}

std::optional<std::string> DESEncrytion::encrypt(const std::string& text, int encryptOrDecypt,
                                                 const Key& key) {
    auto r = fieldCipher(encryptOrDecypt == 0, text, key);
    if (r.status != CipherStatus::Success) return std::nullopt;
    // Checked when deciphering only: enciphered output is already Base64, hence plain ASCII.
    if (encryptOrDecypt != 0 && !isValidUtf8(r.bytes)) return std::nullopt;
    return std::move(r.bytes);
}
