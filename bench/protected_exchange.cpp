// The protected exchange every feature makes: fetch a request key pair, encipher five fields
// under the request text, post them, and decipher a reply of 100 records of five enciphered
// fields under the reply text. Through the client (BaseEngine, HNNetworkOperation with its ETag
// step, the kit's queue, URLConnection and the field cipher) against bare libcurl doing the
// same two HTTP exchanges with OpenSSL doing the same ciphers. Ends with both roads interleaved:
// p10/p50, their ratio and the wake-ups per exchange.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <nlohmann/json.hpp>
#include <openssl/evp.h>

#include "classes/common/BaseEngine.h"
#include "classes/common/DESEncrytion.h"
#include "classes/common/DeploymentConfig.h"
#include "classes/common/RequestKeyPair.h"
#include "classes/common/Url.h"
#include "bench/RatioMain.h"
#include "hostsim/FakeHost.h"
#include "hostsim/protocol/HostProtocol.h"
#include "platform/foundation/Keychain.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Sandbox.h"

namespace {

constexpr const char* kRecordsPath = "tovane3g/remote/wr/benchRecords.wr?action=query";
constexpr int kRecords = 100;
const char* const kFieldNames[5] = {"fromCity", "toCity", "goDate", "cabin", "certNo"};
const char* const kPlain[5] = {"PEK", "SHA", "2026-12-24", "Y", "110101199001011234"};

struct World {
    hostsim::FakeHost host;
    std::shared_ptr<hostsim::HostProtocol> protocol;
    std::string recordsUrl;
    std::string keyPairUrl;
    std::string deviceSN;
    std::string fieldKey, initVector;
};

World& world() {
    static World* w = [] {
        auto* w = new World();
        auto home = std::filesystem::temp_directory_path() / ("lanyu-bench-" + std::to_string(::getpid()));
        foundation::Sandbox::setRoot(home / "home");
        foundation::Keychain::setFilePath(home / "keychain.json");
        w->fieldKey = DeploymentConfig::text(DeploymentConfig::kFieldKey);
        w->initVector = DeploymentConfig::text(DeploymentConfig::kInitVector);
        w->host.start();
        w->protocol = hostsim::installProtocol(
            w->host, {w->fieldKey, DeploymentConfig::text(DeploymentConfig::kMessageKey), w->initVector});
        std::weak_ptr<hostsim::HostProtocol> weak = w->protocol;
        w->host.route("POST", kRecordsPath, [weak](const hostsim::Request& r) {
            auto p = weak.lock();
            const std::string sn = hostsim::HostProtocol::deviceSNOf(r);
            std::optional<hostsim::HostProtocol::KeyPair> pair;
            for (const char* name : kFieldNames) {
                auto found = p ? p->decipherField(sn, r.field(name)) : std::nullopt;
                if (!found) return hostsim::Reply::status(400);
                pair = found->pair;
            }
            const std::string replyKey = hostsim::HostCipher::shorten(pair->second);
            nlohmann::json records = nlohmann::json::array();
            for (int i = 0; i < kRecords; ++i) {
                nlohmann::json rec;
                for (int f = 0; f < 5; ++f)
                    rec[kFieldNames[f]] = p->cipher().encryptField(std::string(kPlain[f]) + std::to_string(i), replyKey);
                records.push_back(std::move(rec));
            }
            return hostsim::Reply::json({{"statusCode", "Y"}, {"records", std::move(records)}});
        });
        Url::setAllRootsHost("127.0.0.1:" + std::to_string(w->host.port()));
        w->recordsUrl = Url::appendToTovane3GRootUrl(kRecordsPath);
        w->keyPairUrl = Url::appendToTovane3GRootUrl(RequestKeyPair::kPath);
        w->deviceSN = BaseEngine::addBaseParams().at("deviceSN");
        return w;
    }();
    return *w;
}

// Deciphers every field of every record; false when one fails.
template <class Decrypt>
bool readRecords(const nlohmann::json& reply, Decrypt&& decrypt) {
    const auto& records = reply["records"];
    if (!records.is_array() || records.size() != kRecords) return false;
    for (const auto& rec : records)
        for (const char* name : kFieldNames)
            if (!decrypt(rec[name].get<std::string>())) return false;
    return true;
}

bool clientExchange() {
    World& w = world();
    static auto engine = BaseEngine::initWithDefaultSetting();
    bool done = false, ok = false;
    engine->requestSecret(
        [&](const std::vector<std::string>& pair) {
            const std::string requestKey = *RequestKeyPair::shorten(pair[0]);
            const std::string replyKey = *RequestKeyPair::shorten(pair[1]);
            BaseEngine::Params fields;
            for (int f = 0; f < 5; ++f)
                fields[kFieldNames[f]] = DESEncrytion::encryptWithText(kPlain[f], requestKey).value_or("");
            auto op = engine->operationWithURLString(w.recordsUrl, fields);
            op->addCompletionHandler(
                [&, replyKey](const BaseEngine::OperationPtr& done_) {
                    auto json = done_->responseJSON();
                    ok = json && readRecords(*json, [&](const std::string& v) {
                             return DESEncrytion::decryptWithText(v, replyKey).has_value();
                         });
                    done = true;
                },
                [&](const BaseEngine::OperationPtr&, const net::NetError&) { done = true; });
            engine->enqueueOperation(op, true);
        },
        [&](const std::string&) { done = true; });
    return foundation::RunLoop::main().runUntil([&] { return done; }, 10.0) && ok;
}

void BM_ClientProtectedExchange(benchmark::State& state) {
    for (auto _ : state)
        if (!clientExchange()) {
            state.SkipWithError("exchange failed");
            break;
        }
    foundation::RunLoop::main().runUntilIdle();
}
BENCHMARK(BM_ClientProtectedExchange)->UseRealTime()->MinTime(1.0);

// ---- bare libcurl and OpenSSL ----

size_t collect(char* data, size_t size, size_t n, void* out) {
    static_cast<std::string*>(out)->append(data, size * n);
    return size * n;
}

std::optional<std::string> des3(bool encrypt, const std::string& in, const std::string& key,
                                const std::string& iv, EVP_CIPHER_CTX* ctx) {
    std::string out(in.size() + 16, '\0');
    int n1 = 0, n2 = 0;
    if (EVP_CipherInit_ex(ctx, EVP_des_ede3_cbc(), nullptr, reinterpret_cast<const unsigned char*>(key.data()),
                          reinterpret_cast<const unsigned char*>(iv.data()), encrypt ? 1 : 0) != 1 ||
        EVP_CipherUpdate(ctx, reinterpret_cast<unsigned char*>(out.data()), &n1,
                         reinterpret_cast<const unsigned char*>(in.data()), static_cast<int>(in.size())) != 1 ||
        EVP_CipherFinal_ex(ctx, reinterpret_cast<unsigned char*>(out.data()) + n1, &n2) != 1)
        return std::nullopt;
    out.resize(static_cast<size_t>(n1 + n2));
    return out;
}

std::string b64(const std::string& bytes) {
    std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                            reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
    out.resize(static_cast<size_t>(n));
    return out;
}

std::string unb64(const std::string& text) {
    std::string out(text.size() / 4 * 3 + 3, '\0');
    int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                            reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
    if (n < 0) return {};
    size_t len = static_cast<size_t>(n) - (text.ends_with("==") ? 2 : text.ends_with("=") ? 1 : 0);
    out.resize(len);
    return out;
}

std::string keyOf(const std::string& text) { return (text + std::string(24, '0')).substr(0, 24); }

std::string shortened(const std::string& t) { return t.substr(0, 3) + t.substr(4, 2) + t.substr(7); }

std::string escaped(const std::string& s) {
    char* e = curl_easy_escape(nullptr, s.c_str(), static_cast<int>(s.size()));
    std::string out(e);
    curl_free(e);
    return out;
}

// The bare road's handle, headers and cipher context, kept for the process.
struct Bare {
    std::string baseBody;
    CURL* easy = curl_easy_init();
    curl_slist* headers = nullptr;
    std::string sink;
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    Bare() {
        for (const auto& [k, v] : BaseEngine::addBaseParams())
            baseBody += (baseBody.empty() ? "" : "&") + k + "=" + escaped(v);
        headers = curl_slist_append(nullptr, "Content-Type: application/x-www-form-urlencoded; charset=utf-8");
        headers = curl_slist_append(headers, "Expect:");
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, collect);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, &sink);
    }
    bool post(const std::string& url, const std::string& body) {
        sink.clear();
        curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, body.c_str());
        long status = 0;
        return curl_easy_perform(easy) == CURLE_OK &&
               (curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status), status == 200);
    }
};

