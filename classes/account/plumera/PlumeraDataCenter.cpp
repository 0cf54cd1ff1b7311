/*
 * Hands each request to a PlumeraEngine made for it, with the caller's callback wrapped by
 * forward().
 */
#include "classes/account/plumera/PlumeraDataCenter.h"

#include "platform/foundation/Dispatch.h"

// Turns an empty callback into one that does nothing, so the engine can call what it gets without
// testing it.
PlumeraDataCenter::FinishBlock PlumeraDataCenter::forward(FinishBlock finish) {
    return [finish](const nlohmann::json& result) {
        if (finish) finish(result);
    };
}

void PlumeraDataCenter::getSmsCodeForPlumera(const std::string& phoneNo, FinishBlock finish) {
    // Asked from a background thread by the application screen: requests start on the main loop.
    foundation::Dispatch::mainAsync([phoneNo, finish = forward(std::move(finish))] {
        std::make_shared<PlumeraEngine>()->getSmsCodeForPlumera(phoneNo, finish);
    });
}

void PlumeraDataCenter::sendPlumeraApply(const PlumeraAskFor& ask, FinishBlock finish) {
    // Starts on the calling thread, unlike the SMS request, so callers must be on the main one.
    std::make_shared<PlumeraEngine>()->sendPlumeraRequest(ask, forward(std::move(finish)));
}

void PlumeraDataCenter::sendPlumeraRegister(const RegisterArguments& form, FinishBlock finish) {
    std::make_shared<PlumeraEngine>()->sendPlumeraRegisterRequest(form, forward(std::move(finish)));
}
