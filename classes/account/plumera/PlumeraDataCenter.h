#pragma once
// The loyalty-membership requests as callers use them: each call makes its own engine. The
// finish handler gets one result dictionary, on the main thread, whatever thread asked.
#include <memory>
#include <string>

#include "classes/account/plumera/PlumeraEngine.h"

class PlumeraDataCenter {
public:
    using FinishBlock = PlumeraEngine::FinishBlock;

    void getSmsCodeForPlumera(const std::string& phoneNo, FinishBlock finish);
    void sendPlumeraApply(const PlumeraAskFor& ask, FinishBlock finish);
    // A registration record (see PlumeraEngine::sendPlumeraRegisterRequest).
    template <class RegisterForm>
    void sendPlumeraRegister(const RegisterForm& form, FinishBlock finish) {
        std::make_shared<PlumeraEngine>()->sendPlumeraRegisterRequest(form, forward(std::move(finish)));
    }

private:
    static FinishBlock forward(FinishBlock finish);
};
