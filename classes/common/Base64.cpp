#include "classes/common/Base64.h"

#include <mbedtls/base64.h>
#include <openssl/evp.h>

std::vector<std::uint8_t> Base64::decodeString(std::string_view text) {
    const auto* src = reinterpret_cast<const unsigned char*>(text.data());
    // First measure, then decode into a buffer of exactly that size.
    size_t needed = 0;
    const int probe = mbedtls_base64_decode(nullptr, 0, &needed, src, text.size());
    if (probe == MBEDTLS_ERR_BASE64_INVALID_CHARACTER || needed == 0) return {};
    std::vector<std::uint8_t> out(needed);
    size_t written = 0;
    if (mbedtls_base64_decode(out.data(), out.size(), &written, src, text.size()) != 0) return {};
    out.resize(written);
    return out;
}

std::string Base64::encode(std::string_view bytes) {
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
