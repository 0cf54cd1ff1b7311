#pragma once
// The protocol mechanics of the airline's main service on the fake host: the request key pair
// (two texts of 26 characters, remembered per "deviceSN"), an echo path on both roots that
// answers with what it received, the ETag knob of those echo replies, and the host's side of
// the field and whole-message ciphers. Requests do not say which key pair they used, so the
// host tries the pairs it issued to that device, newest first.
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

#include "hostsim/protocol/HostCipher.h"

namespace hostsim {

class FakeHost;
struct Request;

class HostProtocol {
public:
    using KeyPair = std::pair<std::string, std::string>; // [request text, reply text]

    static constexpr const char* kKeyPairPath = "tovane3g/remote/wr/act.wr?action=movieStar";
    static constexpr const char* kMainEchoPath = "tovane3g/remote/wr/echo.wr?action=echo";
    static constexpr const char* kEBusinessEchoPath = "ZOzedevidIruvurir/m/echo/echo";
    static constexpr std::size_t kRememberedPairs = 8;

    // What the echo replies say in their "Etag" header.
    enum class ETagKnob { Absent, NoCache /* "200" */, NotModified /* "304", empty body */, NewTag };

    explicit HostProtocol(CipherKeys keys) : cipher_(std::move(keys)) {}

    const HostCipher& cipher() const { return cipher_; }
    KeyPair issuePair(const std::string& deviceSN);
    // Newest first.
    std::deque<KeyPair> pairsFor(const std::string& deviceSN) const;
    // Every device's pairs, newest first: an envelope with no field outside it names no device.
    std::deque<KeyPair> issuedPairs() const;
    // Forgets every pair issued so far, as a restarted host would.
    void forgetPairs();

    // The first of the device's pairs whose shortened request text deciphers the field (or,
    // for the message, whose request text deciphers it to JSON); nothing when none does.
    struct Found {
        std::string plain;
        KeyPair pair;
    };
    std::optional<Found> decipherField(const std::string& deviceSN, const std::string& text) const;
    std::optional<Found> decipherMessage(const std::string& deviceSN, const std::string& data) const;

    void setETagKnob(ETagKnob knob, std::string newTag = {});

    // {"method", "path", "query", "fields", "headers"} of a request, as the echo path answers.
    static std::string echoBody(const Request& r);
    // "deviceSN" from the form body, else from the query (the synchronous path sends no body).
    static std::string deviceSNOf(const Request& r);

private:
    friend std::shared_ptr<HostProtocol> installProtocol(FakeHost& host, CipherKeys keys);
    std::pair<ETagKnob, std::string> knob() const;

    HostCipher cipher_;
    mutable std::mutex mutex_;
    std::map<std::string, std::deque<KeyPair>> pairs_;
    std::deque<KeyPair> issued_;
    ETagKnob knob_ = ETagKnob::Absent;
    std::string newTag_;
};

// Serves the key-pair endpoint and the two echo paths on `host`; the returned object stays
// valid while the host runs (the routes share it).
std::shared_ptr<HostProtocol> installProtocol(FakeHost& host, CipherKeys keys);

} // namespace hostsim
