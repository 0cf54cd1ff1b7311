/*
 * Decodes with mbedtls and encodes with OpenSSL. Each method first makes room for the longest
 * possible result, lets the library write into it and then cuts it to the count the library
 * reports. An empty result of decodeString can mean empty or invalid input; decodeInto tells the
 * two apart.
 */
#include "classes/common/Base64.h"

#include <mbedtls/base64.h>
#include <openssl/evp.h>

std::vector<std::uint8_t> Base64::decodeString(std::string_view text) {
    const auto* src = reinterpret_cast<const unsigned char*>(text.data());
    // Every 4 characters give at most 3 bytes; the decoder also wants room for a partial group,
    // so this size always fits and one pass both checks and decodes.
    std::vector<std::uint8_t> out(text.size() / 4 * 3 + 3);
    size_t written = 0;
    if (mbedtls_base64_decode(out.data(), out.size(), &written, src, text.size()) != 0) return {};
    out.resize(written);
    return out;
}

bool Base64::decodeInto(std::string_view text, std::string& out) {
    out.resize(text.size() / 4 * 3 + 3);
    size_t written = 0;
    const bool ok = mbedtls_base64_decode(reinterpret_cast<unsigned char*>(out.data()), out.size(), &written,
                                          reinterpret_cast<const unsigned char*>(text.data()), text.size()) == 0;
    out.resize(ok ? written : 0);
    return ok;
}

std::string Base64::encode(std::string_view bytes) {
    // A partial group of three rounds up, and one more place takes the NUL that EVP_EncodeBlock
    // appends: 4 bytes need 4 * (6 / 3) + 1 = 9 places, of which 8 remain.
    std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                  reinterpret_cast<const unsigned char*>(bytes.data()),
                                  static_cast<int>(bytes.size()));
    out.resize(static_cast<std::size_t>(n));
    return out;
}

std::string Base64::encode(const std::vector<std::uint8_t>& bytes) {
    return encode(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}
