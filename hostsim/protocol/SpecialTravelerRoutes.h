#pragma once
// The special-traveller module on the fake host: the three proofs of a saved passenger over 70
// (health certificate, flight on the airline, flight on another airline). Each request carries
// one field "data", the whole request enciphered under the request text of the key pair, and,
// for the two proofs with a photo, a JPEG part "media" with its file name. The host checks
// what it receives (deciphers, base fields, the member's wrapper, one "birthday", the photo or
// its absence) and refuses with "N" and a description otherwise; an accepted proof is kept for
// the test and answered "Y", or with whatever answer the test queued for that path.
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "hostsim/Reply.h"
#include "hostsim/Request.h"
#include "hostsim/protocol/HostCipher.h"

namespace hostsim {

class FakeHost;

class SpecialTravelerHost {
public:
    using KeyPair = std::pair<std::string, std::string>;

    static constexpr const char* kKeyPairPath = "tovane3g/remote/wr/act.wr?action=movieStar";
    static constexpr const char* kHealthPath = "ZOzedevidIruvurir/m/specialTraveler/commitHealthInfo";
    static constexpr const char* kTovanePath = "ZOzedevidIruvurir/m/specialTraveler/commitFltByTovaneAirlinesInfo";
    static constexpr const char* kOtherPath = "ZOzedevidIruvurir/m/specialTraveler/commitFltByOtherAirlinesInfo";

    // One accepted proof: the deciphered request and the photo part when one came.
    struct Proof {
        std::string path;
        nlohmann::json document;
        std::optional<Part> media;
    };

    SpecialTravelerHost(CipherKeys keys, KeyPair pair);

    const KeyPair& pair() const { return pair_; }
    // The next accepted proof on `path` is answered with `reply` (one per call, in order).
    void answerNext(const std::string& path, Reply reply);
    std::vector<Proof> proofs() const;

    Reply submit(const Request& r, const std::string& path);

private:
    // The refusal's text, or nothing when the request is as the member sends it.
    std::optional<std::string> examine(const Request& r, const std::string& path, const std::string& plain,
                                       const nlohmann::json& document) const;

    HostCipher cipher_;
    KeyPair pair_;
    mutable std::mutex mutex_;
    std::map<std::string, std::deque<Reply>> answers_;
    std::vector<Proof> proofs_;
};

// Serves the three proofs and the key-pair endpoint (handing out `pair`) on `host`.
std::shared_ptr<SpecialTravelerHost> installSpecialTraveler(FakeHost& host, CipherKeys keys,
                                                            SpecialTravelerHost::KeyPair pair);

// The host's refusal texts.
inline constexpr const char* kProofUnreadableText = "证明材料无法识别";
inline constexpr const char* kProofIncompleteText = "证明材料不完整";

} // namespace hostsim