bool bareExchange() {
    World& w = world();
    static Bare* bare = new Bare();
    bool ok = bare->post(w.keyPairUrl, bare->baseBody);
    auto pair = ok ? nlohmann::json::parse(bare->sink, nullptr, false) : nlohmann::json();
    if (!pair.is_array() || pair.size() != 2) return false;
    const std::string requestKey = keyOf(shortened(pair[0].get<std::string>()));
    const std::string replyKey = keyOf(shortened(pair[1].get<std::string>()));
    std::string body = bare->baseBody;
    for (int f = 0; f < 5; ++f)
        body += std::string("&") + kFieldNames[f] + "=" +
                escaped(b64(des3(true, kPlain[f], requestKey, w.initVector, bare->ctx).value_or("")));
    if (!bare->post(w.recordsUrl, body)) return false;
    auto reply = nlohmann::json::parse(bare->sink, nullptr, false);
    return !reply.is_discarded() && readRecords(reply, [&](const std::string& v) {
        return des3(false, unb64(v), replyKey, w.initVector, bare->ctx).has_value();
    });
}

void BM_BareProtectedExchange(benchmark::State& state) {
    for (auto _ : state)
        if (!bareExchange()) {
            state.SkipWithError("exchange failed");
            break;
        }
}
BENCHMARK(BM_BareProtectedExchange)->UseRealTime()->MinTime(1.0);

} // namespace

int main(int argc, char** argv) {
    return bench::runWithRatio(argc, argv,
                               "protected exchange (key pair, 5 fields out, 100 x 5 fields back; vs libcurl + OpenSSL)",
                               clientExchange, bareExchange);
}
