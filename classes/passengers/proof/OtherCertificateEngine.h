#pragma once
// The proof of a flight on another airline: wrapper "otherAirlinesCert" with the document,
// the e-ticket and the flight date, and the photo. Its error handler hears either a text (a
// failure on the way) or the refusal's whole reply, whose "description" the form shows.
#include <functional>

#include "classes/passengers/proof/CertificateSubmitEngine.h"
#include "classes/passengers/proof/OrtherCertificateArguments.h"

class OtherCertificateEngine : public CertificateSubmitEngine {
public:
    static constexpr const char* kPath = "ZOzedevidIruvurir/m/specialTraveler/commitFltByOtherAirlinesInfo";
    // A JSON text, or the reply dictionary.
    using TextOrReply = std::function<void(const nlohmann::json&)>;
    void otherCertificateSubmit(const OrtherCertificateArguments& argument, Success success, TextOrReply error);
};
