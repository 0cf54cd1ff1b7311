/*
 * Gives callers static functions for the sub-order requests, so they need neither an instance nor
 * an engine of their own. Each call takes the shared instance's engine and moves the handlers into
 * it; reading replies and reporting failures is left to the engine.
 */
#include "classes/flights/products/IncrementServiceForListDataCenter.h"

#include "classes/common/SharedInstance.h"

namespace {
SharedInstance<IncrementServiceForListDataCenter> subOrderCentre;
}

// The engine is made here and not replaced later, so currentEngine() never gives null.
IncrementServiceForListDataCenter::IncrementServiceForListDataCenter()
    : currentEngine_(IncrementServiceForListEngine::initWithDefaultSetting()) {}

std::shared_ptr<IncrementServiceForListDataCenter> IncrementServiceForListDataCenter::sharedInstance() {
    return subOrderCentre.get();
}

void IncrementServiceForListDataCenter::getIncrementServiceList_DataCenter(
    const Params& fields, std::function<void(const IncrementSubOrder&)> success, ErrorHandler error) {
    sharedInstance()->currentEngine()->getIncrementServiceList(fields, std::move(success), std::move(error));
}

void IncrementServiceForListDataCenter::cancelIncrementServices_DataCenter(
    const Params& fields, std::function<void(const nlohmann::json&)> success, ErrorHandler error) {
    sharedInstance()->currentEngine()->cancelIncrementServices(fields, std::move(success), std::move(error));
}
