/*
 * Turns plain text into Base64 triple DES text and back, for single fields and for whole messages.
 * Both directions choose a key and a vector, then run des3; enciphering ends in Base64, and
 * deciphering starts from it and ends with a UTF-8 check. The two ciphers differ in what the
 * caller's text changes: the key for a field, the vector for a message. Enciphered texts are also
 * reported to InflatingScope, so that an inflated reply can still be opened.
 */
#include "hostsim/protocol/HostCipher.h"

#include <memory>
#include <vector>

#include <openssl/evp.h>

#include "hostsim/ReplyInflater.h"

namespace hostsim {

namespace {
// OpenSSL reads 24 key bytes and 8 vector bytes whatever the string's length, so a short one is
// filled with zero bytes and a long one cut.
std::string fitted(const std::string& text, std::size_t n) {
    std::string out = text.substr(0, n);
    out.resize(n, '\0');
    return out;
}

std::optional<std::string> des3(bool encrypt, const std::string& in, const std::string& key,
                                const std::string& iv) {
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(),
                                                                       EVP_CIPHER_CTX_free);
    const std::string k = fitted(key, 24), v = fitted(iv, 8);
    if (!ctx || EVP_CipherInit_ex(ctx.get(), EVP_des_ede3_cbc(), nullptr,
                                  reinterpret_cast<const unsigned char*>(k.data()),
                                  reinterpret_cast<const unsigned char*>(v.data()), encrypt ? 1 : 0) != 1)
        return std::nullopt;
    // Padding adds up to one block of 8 bytes, so 16 spare bytes are enough for both calls.
    std::string out(in.size() + 16, '\0');
    int n1 = 0, n2 = 0;
    if (EVP_CipherUpdate(ctx.get(), reinterpret_cast<unsigned char*>(out.data()), &n1,
                         reinterpret_cast<const unsigned char*>(in.data()), static_cast<int>(in.size())) != 1)
        return std::nullopt;
    // The last block goes right behind the n1 bytes already written. When deciphering, this call
    // fails on bad padding, the usual sign of a wrong key.
    if (EVP_CipherFinal_ex(ctx.get(), reinterpret_cast<unsigned char*>(out.data()) + n1, &n2) != 1)
        return std::nullopt;
    out.resize(static_cast<std::size_t>(n1 + n2));
    return out;
}

std::string base64(const std::string& bytes) {
    // Four characters for each three bytes begun, plus the zero byte that EVP_EncodeBlock appends:
    // 8 bytes need 13, and the resize leaves 12.
    std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                            reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
    out.resize(static_cast<std::size_t>(n));
    return out;
}

std::optional<std::string> unbase64(const std::string& text) {
    if (text.empty() || text.size() % 4 != 0) return std::nullopt;
    std::string out(text.size() / 4 * 3, '\0');
    int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                            reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
    if (n < 0) return std::nullopt;
    // EVP_DecodeBlock counts the "=" signs as zero bytes, so they are taken off here: 12
    // characters ending in one "=" decode to 9 bytes, of which 8 are real.
    std::size_t len = static_cast<std::size_t>(n);
    if (text.ends_with("==")) len -= 2;
    else if (text.ends_with("=")) len -= 1;
    out.resize(len);
    return out;
}

// A wrong key can leave valid padding by chance, and this check catches most such results. It
// looks at the byte patterns alone: the lead byte tells how many bytes of the form 10xxxxxx must
// follow, and a sequence cut off at the end is refused.
bool validUtf8(const std::string& s) {
    std::size_t i = 0;
    while (i < s.size()) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        if (extra < 0 || i + static_cast<std::size_t>(extra) >= s.size()) return false;
        for (int k = 1; k <= extra; ++k)
            if ((static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]) >> 6) != 2) return false;
        i += static_cast<std::size_t>(extra) + 1;
    }
    return true;
}

// "abc" becomes "abc" and 21 "0" characters, not zero bytes.
std::string fieldKeyFor(const std::string& keyText, const std::string& fieldKey) {
    return keyText.empty() ? fieldKey : (keyText + std::string(24, '0')).substr(0, 24);
}

// des3 uses only the first 8 bytes of the result. A text of 9 characters shrinks to 7 and is then
// filled with one zero byte.
std::string ivFor(const std::string& ivText, const std::string& builtIn) {
    if (ivText.empty()) return builtIn;
    return ivText.size() > 8 ? HostCipher::shorten(ivText) : ivText;
}
} // namespace

// "ABCDEFGHI" becomes "ABCEFHI". Positions count from 0 in the original text.
std::string HostCipher::shorten(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (i != 3 && i != 6) out += text[i];
    return out;
}

// A cipher failure gives an empty text rather than an error. The vector is the built-in one
// whatever the key text.
std::string HostCipher::encryptField(const std::string& plain, const std::string& keyText) const {
    auto out = des3(true, plain, fieldKeyFor(keyText, keys_.fieldKey), keys_.initVector);
    std::string text = out ? base64(*out) : std::string();
    if (InflatingScope::inflatesDistinct()) {
        // Each copy gets its own text, enciphered as this one was.
        InflatingScope::sealedField(text, {plain, [key = fieldKeyFor(keyText, keys_.fieldKey), iv = keys_.initVector](const std::string& p) {
                                               auto sealed = des3(true, p, key, iv);
                                               return sealed ? base64(*sealed) : std::string();
                                           }});
    } else {
        InflatingScope::sealed(text); // an inflated reply keeps it deciphering
    }
    return text;
}

std::optional<std::string> HostCipher::decryptField(const std::string& text,
                                                    const std::string& keyText) const {
    auto bytes = unbase64(text);
    if (!bytes) return std::nullopt;
    auto out = des3(false, *bytes, fieldKeyFor(keyText, keys_.fieldKey), keys_.initVector);
    if (!out || !validUtf8(*out)) return std::nullopt;
    return out;
}

std::string HostCipher::encryptMessage(const std::string& plain, const std::string& ivText) const {
    // A reply being inflated is inflated before it is sealed, as the client sees it only opened.
    auto out = des3(true, InflatingScope::sealing(plain), keys_.messageKey, ivFor(ivText, keys_.initVector));
    std::string text = out ? base64(*out) : std::string();
    InflatingScope::sealed(text);
    return text;
}

std::optional<std::string> HostCipher::decryptMessage(const std::string& text,
                                                      const std::string& ivText) const {
    auto bytes = unbase64(text);
    if (!bytes) return std::nullopt;
    // In CBC a wrong vector spoils only the first 8 bytes and leaves the padding intact, so a
    // wrong ivText is noticed here only if those bytes are no UTF-8.
    auto out = des3(false, *bytes, keys_.messageKey, ivFor(ivText, keys_.initVector));
    if (!out || !validUtf8(*out)) return std::nullopt;
    return out;
}

} // namespace hostsim
