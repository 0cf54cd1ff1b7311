#pragma once
// What the three proof submissions share. A proof is one JSON object, the base fields with the
// member's proof object under its wrapper key, enciphered whole with the request text of a key
// pair fetched just before and sent as the one field "data", with the photo as the JPEG part
// "media" where the member has one. The reply is plain JSON in the e-business envelope.
// Exactly one handler is called, on the main thread: a reply that is no JSON object ends as
// the network message like a transport failure, so no screen is left waiting.
#include <functional>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "classes/common/BaseEngine.h"
#include "classes/passengers/proof/CertificateArgument.h"

class CertificateSubmitEngine : public BaseEngine {
public:
    using Success = std::function<void(const nlohmann::json&)>;
    using TextError = std::function<void(const std::string&)>;
    // A refusal's reply ("ifSuccess" other than "Y").
    using Refusal = std::function<void(const nlohmann::json&)>;

    // The key pair: success hears {"ResponeseData": [request text, reply text]}; a reply that
    // is not two texts ends as the network message.
    void getSecretFromTovane3g(Success success, TextError error);

    // The fields every proof object holds, each through convertEmpty.
    static nlohmann::json proofObject(const CertificateArgument& argument);

    struct Photo {
        std::string jpeg;
        std::string fileName;
    };

protected:
    void submitProof(const std::string& path, const std::string& wrapper, nlohmann::json proof,
                     const std::string& encodeKey, const std::optional<Photo>& photo, Success success,
                     Refusal refusal, TextError error);
};
