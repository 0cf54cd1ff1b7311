/*
 * Carries texts through the AES-256 calls of Encryption. The key word is read from the deployment
 * configuration at each call, under the same name in both directions.
 */
#include "classes/common/AESEncryption.h"

#include "classes/common/DeploymentConfig.h"
#include "classes/common/Encryption.h"
#include "classes/common/Utf8.h"

std::optional<std::vector<std::uint8_t>> AESEncryption::encryptAESData(const std::string& text) {
    return Encryption::AES256EncryptWithKey(std::vector<std::uint8_t>(text.begin(), text.end()),
                                            DeploymentConfig::text(DeploymentConfig::kAesKeyWord));
}

std::optional<std::string> AESEncryption::decryptAESData(const std::vector<std::uint8_t>& data) {
    auto plain = Encryption::AES256DecryptWithKey(
        data, DeploymentConfig::text(DeploymentConfig::kAesKeyWord));
    if (!plain) return std::nullopt;
    std::string text(plain->begin(), plain->end());
    // Deciphering can succeed and still give arbitrary bytes, for instance under another key, so
    // success alone does not prove a text.
    if (!isValidUtf8(text)) return std::nullopt;
    return text;
}
