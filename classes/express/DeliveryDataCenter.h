#pragma once
// The one entry of the express requests: makes sure a request key pair is at hand (fetching
// one when none is held) and hands each request to the one engine. The pair lives in memory
// for the process; it is dropped when a reply cannot be deciphered or read, so the next request
// fetches a fresh one. A request may say when it is no longer wanted: one still waiting for
// the pair is then not sent at all (the screen that asked has been left).
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "classes/express/DeliveryEngine.h"

class DeliveryDataCenter {
public:
    using Params = BaseEngine::Params;
    using ErrorHandler = DeliveryEngine::ErrorHandler;
    using StillWanted = std::function<bool()>;

    static std::shared_ptr<DeliveryDataCenter> sharedInstance();

    static void postDeliveryOrder_DataCenter(const Params& fields, std::function<void(const std::string&)> success,
                                             ErrorHandler error, StillWanted stillWanted = {});
    static void requestDeliveryList_DataCenter(const Params& fields, std::function<void(const ExpressPage&)> success,
                                               ErrorHandler error);
    static void requestDeliveryDetail_DataCenter(const Params& fields,
                                                 std::function<void(const ExpressDetails&)> success,
                                                 ErrorHandler error);

    std::shared_ptr<DeliveryEngine> currentEngine() const { return currentEngine_; }
    void setCurrentEngine(std::shared_ptr<DeliveryEngine> e) { currentEngine_ = std::move(e); }
    const std::optional<std::vector<std::string>>& passwordArray() const { return passwordArray_; }
    void setPasswordArray(std::optional<std::vector<std::string>> p) { passwordArray_ = std::move(p); }

    DeliveryDataCenter();

private:
    // Runs `send` with the held pair, or with a freshly fetched one.
    static void withPair(std::function<void(DeliveryEngine&, const DeliveryEngine::KeyPair&)> send,
                         ErrorHandler error, StillWanted stillWanted);

    std::shared_ptr<DeliveryEngine> currentEngine_;
    std::optional<std::vector<std::string>> passwordArray_;
};
