/*
 * Keeps the shared result in a function-local static holder, which is constructed on the first
 * call.
 */
#include "classes/services/hotel/HotelListResult.h"

#include "classes/common/SharedInstance.h"

namespace {
SharedInstance<HotelListResult>& hotelListHolder() {
    static SharedInstance<HotelListResult> holder;
    return holder;
}
} // namespace

std::shared_ptr<HotelListResult> HotelListResult::getInstance() { return hotelListHolder().get(); }
