/*
 * Hands each device random key pairs, remembers the latest ones and opens a device's texts by
 * trying them in turn. The pairs and the ETag setting are shared between the request handlers and
 * the test, so they are touched only under mutex_. A device must fetch a pair before its texts can
 * be opened, and forgetPairs undoes that.
 */
#include "hostsim/protocol/HostProtocol.h"

#include <random>

#include <nlohmann/json.hpp>

#include "hostsim/FakeHost.h"

namespace hostsim {

namespace {
std::string randomText(std::size_t n) {
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    thread_local std::mt19937 rng{std::random_device{}()};
    // The size counts the closing zero byte, so the last of the 62 characters has index 61, which
    // is 63 - 2.
    std::uniform_int_distribution<std::size_t> pick(0, sizeof(alphabet) - 2);
    std::string out;
    for (std::size_t i = 0; i < n; ++i) out += alphabet[pick(rng)];
    return out;
}
} // namespace

HostProtocol::KeyPair HostProtocol::issuePair(const std::string& deviceSN) {
    // 26 characters shortened by two give exactly the 24 of a field key.
    KeyPair pair{randomText(26), randomText(26)};
    std::lock_guard lock(mutex_);
    auto& list = pairs_[deviceSN];
    // The newest pair stands first, so the oldest drops off the end. issued_ keeps the same order
    // across devices with four times the room. Requests without a serial number share the list
    // under the empty name.
    list.push_front(pair);
    if (list.size() > kRememberedPairs) list.pop_back();
    issued_.push_front(pair);
    if (issued_.size() > 4 * kRememberedPairs) issued_.pop_back();
    return pair;
}

std::deque<HostProtocol::KeyPair> HostProtocol::issuedPairs() const {
    std::lock_guard lock(mutex_);
    return issued_;
}

void HostProtocol::forgetPairs() {
    std::lock_guard lock(mutex_);
    pairs_.clear();
    issued_.clear();
}

// Returns a copy, so that the trial deciphering runs without the lock. Using find leaves no empty
// entry behind for an unknown device.
std::deque<HostProtocol::KeyPair> HostProtocol::pairsFor(const std::string& deviceSN) const {
    std::lock_guard lock(mutex_);
    auto it = pairs_.find(deviceSN);
    return it == pairs_.end() ? std::deque<KeyPair>{} : it->second;
}

std::optional<HostProtocol::Found> HostProtocol::decipherField(const std::string& deviceSN,
                                                               const std::string& text) const {
    // Older pairs are tried too, so a text enciphered just before a newer pair was issued still
    // opens.
    for (const auto& pair : pairsFor(deviceSN))
        if (auto plain = cipher_.decryptField(text, HostCipher::shorten(pair.first)))
            return Found{*plain, pair};
    return std::nullopt;
}

std::optional<HostProtocol::Found> HostProtocol::decipherMessage(const std::string& deviceSN,
                                                                 const std::string& data) const {
    // The pair changes only the vector here, so a wrong one may still give readable text with a
    // spoilt start. Requiring valid JSON rejects such a result and lets the next pair be tried.
    for (const auto& pair : pairsFor(deviceSN))
        if (auto plain = cipher_.decryptMessage(data, pair.first))
            if (!nlohmann::json::parse(*plain, nullptr, false).is_discarded())
                return Found{*plain, pair};
    return std::nullopt;
}

void HostProtocol::setETagKnob(ETagKnob knob, std::string newTag) {
    // Setting and tag change under one lock, so a reply cannot combine the new one with the old
    // other.
    std::lock_guard lock(mutex_);
    knob_ = knob;
    newTag_ = std::move(newTag);
}

std::pair<HostProtocol::ETagKnob, std::string> HostProtocol::knob() const {
    std::lock_guard lock(mutex_);
    return {knob_, newTag_};
}

// The form field wins over the query, and a request with neither gives an empty serial number.
std::string HostProtocol::deviceSNOf(const Request& r) {
    if (auto it = r.form.find("deviceSN"); it != r.form.end()) return it->second;
    if (auto it = r.query.find("deviceSN"); it != r.query.end()) return it->second;
    return {};
}

std::string HostProtocol::echoBody(const Request& r) {
    nlohmann::json headers = nlohmann::json::object();
    for (const auto& [k, v] : r.headers) headers[k] = v;
    return nlohmann::json{{"method", r.method},
                          {"path", r.path},
                          {"query", r.query},
                          {"fields", r.form},
                          {"headers", headers},
                          {"body", r.body}}
        .dump();
}

std::shared_ptr<HostProtocol> installProtocol(FakeHost& host, CipherKeys keys) {
    auto protocol = std::make_shared<HostProtocol>(std::move(keys));
    // The handlers do not keep the object alive. The caller must hold the returned pointer, or
    // these routes answer 503.
    std::weak_ptr<HostProtocol> weak = protocol;
    // The key-pair reply is never tagged.
    host.route(HostProtocol::kKeyPairPath, [weak](const Request& r) {
        auto p = weak.lock();
        if (!p) return Reply::status(503);
        auto pair = p->issuePair(HostProtocol::deviceSNOf(r));
        return Reply::json(nlohmann::json::array({pair.first, pair.second}));
    });
    auto echo = [weak](const Request& r) {
        auto p = weak.lock();
        if (!p) return Reply::status(503);
        Reply reply = Reply::text(200, HostProtocol::echoBody(r), {{"Content-Type", "application/json"}});
        // Read anew for each request, so a test can switch it between two calls. The outcome
        // travels in the Etag header's value: for NotModified the body is emptied, but the HTTP
        // status stays 200.
        auto [knob, tag] = p->knob();
        switch (knob) {
        case HostProtocol::ETagKnob::Absent: break;
        case HostProtocol::ETagKnob::NoCache: reply = reply.withHeader("Etag", "200"); break;
        case HostProtocol::ETagKnob::NotModified:
            reply.body.clear();
            reply = reply.withHeader("Etag", "304");
            break;
        case HostProtocol::ETagKnob::NewTag: reply = reply.withHeader("Etag", tag); break;
        }
        return reply;
    };
    host.route(HostProtocol::kMainEchoPath, echo);
    host.route(HostProtocol::kEBusinessEchoPath, echo);
    return protocol;
}

} // namespace hostsim
