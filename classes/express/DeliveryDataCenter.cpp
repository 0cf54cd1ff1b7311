/*
 * Puts a key pair in front of each express request. The three public calls wrap their engine call
 * in a function and give it to withPair, which runs it at once with the held pair or after
 * fetching one. The singleton holds the pair and the engine, and an unreadable reply clears the
 * pair through the engine's callback.
 */
#include "classes/express/DeliveryDataCenter.h"

#include "classes/common/SharedInstance.h"

namespace {
// Built on first use, so it does not depend on the order in which static objects of other files
// are set up.
SharedInstance<DeliveryDataCenter>& deliveryHolder() {
    static SharedInstance<DeliveryDataCenter> holder;
    return holder;
}
} // namespace

DeliveryDataCenter::DeliveryDataCenter() : currentEngine_(std::make_shared<DeliveryEngine>()) {
    // The engine outlives no data centre: it is the centre's own for the process.
    currentEngine_->onUnreadableReply = [] { sharedInstance()->setPasswordArray(std::nullopt); };
}

std::shared_ptr<DeliveryDataCenter> DeliveryDataCenter::sharedInstance() { return deliveryHolder().get(); }

void DeliveryDataCenter::withPair(std::function<void(DeliveryEngine&, const DeliveryEngine::KeyPair&)> send,
                                  ErrorHandler error, StillWanted stillWanted) {
    auto center = sharedInstance();
    auto engine = center->currentEngine();
    // Only a pair of exactly two keys is used; anything else is fetched anew. On this path the
    // request leaves immediately and stillWanted is not asked.
    if (center->passwordArray() && center->passwordArray()->size() == 2) {
        send(*engine, *center->passwordArray());
        return;
    }
    // The engine is captured, so the one that fetched the pair also sends the request, even if
    // currentEngine is replaced meanwhile.
    engine->requestSecret(
        [engine, send, stillWanted](const std::vector<std::string>& fetched) {
            std::vector<std::string> pair{fetched.at(0), fetched.at(1)};
            // Stored before the check below, so a pair fetched for an abandoned request still
            // serves the next one.
            sharedInstance()->setPasswordArray(pair);
            if (stillWanted && !stillWanted()) return;
            send(*engine, pair);
        },
        [error, stillWanted](const std::string& text) {
            // An abandoned request gets no answer at all, not even the error.
            if (stillWanted && !stillWanted()) return;
            if (error) error(text);
        });
}

void DeliveryDataCenter::postDeliveryOrder_DataCenter(const Params& fields,
                                                      std::function<void(const std::string&)> success,
                                                      ErrorHandler error, StillWanted stillWanted) {
    // Fields and handlers are captured by copy because the pair may arrive after the caller has
    // returned.
    withPair([fields, success, error](DeliveryEngine& e, const DeliveryEngine::KeyPair& pair) {
        e.postDeliveryOrder_Engine(fields, pair, success, error);
    }, error, std::move(stillWanted));
}

// Passes an empty stillWanted, which withPair treats as still wanted.
void DeliveryDataCenter::requestDeliveryList_DataCenter(const Params& fields,
                                                        std::function<void(const ExpressPage&)> success,
                                                        ErrorHandler error) {
    withPair([fields, success, error](DeliveryEngine& e, const DeliveryEngine::KeyPair& pair) {
        e.requestDeliveryList_Engine(fields, pair, success, error);
    }, error, {});
}

void DeliveryDataCenter::requestDeliveryDetail_DataCenter(const Params& fields,
                                                          std::function<void(const ExpressDetails&)> success,
                                                          ErrorHandler error) {
    withPair([fields, success, error](DeliveryEngine& e, const DeliveryEngine::KeyPair& pair) {
        e.requestDeliveryDetail_Engine(fields, pair, success, error);
    }, error, {});
}
