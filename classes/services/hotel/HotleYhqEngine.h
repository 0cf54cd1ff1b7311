#pragma once
// The hotel site's coupon requests: how many coupons the user holds, and claiming coupons. The
// reply goes to the caller whole, under "ResponeseData", whatever its "statusCode" (the callers
// read it). An empty reply, or one that is no JSON, reports the coupon network text; a transport
// failure reports the failed operation's error text.
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "classes/common/BaseEngine.h"

class HotleYhqEngine : public BaseEngine {
public:
    static constexpr const char* kQueryPath = "tour3g/rest/coupon/queryCoupon";
    static constexpr const char* kClaimPath = "tour3g/rest/coupon/requestCoupon";

    using Success = std::function<void(const nlohmann::json&)>;
    using Error = std::function<void(const std::string&)>;

    static std::shared_ptr<HotleYhqEngine> initWithDefaultSetting() { return std::make_shared<HotleYhqEngine>(); }

    void queryCoupon(Success success, Error error);
    void getYHQ(const std::string& actType, const std::string& orderNo, Success success, Error error);

    static std::string networkText();

private:
    void post(const char* path, const Params& fields, Success success, Error error);
};
