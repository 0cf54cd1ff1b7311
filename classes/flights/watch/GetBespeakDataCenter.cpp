/*
 * Four forwarding calls pass a screen's request and its handlers to the engine that the shared
 * instance created in its constructor. Nothing is checked or stored on the way, so an empty
 * handler or an incomplete watch reaches the engine as given.
 */
#include "classes/flights/watch/GetBespeakDataCenter.h"

#include "classes/common/SharedInstance.h"

namespace {
// The holder is a function-local static, so it is built on the first call and that first
// construction is thread-safe; code running during static initialization can already use it.
SharedInstance<GetBespeakDataCenter>& bespeakHolder() {
    static SharedInstance<GetBespeakDataCenter> holder;
    return holder;
}
} // namespace

std::shared_ptr<GetBespeakDataCenter> GetBespeakDataCenter::sharedInstance() { return bespeakHolder().get(); }

void GetBespeakDataCenter::getBespeakData(const Bespeak& arg, GetBespeakEngine::ListHandler success,
                                          GetBespeakEngine::ErrorHandler error) {
    currentEngine_->getBespeakData(arg, std::move(success), std::move(error));
}

void GetBespeakDataCenter::addBespeakData(const Bespeak& watch, GetBespeakEngine::ReplyHandler success,
                                          GetBespeakEngine::ErrorHandler error) {
    currentEngine_->addBespeakData(watch, std::move(success), std::move(error));
}

void GetBespeakDataCenter::updateBespeakData(const Bespeak& watch, GetBespeakEngine::ReplyHandler success,
                                             GetBespeakEngine::ErrorHandler error) {
    currentEngine_->updateBespeakData(watch, std::move(success), std::move(error));
}

void GetBespeakDataCenter::deleteBespeak(const std::string& bespeakId, GetBespeakEngine::ReplyHandler success,
                                         GetBespeakEngine::ErrorHandler error) {
    currentEngine_->deleteBespeak(bespeakId, std::move(success), std::move(error));
}
