/*
 * Passes each hotel order request to an engine made for that request alone. The request methods
 * are static; the shared instance comes in when newEngine() stores the engine there as the current
 * one. A further request replaces that engine, which drops this class's hold on the one before it.
 */
#include "classes/services/hotel/HotelOrderDataCenter.h"

#include "classes/common/SharedInstance.h"

namespace {
SharedInstance<HotelOrderDataCenter>& hotelOrderCenterHolder() {
    static SharedInstance<HotelOrderDataCenter> holder;
    return holder;
}
} // namespace

std::shared_ptr<HotelOrderDataCenter> HotelOrderDataCenter::sharedInstance() { return hotelOrderCenterHolder().get(); }

// Returns its own local handle, so the caller works on the engine just made and need not read the
// current one back.
std::shared_ptr<HotelOrderEngine> HotelOrderDataCenter::newEngine() {
    auto engine = std::make_shared<HotelOrderEngine>();
    sharedInstance()->currentEngine_ = engine;
    return engine;
}

void HotelOrderDataCenter::getHotelListData(const HotelOrderListAgument& arg, HotelOrderEngine::ListSuccess success,
                                            std::function<void(const HotelOrderEngine::ListError&)> error) {
    newEngine()->getHotelListData(arg, std::move(success), std::move(error));
}

void HotelOrderDataCenter::getHotelOrderDetail(const HotelOrderListAgument& arg,
                                               std::function<void(const HotelOrder&)> success,
                                               HotelOrderEngine::TextError error) {
    newEngine()->getHotelOrderDetail(arg, std::move(success), std::move(error));
}

void HotelOrderDataCenter::cancelHotelOrder(const HotelOrderListAgument& arg, HotelOrderEngine::ListSuccess success,
                                            HotelOrderEngine::TextError error) {
    newEngine()->cancelHotelOrder(arg, std::move(success), std::move(error));
}
