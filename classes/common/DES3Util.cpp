/*
 * Enciphers whole messages to Base64 and deciphers them again. Both directions take the message
 * key from DeploymentConfig and send their vector text through initVector, so the same text yields
 * the same eight bytes on either side. The overloads without a vector text pass an empty one.
 */
#include "classes/common/DES3Util.h"

#include "classes/common/Base64.h"
#include "classes/common/DeploymentConfig.h"
#include "classes/common/TripleDES.h"
#include "classes/common/Utf8.h"

std::string DES3Util::initVector(const std::string& ivText) {
    std::string text = ivText;
    auto chars = utf8Characters(ivText);
    // Positions count UTF-8 characters from 0: "0123456789" loses "3" and "6" and becomes
    // "01245789".
    if (chars.size() > 8) {
        text.clear();
        for (std::size_t i = 0; i < chars.size(); ++i)
            if (i != 3 && i != 6) text += chars[i];
    } else if (text.empty()) {
        text = DeploymentConfig::cipherTexts().initVector;
    }
    // This cut counts bytes, not characters; a shorter text such as "abc" is filled up with five
    // zero bytes.
    text.resize(8, '\0');
    return text;
}

std::string DES3Util::encrypt(const std::string& text, const std::string& ivText) {
    auto r = TripleDES::crypt(true, text, DeploymentConfig::cipherTexts().messageKey,
                              initVector(ivText));
    return Base64::encode(r.bytes);
}

std::string DES3Util::decrypt(const std::string& base64, const std::string& ivText) {
    const auto raw = Base64::decodeString(base64);
    auto r = TripleDES::crypt(false,
                              std::string_view(reinterpret_cast<const char*>(raw.data()), raw.size()),
                              DeploymentConfig::cipherTexts().messageKey, initVector(ivText));
    return isValidUtf8(r.bytes) ? std::move(r.bytes) : std::string();
}

std::string DES3Util::encrypt(const std::string& text) { return encrypt(text, std::string()); }

std::string DES3Util::decrypt(const std::string& base64) {
    return decrypt(base64, std::string());
}
