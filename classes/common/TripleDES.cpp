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

// Enciphering runs in CBC mode with OpenSSL's padding. Deciphering, by far the commoner (a reply
// carries hundreds of fields), runs the blocks through ECB and chains them here: CBC
// deciphering is each block's ECB output XOR the block before it, so a context keyed once
// serves every field without restarting for each field's vector, which costs OpenSSL more than
// a short field's blocks.
// The ciphers are fetched from the provider once: handing the legacy descriptors to every key
// change makes OpenSSL look them up by name each time.
const EVP_CIPHER* cipherFor(bool encrypt) {
    static EVP_CIPHER* const cbc = EVP_CIPHER_fetch(nullptr, "DES-EDE3-CBC", nullptr);
    static EVP_CIPHER* const ecb = EVP_CIPHER_fetch(nullptr, "DES-EDE3-ECB", nullptr);
    if (encrypt) return cbc ? cbc : EVP_des_ede3_cbc();
    return ecb ? ecb : EVP_des_ede3_ecb();
}

using ContextPtr = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

// A keyed context, kept across calls: making a context and scheduling a key cost more than the
// few blocks of a field.
struct KeyedContext {
    ContextPtr ctx{nullptr, &EVP_CIPHER_CTX_free};
    bool keyed = false;
    bool encrypting = false;
    KeyBytes key{};
    unsigned lastUse = 0;
};

// A few keyed contexts per thread: an exchange enciphers under its request key and deciphers
// the reply under another, so one context would be re-keyed twice for every exchange.
struct ThreadCiphers {
    std::array<KeyedContext, 4> slots;
    unsigned clock = 0;

    // The context keyed for (encrypt, k), re-keying the least recently used one when none is;
    // an enciphering context starts from `iv`. Null when no context can be made ready (it is
    // rebuilt on the next call).
    EVP_CIPHER_CTX* prepare(bool encrypt, const KeyBytes& k, const unsigned char* iv) {
        KeyedContext* chosen = nullptr;
        for (auto& s : slots)
            if (s.keyed && s.encrypting == encrypt && s.key == k) chosen = &s;
        const bool sameKey = chosen != nullptr;
        if (!chosen) {
            chosen = &slots[0];
            for (auto& s : slots)
                if (s.lastUse < chosen->lastUse) chosen = &s;
        }
        KeyedContext& c = *chosen;
        c.lastUse = ++clock;
        if (sameKey && !encrypt) return c.ctx.get(); // ECB keeps no state between fields
        if (!c.ctx) c.ctx.reset(EVP_CIPHER_CTX_new());
        if (!c.ctx) return nullptr;
        // A context keyed afresh forgets all of its past, the deciphering side's padding rule too.
        if (!sameKey) EVP_CIPHER_CTX_reset(c.ctx.get());
        const int direction = encrypt ? 1 : 0;
        int ok = sameKey ? EVP_CipherInit_ex(c.ctx.get(), nullptr, nullptr, nullptr, iv, direction)
                         : EVP_CipherInit_ex(c.ctx.get(), cipherFor(encrypt), nullptr, k.data(),
                                             encrypt ? iv : nullptr, direction);
        if (ok == 1 && !encrypt) ok = EVP_CIPHER_CTX_set_padding(c.ctx.get(), 0);
        c.keyed = ok == 1;
        c.encrypting = encrypt;
        c.key = k;
        return c.keyed ? c.ctx.get() : nullptr;
    }

    // Forgets the key of `ctx` after a failed update, so the next call schedules it afresh.
    void forget(EVP_CIPHER_CTX* ctx) {
        for (auto& s : slots)
            if (s.ctx.get() == ctx) s.keyed = false;
    }
};

ThreadCiphers& threadCiphers() {
    thread_local ThreadCiphers ciphers;
    return ciphers;
}

// CBC over the ECB blocks of `out` (deciphered from `in` in place), then PKCS#7's padding off.
bool unchainAndUnpad(std::string& out, std::string_view in, const std::array<unsigned char, 8>& iv) {
    auto* o = reinterpret_cast<unsigned char*>(out.data());
    const auto* c = reinterpret_cast<const unsigned char*>(in.data());
    for (std::size_t i = out.size(); i-- > 8;) o[i] ^= c[i - 8];
    for (std::size_t i = 0; i < 8 && i < out.size(); ++i) o[i] ^= iv[i];
    if (out.empty()) return false;
    const unsigned pad = o[out.size() - 1];
    if (pad < 1 || pad > 8 || pad > out.size()) return false;
    for (std::size_t i = out.size() - pad; i < out.size(); ++i)
        if (o[i] != pad) return false;
    out.resize(out.size() - pad);
    return true;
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
    ThreadCiphers& ciphers = threadCiphers();
    const auto v = fitted<8>(iv);
    EVP_CIPHER_CTX* ctx = ciphers.prepare(encrypt, fitted<24>(key), v.data());
    if (!ctx) return {CipherStatus::ParamError, {}};

    std::string out(input.size() + (encrypt ? 16 : 0), '\0');
    int moved = 0;
    auto* o = reinterpret_cast<unsigned char*>(out.data());
    if (EVP_CipherUpdate(ctx, o, &moved, reinterpret_cast<const unsigned char*>(input.data()),
                         static_cast<int>(input.size())) != 1) {
        ciphers.forget(ctx);
        return {CipherStatus::ParamError, {}};
    }
    if (!encrypt) {
        // The only way deciphering fails here is a bad padding block.
        if (static_cast<std::size_t>(moved) != input.size() || !unchainAndUnpad(out, input, v))
            return {CipherStatus::DecodeError, {}};
        return {CipherStatus::Success, std::move(out)};
    }
    int last = 0;
    if (EVP_CipherFinal_ex(ctx, o + moved, &last) != 1) return {CipherStatus::ParamError, {}};
    out.resize(static_cast<std::size_t>(moved + last));
    return {CipherStatus::Success, std::move(out)};
}
