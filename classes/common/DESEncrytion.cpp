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
    std::string input;
    if (enciphering) {
        input = text;
    } else {
        const auto raw = Base64::decodeString(text);
        input.assign(raw.begin(), raw.end());
    }
    const std::string k = key ? TripleDES::paddedKey(*key)
                              : DeploymentConfig::text(DeploymentConfig::kFieldKey);
    auto r = TripleDES::crypt(enciphering, input, k,
                              DeploymentConfig::text(DeploymentConfig::kInitVector));
    if (r.status == CipherStatus::Success && enciphering) r.bytes = Base64::encode(r.bytes);
    return r;
}

std::optional<std::string> DESEncrytion::encrypt(const std::string& text, int encryptOrDecypt,
                                                 const Key& key) {
    auto r = fieldCipher(encryptOrDecypt == 0, text, key);
    if (r.status != CipherStatus::Success) return std::nullopt;
    if (encryptOrDecypt != 0 && !isValidUtf8(r.bytes)) return std::nullopt;
    return std::move(r.bytes);
}
