#pragma once
// The health-certificate proof: wrapper "healthCert" with the issue date, and the photo. A
// refusal reaches the error handler as the host's description (empty when it gave none).
#include "classes/passengers/proof/CertificateSubmitEngine.h"
#include "classes/passengers/proof/HealthArgument.h"

class HealthCertificateSubmitEngine : public CertificateSubmitEngine {
public:
    static constexpr const char* kPath = "ZOzedevidIruvurir/m/specialTraveler/commitHealthInfo";
    void healthCertificateSubmit(const HealthArgument& argument, Success success, TextError error);
};
