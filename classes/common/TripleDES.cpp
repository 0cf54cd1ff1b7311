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

// The cipher is fetched from the provider once: handing the legacy descriptor to every key
// change makes OpenSSL look it up by name each time.
const EVP_CIPHER* desEde3Cbc() {
    static EVP_CIPHER* const fetched = EVP_CIPHER_fetch(nullptr, "DES-EDE3-CBC", nullptr);
    return fetched ? fetched : EVP_des_ede3_cbc();
}

using ContextPtr = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

// A keyed context, kept across calls: making a context and scheduling a key cost more than the
// few blocks of a field. Every call starts from its own vector.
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
    // null when no context can be made ready (it is rebuilt on the next call).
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
        if (!c.ctx) c.ctx.reset(EVP_CIPHER_CTX_new());
        if (!c.ctx) return nullptr;
        const int ok = sameKey ? EVP_CipherInit_ex(c.ctx.get(), nullptr, nullptr, nullptr, iv, encrypt ? 1 : 0)
                               : EVP_CipherInit_ex(c.ctx.get(), desEde3Cbc(), nullptr, k.data(), iv, encrypt ? 1 : 0);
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

    std::string out(input.size() + 16, '\0');
    int moved = 0;
    int last = 0;
    auto* o = reinterpret_cast<unsigned char*>(out.data());
    if (EVP_CipherUpdate(ctx, o, &moved, reinterpret_cast<const unsigned char*>(input.data()),
                         static_cast<int>(input.size())) != 1) {
        ciphers.forget(ctx);
        return {CipherStatus::ParamError, {}};
    }
    // The only way finishing fails here is a bad padding block after deciphering.
    if (EVP_CipherFinal_ex(ctx, o + moved, &last) != 1)
        return {encrypt ? CipherStatus::ParamError : CipherStatus::DecodeError, {}};
    out.resize(static_cast<std::size_t>(moved + last));
    return {CipherStatus::Success, std::move(out)};
}
