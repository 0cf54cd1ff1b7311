#pragma once
// The one entry of the sub-order requests: a process-wide instance over one engine, which
// passes each request and its handlers on unchanged.
#include <memory>

#include "classes/flights/products/IncrementServiceForListEngine.h"

class IncrementServiceForListDataCenter {
public:
    using Params = BaseEngine::Params;
    using ErrorHandler = IncrementServiceForListEngine::ErrorHandler;

    IncrementServiceForListDataCenter();
    static std::shared_ptr<IncrementServiceForListDataCenter> sharedInstance();

    static void getIncrementServiceList_DataCenter(const Params& fields,
                                                   std::function<void(const IncrementSubOrder&)> success,
                                                   ErrorHandler error);
    static void cancelIncrementServices_DataCenter(const Params& fields,
                                                   std::function<void(const nlohmann::json&)> success,
                                                   ErrorHandler error);

    std::shared_ptr<IncrementServiceForListEngine> currentEngine() const { return currentEngine_; }

private:
    std::shared_ptr<IncrementServiceForListEngine> currentEngine_;
};
