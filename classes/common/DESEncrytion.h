#pragma once
// The field cipher: single request and reply fields, remembered login data, checklist records
// and the synchronous request's cache keys. Triple DES under a key text (or the deployment's
// field key) and the deployment's initialisation vector, as Base64 text.
#include <optional>
#include <string>
#include <string_view>

#include "classes/common/TripleDES.h"

class DESEncrytion {
public:
    // Nothing: the field key. A view, read during the call only: a reply's hundreds of fields
    // under one key text make no copy of it each.
    using Key = std::optional<std::string_view>;

    // Nothing on failure.
    static std::optional<std::string> encryptWithText(const std::string& text,
                                                      const Key& key = std::nullopt);
    // Nothing on failure, and when the deciphered bytes are no UTF-8.
    static std::optional<std::string> decryptWithText(const std::string& base64,
                                                      const Key& key = std::nullopt);
    // 0 enciphers, 1 deciphers.
    static std::optional<std::string> encrypt(const std::string& text, int encryptOrDecypt,
                                              const Key& key = std::nullopt);
    // The field cipher's one road, shared with the older text cipher: Base64 text out when
    // enciphering, the raw deciphered bytes out otherwise; callers map failures their own way.
    static CipherResult fieldCipher(bool enciphering, const std::string& text, const Key& key);
};
