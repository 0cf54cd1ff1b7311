#pragma once
// The one entry of the hotel coupon requests, over one engine for the life of the process.
#include <memory>
#include <string>

#include "classes/services/hotel/HotleYhqEngine.h"

class HotleYhqDataCenter {
public:
    static std::shared_ptr<HotleYhqDataCenter> sharedInstance();

    HotleYhqDataCenter() : currentEngine_(HotleYhqEngine::initWithDefaultSetting()) {}

    void queryCoupon(HotleYhqEngine::Success success, HotleYhqEngine::Error error) {
        currentEngine_->queryCoupon(std::move(success), std::move(error));
    }
    void getYHQ(const std::string& actType, const std::string& orderNo, HotleYhqEngine::Success success,
                HotleYhqEngine::Error error) {
        currentEngine_->getYHQ(actType, orderNo, std::move(success), std::move(error));
    }

    std::shared_ptr<HotleYhqEngine> currentEngine() const { return currentEngine_; }

private:
    std::shared_ptr<HotleYhqEngine> currentEngine_;
};
