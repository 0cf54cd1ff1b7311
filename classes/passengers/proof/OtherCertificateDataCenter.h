#pragma once
// The way of the screens to the other-airline flight proof: the shared key-pair fetch, then the
// submission through the process-wide engine.
#include "classes/passengers/proof/CertificateDataCenter.h"
#include "classes/passengers/proof/OtherCertificateEngine.h"

class OtherCertificateDataCenter : public CertificateDataCenter<OtherCertificateEngine> {
public:
    static void otherCertificateSubmit(const OrtherCertificateArguments& argument, CertificateSubmitEngine::Success success, OtherCertificateEngine::TextOrReply error) {
        sharedInstance()->currentEngine()->otherCertificateSubmit(argument, std::move(success), std::move(error));
    }
};
