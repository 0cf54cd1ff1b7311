#pragma once
// The shape the three proof data centres share: one process-wide instance created on first
// use, holding the one engine that serves every submission of its proof, and the key-pair
// fetch that precedes each submission. Each data centre adds its own submission.
#include <memory>

#include "classes/common/SharedInstance.h"
#include "classes/passengers/proof/CertificateSubmitEngine.h"

template <class Engine>
class CertificateDataCenter {
public:
    static std::shared_ptr<CertificateDataCenter> sharedInstance() { return holder().get(); }

    static void getSecretFromTovane3g(CertificateSubmitEngine::Success success,
                                      CertificateSubmitEngine::TextError error) {
        sharedInstance()->currentEngine()->getSecretFromTovane3g(std::move(success), std::move(error));
    }

    std::shared_ptr<Engine> currentEngine() const { return currentEngine_; }

private:
    static SharedInstance<CertificateDataCenter>& holder() {
        static SharedInstance<CertificateDataCenter> instance;
        return instance;
    }
    std::shared_ptr<Engine> currentEngine_ = std::make_shared<Engine>();
};
