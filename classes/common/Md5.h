#pragma once
// Text operations of the string extension "Md5": the older text cipher, the upper-case MD5
// digest and the two URL text operations.
#include <optional>
#include <string>

class Md5 {
public:
    // The older text cipher (type 0 enciphers, 1 deciphers) under a key text or the field key.
    // A library failure comes back as its name in place of the result ("DECODE ERROR", ...).
    static std::string doCipher(const std::string& text, int doType,
                                const std::optional<std::string>& key = std::nullopt);
    // 32 upper-case hexadecimal digits.
    static std::string md5(const std::string& text);
    static std::string urlEncodeValue(const std::string& text);
    // Nothing when the escapes do not form UTF-8.
    static std::optional<std::string> urlDecodeString(const std::string& text);
};
