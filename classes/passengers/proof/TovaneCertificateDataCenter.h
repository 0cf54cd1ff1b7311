#pragma once
// The way of the screens to the own-airline flight proof: the shared key-pair fetch, then the
// submission through the process-wide engine.
#include "classes/passengers/proof/CertificateDataCenter.h"
#include "classes/passengers/proof/TovaneCertificateEngine.h"

class TovaneCertificateDataCenter : public CertificateDataCenter<TovaneCertificateEngine> {
public:
    static void tovaneCertificateSubmit(const TovaneCertificateArguments& argument, CertificateSubmitEngine::Success success, CertificateSubmitEngine::TextError error) {
        sharedInstance()->currentEngine()->tovaneCertificateSubmit(argument, std::move(success), std::move(error));
    }
};
