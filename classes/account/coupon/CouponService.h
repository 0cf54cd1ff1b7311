#pragma once
// What callers use for coupons and system parameters; the work is GetCouponData's. Both calls
// block and raise (see GetCouponData), so they belong on a background thread.
#include <memory>

#include "classes/account/coupon/GetCouponData.h"

class CouponService {
public:
    static constexpr const char* kRegisterTipCoupon = "REGISTER_TIP_COUPON";

    static std::shared_ptr<CouponService> getInstance();

    CouponResult getCouponData(CouponData& arg) { return GetCouponData::getInstance()->getCouponData(arg); }
    SysParm getSysParmByKey(const SysParm& arg) { return GetCouponData::getInstance()->getSysParmByKey(arg); }
};
