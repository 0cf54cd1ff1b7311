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
    // A registration that applies too (see PlumeraEngine::sendPlumeraRegisterRequest).
    void sendPlumeraRegister(const RegisterArguments& form, FinishBlock finish);

private:
    static FinishBlock forward(FinishBlock finish);
};
