#include "classes/common/MyMD5.h"

#include <cstring>

#include <openssl/evp.h>

namespace {
std::string hexDigest(const std::string& text, const char* digits) {
    const std::size_t len = std::strlen(text.c_str());
    unsigned char md[EVP_MAX_MD_SIZE];
    unsigned int mdLen = 0;
    if (EVP_Digest(text.data(), len, md, &mdLen, EVP_md5(), nullptr) != 1) return {};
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
