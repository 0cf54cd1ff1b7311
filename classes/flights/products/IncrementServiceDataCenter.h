#pragma once
// The one entry of the post-booking product requests: a process-wide instance over one engine,
// which passes each request and its handlers on unchanged.
#include <memory>

#include "classes/flights/products/IncrementServiceEngine.h"

class IncrementServiceDataCenter {
public:
    using Params = BaseEngine::Params;
    using ErrorHandler = IncrementServiceEngine::ErrorHandler;
    using JsonHandler = IncrementServiceEngine::JsonHandler;

    IncrementServiceDataCenter();
    static std::shared_ptr<IncrementServiceDataCenter> sharedInstance();

    static void getIncrementService_DataCenter(const Params& fields, std::function<void(const IncrementOffers&)> success,
                                               ErrorHandler error);
    static void proIncrement_DataCenter(const Params& fields, JsonHandler success, ErrorHandler error);
    static void getPersonInfo_DataCenter(const Params& fields, JsonHandler success, ErrorHandler error);
    static void getImageFromUrl_DataCenter(const std::string& url, std::function<void(const foundation::Image&)> success,
                                           ErrorHandler error);

    std::shared_ptr<IncrementServiceEngine> currentEngine() const { return currentEngine_; }

private:
    std::shared_ptr<IncrementServiceEngine> currentEngine_;
};
