#pragma once
// The one entry of the hotel order requests: each call takes a new engine, keeps it as the
// current one and hands the call on. A request already queued completes through its own
// handlers.
#include <memory>

#include "classes/services/hotel/HotelOrderEngine.h"

class HotelOrderDataCenter {
public:
    static std::shared_ptr<HotelOrderDataCenter> sharedInstance();

    static void getHotelListData(const HotelOrderListAgument& arg, HotelOrderEngine::ListSuccess success,
                                 std::function<void(const HotelOrderEngine::ListError&)> error);
    static void getHotelOrderDetail(const HotelOrderListAgument& arg, std::function<void(const HotelOrder&)> success,
                                    HotelOrderEngine::TextError error);
    static void cancelHotelOrder(const HotelOrderListAgument& arg, HotelOrderEngine::ListSuccess success,
                                 HotelOrderEngine::TextError error);

    std::shared_ptr<HotelOrderEngine> currentEngine() const { return currentEngine_; }

private:
    static std::shared_ptr<HotelOrderEngine> newEngine();
    std::shared_ptr<HotelOrderEngine> currentEngine_;
};
