#pragma once
// The least a protected exchange needs, for the benchmarks' bare side: libcurl posts on one
// kept-alive handle, OpenSSL triple DES and Base64, and the key-text rules of the field cipher.
// A context keeps its key schedule while the key and direction stay, as the client's does.
#include <optional>
#include <string>

#include <curl/curl.h>
#include <openssl/evp.h>

#include "classes/common/BaseEngine.h"
#include "classes/common/Utf8.h"

namespace bench {

inline size_t collect(char* data, size_t size, size_t n, void* out) {
    static_cast<std::string*>(out)->append(data, size * n);
    return size * n;
}

// A cipher context and what it was last keyed with.
struct Cipher {
    Cipher() = default;
    ~Cipher() { EVP_CIPHER_CTX_free(ctx); }
    Cipher(const Cipher&) = delete;
    Cipher& operator=(const Cipher&) = delete;
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    std::string key;
    int direction = -1;
};

inline std::optional<std::string> des3(bool encrypt, const std::string& in, const std::string& key,
                                       const std::string& iv, Cipher& c) {
    std::string out(in.size() + 16, '\0');
    int n1 = 0, n2 = 0;
    EVP_CIPHER_CTX* ctx = c.ctx;
    const int direction = encrypt ? 1 : 0;
    const auto* ivBytes = reinterpret_cast<const unsigned char*>(iv.data());
    int ready;
    if (c.direction == direction && c.key == key) {
        ready = EVP_CipherInit_ex(ctx, nullptr, nullptr, nullptr, ivBytes, direction);
    } else {
        ready = EVP_CipherInit_ex(ctx, EVP_des_ede3_cbc(), nullptr, reinterpret_cast<const unsigned char*>(key.data()),
                                  ivBytes, direction);
        c.key = key;
        c.direction = direction;
    }
    if (ready != 1) c.direction = -1;
    if (ready != 1 ||
        EVP_CipherUpdate(ctx, reinterpret_cast<unsigned char*>(out.data()), &n1,
                         reinterpret_cast<const unsigned char*>(in.data()), static_cast<int>(in.size())) != 1 ||
        EVP_CipherFinal_ex(ctx, reinterpret_cast<unsigned char*>(out.data()) + n1, &n2) != 1)
        return std::nullopt;
    out.resize(static_cast<size_t>(n1 + n2));
    return out;
}

inline std::string b64(const std::string& bytes) {
    std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                            reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
    out.resize(static_cast<size_t>(n));
    return out;
}

inline std::string unb64(const std::string& text) {
    std::string out(text.size() / 4 * 3 + 3, '\0');
    int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                            reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
    if (n < 0) return {};
    size_t len = static_cast<size_t>(n) - (text.ends_with("==") ? 2 : text.ends_with("=") ? 1 : 0);
    out.resize(len);
    return out;
}

// A reply field to its text, as the client must read it: Base64, triple DES, then UTF-8 (the
// platform gives nothing for bytes that are not).
inline std::optional<std::string> decipherField(const std::string& text, const std::string& key,
                                                const std::string& iv, Cipher& c) {
    auto plain = des3(false, unb64(text), key, iv, c);
    if (plain && !isValidUtf8(*plain)) return std::nullopt;
    return plain;
}

inline std::string keyOf(const std::string& text) { return (text + std::string(24, '0')).substr(0, 24); }

inline std::string shortened(const std::string& t) { return t.substr(0, 3) + t.substr(4, 2) + t.substr(7); }

inline std::string escaped(const std::string& s) {
    char* e = curl_easy_escape(nullptr, s.c_str(), static_cast<int>(s.size()));
    std::string out(e);
    curl_free(e);
    return out;
}

// One kept-alive handle posting forms; the body of the last answer in `sink`.
class BarePoster {
public:
    BarePoster() {
        for (const auto& [k, v] : BaseEngine::addBaseParams())
            baseBody += (baseBody.empty() ? "" : "&") + k + "=" + escaped(v);
        headers = curl_slist_append(nullptr, "Content-Type: application/x-www-form-urlencoded; charset=utf-8");
        headers = curl_slist_append(headers, "Expect:");
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, collect);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, &sink);
    }
    ~BarePoster() {
        curl_slist_free_all(headers);
        curl_easy_cleanup(easy);
    }
    BarePoster(const BarePoster&) = delete;
    BarePoster& operator=(const BarePoster&) = delete;

    bool post(const std::string& url, const std::string& body) {
        sink.clear();
        curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, body.c_str());
        long status = 0;
        return curl_easy_perform(easy) == CURLE_OK &&
               (curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status), status == 200);
    }

    std::string baseBody; // the base fields, form-encoded
    std::string sink;
    Cipher cipher;

private:
    CURL* easy = curl_easy_init();
    curl_slist* headers = nullptr;
};

} // namespace bench
