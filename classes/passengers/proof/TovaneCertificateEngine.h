#pragma once
// The proof of a flight on the airline: wrapper "tovaneAirlinesCert" with the document of
// that flight, no photo. A refusal reaches the error handler as the host's description, or
// "提交失败" when it gave none (never the success wording).
#include "classes/passengers/proof/CertificateSubmitEngine.h"
#include "classes/passengers/proof/TovaneCertificateArguments.h"

class TovaneCertificateEngine : public CertificateSubmitEngine {
public:
    static constexpr const char* kPath = "ZOzedevidIruvurir/m/specialTraveler/commitFltByTovaneAirlinesInfo";
    void tovaneCertificateSubmit(const TovaneCertificateArguments& argument, Success success, TextError error);
    // The fields the two flight proofs add.
    static void addFlightDocument(nlohmann::json& proof, const TovaneCertificateArguments& argument);
};
