/*
 * Keeps the orders handed over for payment, and the answer they get, in one mutex-guarded state,
 * and builds and reads the URLs that bring a login or a payment back. A payment result travels as
 * a reply URL: paymentResultURL writes four string fields and resultFromURL turns them into a
 * Result. Reading does not check the signature; that is the separate step of verify, which takes
 * the text, signature and key as arguments and uses no shared state.
 */
#include "platform/sdk/Alipay.h"

#include <mutex>

#include <cctype>
#include <memory>
#include <vector>

#include <openssl/evp.h>
#include <openssl/pem.h>

#include "platform/sdk/ReplyUrl.h"

namespace sdk {
namespace {

std::string withoutSpace(const std::string& text) {
    std::string out;
    // The cast is needed because isspace is undefined for negative values, which a plain char
    // above 127 can have.
    for (char c : text)
        if (!std::isspace(static_cast<unsigned char>(c))) out += c;
    return out;
}

std::optional<std::vector<unsigned char>> base64Decode(const std::string& text) {
    std::string clean = withoutSpace(text);
    // Four characters decode to at most three bytes, and the extra 3 leave room for an incomplete
    // last group: 172 characters reserve 43 * 3 + 3 = 132 bytes, of which a 128-byte signature
    // uses 128. The resize below cuts the buffer to the bytes really written.
    std::vector<unsigned char> out(clean.size() / 4 * 3 + 3);
    std::unique_ptr<EVP_ENCODE_CTX, decltype(&EVP_ENCODE_CTX_free)> ctx(EVP_ENCODE_CTX_new(), EVP_ENCODE_CTX_free);
    if (!ctx) return std::nullopt;
    EVP_DecodeInit(ctx.get());
    int len = 0, tail = 0;
    if (EVP_DecodeUpdate(ctx.get(), out.data(), &len, reinterpret_cast<const unsigned char*>(clean.data()),
                         static_cast<int>(clean.size())) < 0)
        return std::nullopt;
    // Input that ends in the middle of a group of four is only reported here, so a cut-off text
    // gives nothing.
    if (EVP_DecodeFinal(ctx.get(), out.data() + len, &tail) < 0) return std::nullopt;
    out.resize(static_cast<std::size_t>(len + tail));
    return out;
}

std::string pemFromBody(const std::string& body) {
    std::string clean = withoutSpace(body);
    std::string pem = "-----BEGIN PUBLIC KEY-----\n";
    // substr stops at the end of the text, so the last line may be shorter: 216 characters make
    // three lines of 64 and one of 24.
    for (std::size_t i = 0; i < clean.size(); i += 64) pem += clean.substr(i, 64) + "\n";
    return pem + "-----END PUBLIC KEY-----\n";
}

struct AlipayPayState {
    std::mutex lock;
    std::vector<Alipay::PayRequest> requests;
    int answer = 0;
};
AlipayPayState& alipayPayState() {
    static AlipayPayState s;
    return s;
}
} // namespace

int Alipay::payOrder(const std::string& orderString, const std::string& scheme) {
    std::lock_guard g(alipayPayState().lock);
    // An order that gets a non-zero answer is not recorded, so payRequests lists only those handed
    // over. The answer holds for later orders until setPayAnswer or reset changes it.
    if (alipayPayState().answer == 0) alipayPayState().requests.push_back({orderString, scheme});
    return alipayPayState().answer;
}

std::vector<Alipay::PayRequest> Alipay::payRequests() {
    std::lock_guard g(alipayPayState().lock);
    return alipayPayState().requests;
}

void Alipay::setPayAnswer(int answer) {
    std::lock_guard g(alipayPayState().lock);
    alipayPayState().answer = answer;
}

void Alipay::reset() {
    std::lock_guard g(alipayPayState().lock);
    alipayPayState().requests.clear();
    alipayPayState().answer = 0;
}

std::string Alipay::loginReplyURL(const std::string& scheme, const std::string& userId, const std::string& authCode) {
    // Escapes each byte that is no letter or digit, so that & or = inside a value cannot end it
    // early: '-' is 0x2D, halves 2 and 13, and becomes %2D.
    auto escape = [](const std::string& text) {
        static const char* hex = "0123456789ABCDEF";
        std::string out;
        for (unsigned char c : text) {
            if (std::isalnum(c)) {
                out += static_cast<char>(c);
            } else {
                out += '%';
                out += hex[c >> 4];
                out += hex[c & 15];
            }
        }
        return out;
    };
    return scheme + "://" + kLoginHost + "/?alipay_user_id=" + escape(userId) + "&auth_code=" + escape(authCode);
}

std::string Alipay::paymentResultURL(const std::string& scheme, int statusCode, const std::string& message,
                                     const std::string& resultString, const std::string& signString) {
    // The status goes in as text because resultFromURL accepts strings only; a JSON number would
    // read as missing.
    return replyurl::make(scheme, {{"resultStatus", std::to_string(statusCode)},
                                   {"memo", message},
                                   {"result", resultString},
                                   {"sign", signString}});
}

std::optional<Alipay::Result> Alipay::resultFromURL(const std::string& url, const std::string& scheme) {
    auto reply = replyurl::parse(url, scheme);
    if (!reply) return std::nullopt;
    // A missing key and a value that is no string both read as "". An empty status then makes stoi
    // throw and gives no result, while the other three fields may stay empty.
    auto text = [&](const char* key) {
        auto it = reply->find(key);
        return it != reply->end() && it->is_string() ? it->get<std::string>() : std::string();
    };
    const std::string status = text("resultStatus");
    Result r;
    try {
        std::size_t used = 0;
        r.statusCode = std::stoi(status, &used);
        // stoi stops at the first character it can't use: "12x" gives 12 with used = 2 against a
        // size of 3, and is refused.
        if (used != status.size()) return std::nullopt;
    } catch (const std::exception&) {
        return std::nullopt;
    }
    r.statusMessage = text("memo");
    r.resultString = text("result");
    r.signString = text("sign");
    return r;
}

bool Alipay::verify(const std::string& text, const std::string& signatureBase64, const std::string& publicKeyBase64) {
    auto signature = base64Decode(signatureBase64);
    if (!signature || signature->empty()) return false;
    const std::string pem = pemFromBody(publicKeyBase64);
    // The BIO reads from pem's memory without copying it, so pem must outlive bio; being declared
    // first, it is destroyed last.
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())), BIO_free);
    if (!bio) return false;
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(PEM_read_bio_PUBKEY(bio.get(), nullptr, nullptr, nullptr),
                                                            EVP_PKEY_free);
    if (!key) return false;
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    if (!ctx || EVP_DigestVerifyInit(ctx.get(), nullptr, EVP_sha1(), nullptr, key.get()) != 1) return false;
    // A mismatch gives 0 and other errors may give a negative value, so only an exact 1 counts as
    // verified.
    return EVP_DigestVerify(ctx.get(), signature->data(), signature->size(),
                            reinterpret_cast<const unsigned char*>(text.data()), text.size()) == 1;
}

} // namespace sdk
