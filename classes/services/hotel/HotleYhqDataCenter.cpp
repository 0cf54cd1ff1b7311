/*
 * Hands out the shared coupon centre through a function-local holder, built on the first call and
 * then reused.
 */
#include "classes/services/hotel/HotleYhqDataCenter.h"

#include "classes/common/SharedInstance.h"

namespace {
SharedInstance<HotleYhqDataCenter>& hotelCouponCenterHolder() {
    static SharedInstance<HotleYhqDataCenter> holder;
    return holder;
}
} // namespace

std::shared_ptr<HotleYhqDataCenter> HotleYhqDataCenter::sharedInstance() { return hotelCouponCenterHolder().get(); }
