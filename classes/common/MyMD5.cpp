#include "classes/common/MyMD5.h"

#include <cstring>

#include <openssl/evp.h>

namespace {
std::string hexDigest(const std::string& text, const char* digits) {
    const std::size_t len = std::strlen(text.c_str());
    unsigned char md[EVP_MAX_MD_SIZE];
    unsigned int mdLen = 0;
    // Fetched once: every request takes a digest, and an implicit fetch looks the algorithm up
    // in the provider tables each time. Never freed: digests may be taken while the process ends.
    static EVP_MD* const digest = EVP_MD_fetch(nullptr, "MD5", nullptr);
    if (!digest || EVP_Digest(text.data(), len, md, &mdLen, digest, nullptr) != 1) return {};
    std::string out;
    out.reserve(mdLen * 2);
    for (unsigned i = 0; i < mdLen; ++i) {
        out += digits[md[i] >> 4];
        out += digits[md[i] & 0x0F];
    }
    return out;
}
} // namespace

std::string MyMD5::md5(const std::string& text) { return hexDigest(text, "0123456789ABCDEF"); }

std::string MyMD5::getMd5_32Bit_String(const std::string& text) {
    return hexDigest(text, "0123456789abcdef");
}

std::string MyMD5::getMd5_16Bit_String(const std::string& text) {
    return getMd5_32Bit_String(text).substr(8, 16);
}
