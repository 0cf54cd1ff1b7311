#include "classes/flights/products/IncrementServiceDataCenter.h"

#include "classes/common/SharedInstance.h"

namespace {
SharedInstance<IncrementServiceDataCenter> offerCentre;
}

IncrementServiceDataCenter::IncrementServiceDataCenter()
    : currentEngine_(IncrementServiceEngine::initWithDefaultSetting()) {}

std::shared_ptr<IncrementServiceDataCenter> IncrementServiceDataCenter::sharedInstance() { return offerCentre.get(); }

void IncrementServiceDataCenter::getIncrementService_DataCenter(const Params& fields,
                                                                std::function<void(const IncrementOffers&)> success,
                                                                ErrorHandler error) {
    sharedInstance()->currentEngine()->getIncrementService(fields, std::move(success), std::move(error));
}

void IncrementServiceDataCenter::proIncrement_DataCenter(const Params& fields, JsonHandler success, ErrorHandler error) {
    sharedInstance()->currentEngine()->proIncrement(fields, std::move(success), std::move(error));
}

void IncrementServiceDataCenter::getPersonInfo_DataCenter(const Params& fields, JsonHandler success, ErrorHandler error) {
    sharedInstance()->currentEngine()->getPersonInfo(fields, std::move(success), std::move(error));
}

void IncrementServiceDataCenter::getImageFromUrl_DataCenter(const std::string& url,
                                                            std::function<void(const foundation::Image&)> success,
                                                            ErrorHandler error) {
    sharedInstance()->currentEngine()->getImageFromUrl(url, std::move(success), std::move(error));
}
