#include "classes/flights/booking/OrderInfo.h"

#include "classes/common/SharedInstance.h"

namespace {
SharedInstance<OrderInfo> gOrderInfoShared;
}

std::shared_ptr<OrderInfo> OrderInfo::create() {
    auto made = std::make_shared<OrderInfo>();
    gOrderInfoShared.reset();
    return gOrderInfoShared.get([&] { return made; });
}

std::shared_ptr<OrderInfo> OrderInfo::getInstance() { return gOrderInfoShared.get(); }

void OrderInfo::reset() { gOrderInfoShared.reset(); }
