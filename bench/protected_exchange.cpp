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
#include "bench/BareExchange.h"
#include "bench/RatioMain.h"
#include "hostsim/FakeHost.h"
#include "hostsim/protocol/HostProtocol.h"
#include "platform/foundation/Keychain.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Sandbox.h"

namespace {

constexpr const char* kRecordsPath = "tovane3g/remote/wr/benchRecords.wr?action=query";
// The host builds this many records and readRecords demands exactly this many, so both ends of the
// exchange follow the one constant.
constexpr int kRecords = 100;
// Names and plain texts pair up by index: entry 3 sends "Y" as "cabin". Both arrays must keep the
// same length and order, and the loops that count to 5 rely on it.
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

// Builds the shared host, addresses and cipher settings at the first call and returns the same
// object afterwards, so both roads talk to one server. The object is never deleted, so no
// destructor of it runs at exit.
World& world() {
    static World* w = [] {
        auto* w = new World();
        const auto home = bench::temporary("lanyu-bench");
        foundation::Sandbox::setRoot(home / "home");
        foundation::Keychain::setFilePath(home / "keychain.json");
        w->fieldKey = DeploymentConfig::text(DeploymentConfig::kFieldKey);
        w->initVector = DeploymentConfig::text(DeploymentConfig::kInitVector);
        w->host.start();
        w->protocol = hostsim::installProtocol(
            w->host, {w->fieldKey, DeploymentConfig::text(DeploymentConfig::kMessageKey), w->initVector});
        // The host keeps the route's handler, so a strong pointer in it would hold the protocol
        // alive as long as the route. The handler locks the weak one for each request, and a
        // protocol that is gone ends in the 400 below.
        std::weak_ptr<hostsim::HostProtocol> weak = w->protocol;
        w->host.route("POST", kRecordsPath, [weak](const hostsim::Request& r) {
            auto p = weak.lock();
            const std::string sn = hostsim::HostProtocol::deviceSNOf(r);
            std::optional<hostsim::HostProtocol::KeyPair> pair;
            // One field that does not decipher refuses the whole request. Passing the loop
            // therefore proves that p is set and that pair holds a value, which the lines below
            // dereference without a check.
            for (const char* name : kFieldNames) {
                auto found = p ? p->decipherField(sn, r.field(name)) : std::nullopt;
                if (!found) return hostsim::Reply::status(400);
                pair = found->pair;
            }
            // The second text of the pair enciphers the reply; the first is the one the senders
            // use for the request fields.
            const std::string replyKey = hostsim::HostCipher::shorten(pair->second);
            nlohmann::json records = nlohmann::json::array();
            for (int i = 0; i < kRecords; ++i) {
                nlohmann::json rec;
                // The record's index is appended to each plain text, so record 7 carries "PEK7"
                // and "SHA7". A reply costs 100 x 5 = 500 encipherings here and as many
                // decipherings on the receiving side.
                for (int f = 0; f < 5; ++f)
                    rec[kFieldNames[f]] = p->cipher().encryptField(std::string(kPlain[f]) + std::to_string(i), replyKey);
                records.push_back(std::move(rec));
            }
            return hostsim::Reply::json({{"statusCode", "Y"}, {"records", std::move(records)}});
        });
        // The port is known only once the host has started, and the two addresses below are built
        // from this root, so the three steps must stay in this order.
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
    // A reply with fewer or more records counts as a failed exchange, so a cheaper reply cannot
    // pass for a fast one.
    if (!records.is_array() || records.size() != kRecords) return false;
    for (const auto& rec : records)
        for (const char* name : kFieldNames)
            if (!decrypt(rec[name].get<std::string>())) return false;
    return true;
}

// Turns the client's asynchronous road into one blocking call. The key pair's handler builds and
// enqueues the second request, whose handlers set done, while the run loop turns until then. Both
// failure handlers set only done, so ok stays false.
bool clientExchange() {
    World& w = world();
    // Kept across calls, so the engine's set-up is paid once and not in each measured exchange.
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
            // replyKey is copied because it is a local of the key pair's handler, which can have
            // returned before the reply arrives.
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
    // False when 10 seconds pass without an answer, as well as when the exchange ended with ok
    // unset.
    return foundation::RunLoop::main().runUntil([&] { return done; }, 10.0) && ok;
}

void BM_ClientProtectedExchange(benchmark::State& state) {
    for (auto _ : state)
        if (!clientExchange()) {
            state.SkipWithError("exchange failed");
            break;
        }
    // Work still queued on the main loop is run after the timed loop, so it is neither counted
    // here nor left for the next benchmark.
    foundation::RunLoop::main().runUntilIdle();
}
// Real time, because much of an exchange is spent waiting for the host, which the thread's CPU
// time would leave out.
BENCHMARK(BM_ClientProtectedExchange)->UseRealTime()->MinTime(1.0);

// ---- bare libcurl and OpenSSL ----

using bench::b64;
using bench::des3;
using bench::escaped;
using bench::keyOf;
using bench::shortened;

bool bareExchange() {
    World& w = world();
    // One poster serves all calls, matching the client's static engine.
    static auto* bare = new bench::BarePoster();
    bool ok = bare->post(w.keyPairUrl, bare->baseBody);
    // With exceptions off, bad JSON gives a discarded value, and a failed post gives null. Neither
    // is an array, so the next line refuses both.
    auto pair = ok ? nlohmann::json::parse(bare->sink, nullptr, false) : nlohmann::json();
    if (!pair.is_array() || pair.size() != 2) return false;
    // Both keys are taken out before the second post, since bare->sink then holds the records
    // reply instead. Each is prepared once per exchange and reused for its fields.
    const std::string requestKey = keyOf(shortened(pair[0].get<std::string>()));
    const std::string replyKey = keyOf(shortened(pair[1].get<std::string>()));
    // Works on a copy, because baseBody is the start of both posts in every exchange. Base64 can
    // contain "+", "/" and "=", which have meanings of their own in a form body, hence the
    // escaping of each value.
    std::string body = bare->baseBody;
    for (int f = 0; f < 5; ++f)
        body += std::string("&") + kFieldNames[f] + "=" +
                escaped(b64(des3(true, kPlain[f], requestKey, w.initVector, bare->cipher).value_or("")));
    if (!bare->post(w.recordsUrl, body)) return false;
    auto reply = nlohmann::json::parse(bare->sink, nullptr, false);
    return !reply.is_discarded() && readRecords(reply, [&](const std::string& v) {
        return bench::decipherField(v, replyKey, w.initVector, bare->cipher).has_value();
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
    // Takes the exchange functions themselves, beside the registered benchmarks, for the
    // interleaved rounds.
    return bench::runWithRatio(argc, argv,
                               "protected exchange (key pair, 5 fields out, 100 x 5 fields back; vs libcurl + OpenSSL)", 1.10,
                               clientExchange, bareExchange);
}
