/*
 * Checks a booking's passenger mix and picks the document warning for one of its two flights,
 * working from the arguments alone.
 */
#include "classes/flights/booking/FlightHelper.h"

#include "classes/flights/booking/BookingValidation.h"
#include "classes/flights/booking/OrderInfo.h"

bool FlightHelper::checkReservationUserNumRule(const LYResvUserNumScale& s) {
    // 2 adults with 3 children and 1 infant pass (4 >= 4); a second infant fails (4 >= 5).
    return s.adults >= s.infants && 2 * s.adults >= s.children + s.infants && 2 * s.adults >= s.children;
}

std::optional<std::string> FlightHelper::getShowCardTypePrompt(const OrderInfo* orderInfo, int cardId, bool isFirstFlight) {
    if (!orderInfo || cardId != 2) return std::nullopt;
    const Flight* flight = isFirstFlight ? orderInfo->fromFlight.get() : orderInfo->toFlight.get();
    // A missing flight gives no warning, like one whose area flag is not "2".
    if (!flight || flight->routeAreaFlag != "2") return std::nullopt;
    return booking::ruleText(
        "01007",
        "旅客应持有效出入境证件购票，大陆居民持护照从内地往港澳须具备前往第三国或地区的有效签证及续程机票，"
        "若因证件签证原因无法登机或出入境而遭受损失的，岚羽航空不承担任何责任；如因此造成岚羽航空损失的，"
        "岚羽航空有权要求旅客予以赔偿。");
}
