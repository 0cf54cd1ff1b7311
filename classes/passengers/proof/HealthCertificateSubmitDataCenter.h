#pragma once
// The way of the screens to the health-certificate proof: the shared key-pair fetch, then the
// submission through the process-wide engine.
#include "classes/passengers/proof/CertificateDataCenter.h"
#include "classes/passengers/proof/HealthCertificateSubmitEngine.h"

class HealthCertificateSubmitDataCenter : public CertificateDataCenter<HealthCertificateSubmitEngine> {
public:
    static void healthCertificateSubmit(const HealthArgument& argument, CertificateSubmitEngine::Success success, CertificateSubmitEngine::TextError error) {
        sharedInstance()->currentEngine()->healthCertificateSubmit(argument, std::move(success), std::move(error));
    }
};
