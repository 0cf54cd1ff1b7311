/*
 * Hands out the one CouponService that callers share through a process-wide holder.
 */
#include "classes/account/coupon/CouponService.h"

#include "classes/common/SharedInstance.h"

namespace {
SharedInstance<CouponService> couponServiceHolder;
}

std::shared_ptr<CouponService> CouponService::getInstance() { return couponServiceHolder.get(); }
