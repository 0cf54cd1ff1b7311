#pragma once
// The two blocking queries to the main service behind CouponService: the signed-in customer's
// coupons by status group and one system parameter by key. Each waits for the reply on the
// calling (background) thread and raises on failure: the transport's exception unchanged, and
// a NamedException "ERROR" for a refused or unreadable reply, whose reason is the host's
// "errCode" (the network message when the host gave none, so that an alert always says why).
#include <map>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "classes/account/coupon/CouponData.h"
#include "classes/account/coupon/CouponRes.h"
#include "classes/account/coupon/SysParm.h"

class GetCouponData {
public:
    static constexpr const char* kCouponPath = "tovane3g/remote/wr/coupon.wr?action=queryYouhuiquanCust";
    static constexpr const char* kSysParmPath = "tovane3g/remote/wr/act.wr?action=processGetSysparamHasRemark";

    static std::shared_ptr<GetCouponData> getInstance();

    // The reply parsed as JSON, nothing when the body is not JSON. A `personal` reply stays out
    // of the tag cache (HttpRequest::setPersonal).
    std::optional<nlohmann::json> getResultDic(const std::map<std::string, std::string>& fields,
                                               const std::string& urlKey, bool personal = false);
    // "2,4" (usable and expired) for `viewNo` "0" in any case, else "3" (used).
    static std::string statusGroup(const std::string& viewNo);
    CouponResult getCouponData(CouponData& arg);
    SysParm getSysParmByKey(const SysParm& arg);

    // One listed coupon from a reply element.
    static CouponData couponFrom(const nlohmann::json& element);
};
