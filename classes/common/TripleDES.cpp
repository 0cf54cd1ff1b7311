#include "classes/common/TripleDES.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>

#include <openssl/evp.h>

namespace {
using KeyBytes = std::array<unsigned char, 24>;

template <std::size_t N>
std::array<unsigned char, N> fitted(std::string_view s) {
    std::array<unsigned char, N> out{};
    std::memcpy(out.data(), s.data(), std::min(s.size(), N));
    return out;
}

// One cipher context per thread, kept across calls: making a context and scheduling a key cost
// more than the few blocks of a field. The key schedule is redone only when the key or the
// direction changes; every call starts from its own vector.
struct ThreadCipher {
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx{EVP_CIPHER_CTX_new(),
                                                                        &EVP_CIPHER_CTX_free};
    bool keyed = false;
    bool encrypting = false;
    KeyBytes key{};

    // False when the context cannot be made ready; it is then rebuilt on the next call.
    bool prepare(bool encrypt, const KeyBytes& k, const unsigned char* iv) {
        if (!ctx) return false;
        const bool sameKey = keyed && encrypting == encrypt && key == k;
        const int ok = sameKey ? EVP_CipherInit_ex(ctx.get(), nullptr, nullptr, nullptr, iv, encrypt ? 1 : 0)
                               : EVP_CipherInit_ex(ctx.get(), EVP_des_ede3_cbc(), nullptr, k.data(), iv,
                                                   encrypt ? 1 : 0);
        keyed = ok == 1;
        encrypting = encrypt;
        key = k;
        return keyed;
    }
};

ThreadCipher& threadCipher() {
    thread_local ThreadCipher cipher;
    return cipher;
}
} // namespace

std::array<char, 24> TripleDES::paddedKeyBytes(std::string_view keyText) {
    std::array<char, 24> key;
    key.fill('0');
    std::memcpy(key.data(), keyText.data(), std::min(keyText.size(), key.size()));
    return key;
}

std::string TripleDES::paddedKey(std::string_view keyText) {
    const auto key = paddedKeyBytes(keyText);
    return std::string(key.data(), key.size());
}

CipherResult TripleDES::crypt(bool encrypt, std::string_view input, std::string_view key,
                              std::string_view iv) {
    if (!encrypt && input.size() % 8 != 0) return {CipherStatus::AlignmentError, {}};
    ThreadCipher& c = threadCipher();
    if (!c.ctx) return {CipherStatus::MemoryFailure, {}};
    const auto v = fitted<8>(iv);
    if (!c.prepare(encrypt, fitted<24>(key), v.data())) return {CipherStatus::ParamError, {}};

    std::string out(input.size() + 16, '\0');
    int moved = 0;
    int last = 0;
    auto* o = reinterpret_cast<unsigned char*>(out.data());
    if (EVP_CipherUpdate(c.ctx.get(), o, &moved, reinterpret_cast<const unsigned char*>(input.data()),
                         static_cast<int>(input.size())) != 1) {
        c.keyed = false;
        return {CipherStatus::ParamError, {}};
    }
    // The only way finishing fails here is a bad padding block after deciphering.
    if (EVP_CipherFinal_ex(c.ctx.get(), o + moved, &last) != 1)
        return {encrypt ? CipherStatus::ParamError : CipherStatus::DecodeError, {}};
    out.resize(static_cast<std::size_t>(moved + last));
    return {CipherStatus::Success, std::move(out)};
}
