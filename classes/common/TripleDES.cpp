#include "classes/common/TripleDES.h"

#include <memory>

#include <openssl/evp.h>

namespace {
std::string fitted(std::string_view s, std::size_t n) {
    std::string out(s.substr(0, n));
    out.resize(n, '\0');
    return out;
}
} // namespace

std::string TripleDES::paddedKey(std::string_view keyText) {
    std::string key(keyText);
    key.append(24, '0');
    return key.substr(0, 24);
}

CipherResult TripleDES::crypt(bool encrypt, std::string_view input, std::string_view key,
                              std::string_view iv) {
    const std::string k = fitted(key, 24);
    const std::string v = fitted(iv, 8);
    if (!encrypt && input.size() % 8 != 0) return {CipherStatus::AlignmentError, {}};

    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(),
                                                                        &EVP_CIPHER_CTX_free);
    if (!ctx) return {CipherStatus::MemoryFailure, {}};
    const auto* ukey = reinterpret_cast<const unsigned char*>(k.data());
    const auto* uiv = reinterpret_cast<const unsigned char*>(v.data());
    if (EVP_CipherInit_ex(ctx.get(), EVP_des_ede3_cbc(), nullptr, ukey, uiv, encrypt ? 1 : 0) != 1)
        return {CipherStatus::ParamError, {}};

    std::string out(input.size() + 16, '\0');
    int moved = 0;
    int last = 0;
    auto* o = reinterpret_cast<unsigned char*>(out.data());
    if (EVP_CipherUpdate(ctx.get(), o, &moved, reinterpret_cast<const unsigned char*>(input.data()),
                         static_cast<int>(input.size())) != 1)
        return {CipherStatus::ParamError, {}};
    // The only way finishing fails here is a bad padding block after deciphering.
    if (EVP_CipherFinal_ex(ctx.get(), o + moved, &last) != 1)
        return {encrypt ? CipherStatus::ParamError : CipherStatus::DecodeError, {}};
    out.resize(static_cast<std::size_t>(moved + last));
    return {CipherStatus::Success, std::move(out)};
}
