#pragma once
// The typed readers of the host's replies, by number, for the fuzz targets that feed them
// (fuzz_replies: any body; fuzz_typed_fields: good replies with fields of other types). A
// reader may refuse a reply (nothing, a failure text, an empty record); a crash, a hang or an
// escaping exception is a finding.
#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "classes/account/User.h"
#include "classes/common/MoneySymbolEngine.h"
#include "classes/common/NamedException.h"
#include "classes/flights/booking/OrderInfo.h"
#include "classes/flights/booking/OrderInfoViewController.h"
#include "classes/flights/booking/PassengerInfoViewController.h"
#include "classes/flights/orders/AirOrder.h"
#include "classes/flights/orders/AirPayment.h"
#include "classes/flights/orders/AirRefundOrder.h"
#include "classes/flights/orders/AirTicket.h"
#include "classes/flights/orders/NewOrder.h"
#include "classes/flights/orders/NewTicketOrder.h"
#include "classes/passengers/FrequentFlyer.h"
#include "classes/passengers/NewPassengerModel.h"
#include "classes/passengers/PassengerService.h"
#include "classes/flights/products/Insurance.h"
#include "classes/flights/products/XProdFactory.h"
#include "classes/flights/products/XprodBeanOfGetSubProd.h"
#include "classes/flights/search/FlightCalendar.h"
#include "classes/flights/search/FlightFactory.h"
#include "classes/refdata/route/VersionBaseAirlinesCache.h"
#include "classes/ads/banner/AdItem.h"
#include "classes/ads/banner/QueryActivityImagesEngine.h"
#include "classes/shell/news/LatestNewsEngine.h"
#include "classes/shell/version/UpdateService.h"

namespace fuzzreplies {
// The key the readers decipher protected fields with; most fields of a fuzzed body fail to
// decipher, which is a path worth reading too.
inline const std::string kKey = "FuzzFieldKey012345678901";

// The readers' numbers, shared by the targets that feed them: 9, 11 and 12 read a body's text.
inline constexpr std::uint8_t kReaders = 14;

inline bool readsText(std::uint8_t reader) { return reader == 9 || reader == 11 || reader == 12; }

inline void readText(std::uint8_t reader, std::string_view body) {
    switch (reader) {
    case 9: // the cloud command, read as the version check reads its reply
        try {
            (void)UpdateService::commandFromBody(std::string(body));
        } catch (const NamedException&) {
            // an empty body or a non-empty list: the documented refusal
        }
        break;
    case 11: // news, read from the body itself
        (void)LatestNewsEngine::parseNews(body);
        break;
    case 12: // the route network's version, read from the body's text
        (void)VersionBaseAirlinesCache::versionFromReply(std::string(body));
        break;
    }
}

inline void readJson(std::uint8_t reader, const nlohmann::json& reply) {
    switch (reader) {
    case 0: // flights
        (void)FlightFactory::assembleRecordResult(reply);
        (void)FlightFactory::assembleFlight(reply, kKey);
        (void)FlightFactory::assembleMatchFlightInfo(reply);
        (void)MoreCabin::initWithDic(reply, kKey);
        break;
    case 1: { // fares: the low-fare calendar, which is also stored and must come back the same
        FlightCalendarResult calendar;
        calendar.markFlightCalendarResult(reply);
        const auto back = FlightCalendarResult::decode(calendar.encode());
        if (!back || !(*back == calendar)) __builtin_trap();
        break;
    }
    case 2: // orders
        (void)AirOrder::initAirOrderWithDic(reply, kKey);
        (void)NewOrder::fromReply(reply, kKey);
        (void)AirRefundOrder::initAirRefundOrderWithDic(reply);
        break;
    case 3: // tickets
        (void)AirTicket::initAirTicketWithDic(reply, kKey);
        (void)NewTicketOrder::fromReply(reply, kKey);
        break;
    case 4: // payment gateways
        (void)AirGateWay().initAirGateWayWithDic(reply);
        (void)SubGateways().initSubGatewaysWithDic(reply);
        (void)Activities().initActivitiesWithDic(reply);
        break;
    case 5: // extra products
        (void)XProdFactory::setSupportServiceData(reply, *OrderInfo::getInstance());
        (void)XprodBeanOfGetSubProd::initXprodBeanOfGetSubProdWithDic(reply);
        (void)Insurance::initWithJsonStr(reply);
        break;
    case 6: // saved passengers
        (void)PassengerService::passengersFromReply(reply, "0");
        (void)PassengerService::passengersFromReply(reply, "1");
        (void)FrequentFlyer::initWithDic(reply);
        (void)NewPassengerModel::initWithGuoNeiAllDicFromNetRequestDic(reply);
        (void)NewPassengerModel::initWithGuoWaiAllDicFromNetRequestDic(reply);
        break;
    case 7: // currencies
        (void)MoneySymbolEngine::moneysOf(reply);
        break;
    case 8: // banners
        (void)QueryActivityImagesEngine::activitiesOf(reply);
        (void)AdItem::fromJson(reply);
        break;
    case 10: // the account; anything but a dictionary is refused with the documented exception
        try {
            (void)User::initWithDic(reply);
        } catch (const NamedException&) {
            if (reply.is_object()) __builtin_trap();
        }
        User::reset();
        break;
    case 13: // the booking screens' verdicts: the code check and the saved passengers' refusal
        (void)OrderInfoViewController::codeCheckPassed(reply);
        (void)PassengerInfoViewController::refusalOf(reply);
        break;
    }
}
} // namespace fuzzreplies
