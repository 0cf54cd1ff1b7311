/*
 * Hands out the shared coupon page through a function-local holder, built on first use.
 */
#include "classes/services/hotel/hotleYhqRes.h"

#include "classes/common/SharedInstance.h"

namespace {
SharedInstance<hotleYhqRes>& hotelCouponPageHolder() {
    static SharedInstance<hotleYhqRes> holder;
    return holder;
}
} // namespace

std::shared_ptr<hotleYhqRes> hotleYhqRes::getInstance() { return hotelCouponPageHolder().get(); }
