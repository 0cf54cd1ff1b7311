/*
 * Sends the booking requests and turns fare, product and order-detail replies into records.
 * dataCenterReply is their common gate: it yields the reply, or ends the call through finish with
 * the reason. The fare query writes prices into the shared OrderInfo and productArgument reads
 * them there, so the joined query has to run the two in that order. The other requests hand finish
 * straight to OrderRequest.
 */
#include "classes/flights/booking/OrderDataCenter.h"

#include <cstdio>

#include "classes/common/ReplyExamination.h"
#include "classes/common/RequestResult.h"
#include "classes/common/StringUtil.h"
#include "classes/flights/booking/OrderFactory.h"
#include "classes/flights/booking/OrderInfo.h"
#include "classes/flights/orders/NewOrder.h"
#include "classes/flights/products/FlightSupportServiceInfoArg.h"
#include "classes/flights/products/XProdFactory.h"
#include "classes/flights/special/SpecialTicketArgument.h"
#include "platform/foundation/Values.h"

namespace {
using nlohmann::json;
using foundation::values::field;
using foundation::values::stringValue;

// A main-service reply read from a body-as-data or parsed result: the dictionary when its
// "statusCode" is "Y", else the refusal (with the host's code) to hand on.
std::optional<json> dataCenterReply(const BookingResult& result, const OrderDataCenter::FinishBlock& finish) {
    // Wherever nullopt is returned, finish has already run. The caller must simply return then, or
    // one request would be answered twice.
    if (!result.ok()) {
        finish(result);
        return std::nullopt;
    }
    const json& data = result.data();
    // A string is a raw body still to be parsed; anything else is taken as parsed already.
    auto reply = data.is_string() ? parseReplyBody(data.get<std::string>()) : std::optional<json>(data);
    // A reply that is no dictionary cannot be read: say so rather than refuse without a word.
    if (!reply || !reply->is_object()) {
        finish(RequestResult::failure(RequestResult::parseFailedText()));
        return std::nullopt;
    }
    const auto& code = field(*reply, "statusCode");
    // A missing statusCode is refused just like a value other than "Y".
    if (stringValue(code) != "Y") {
        json out = RequestResult::refusal(stringValue(field(*reply, "statusDescription")));
        // The code is added only when the host sent one, so a refusal without it can be told
        // apart.
        if (!code.is_null()) out[RequestResult::kStatusCodeKey] = stringValue(code);
        finish(out);
        return std::nullopt;
    }
    return reply;
}

// Two decimals in every case: 860.5 becomes "860.50" and 0 becomes "0.00". snprintf cuts a longer
// text to fit the buffer.
std::string dataCenterPrice(double value) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.2f", value);
    return buf;
}
} // namespace

void OrderDataCenter::getFrequentFlyer(const std::string& custType, const std::string& pageNo,
                                       const std::string& pageSize, FinishBlock finish) {
    OrderRequest::initWithDefaultSetting()->getFrequentFlyerFromNetwork(custType, pageNo, pageSize, std::move(finish));
}

void OrderDataCenter::queryFlightDetailPrice(const std::shared_ptr<OrderInfo>& orderInfo, const std::string& userId,
                                             const std::string& custId, FinishBlock finish) {
    // A missing booking fails through finish before this method returns, with no request sent.
    if (!orderInfo) return finish(RequestResult::failure(RequestResult::invalidArgumentText()));
    // The callback holds the booking by shared pointer, so it is still there to be filled when the
    // reply comes, even if the caller has let go of it.
    OrderRequest::initWithDefaultSetting()->queryFlightDetailPrice(
        *orderInfo, userId, custId, [orderInfo, finish](const BookingResult& result) {
            auto reply = dataCenterReply(result, finish);
            if (!reply) return;
            // The prices must be in the booking before finish runs, because the joined query
            // builds its product argument from them.
            OrderFactory::supplyResvPriceAndHasSupportService(*orderInfo, *reply);
            finish(BookingResult::withRecord(orderInfo));
        });
}

void OrderDataCenter::querySupportServiceInfo(const FlightSupportServiceInfoArg& arg,
                                              const std::shared_ptr<OrderInfo>& orderInfo, FinishBlock finish) {
    if (!orderInfo) return finish(RequestResult::failure(RequestResult::invalidArgumentText()));
    OrderRequest::initWithDefaultSetting()->querySupportServiceInfo(
        arg, [orderInfo, finish](const BookingResult& result) {
            auto reply = dataCenterReply(result, finish);
            if (!reply) return;
            // Both values are replaced only after an accepted reply; a refusal leaves what the
            // booking held before.
            orderInfo->supportService = XProdFactory::setSupportServiceData(*reply, *orderInfo);
            orderInfo->expendFiled = StringUtil::convertEmpty(field(*reply, "expendField"));
            finish(BookingResult::withRecord(orderInfo));
        });
}

// Reads the chosen cabins and their prices from the booking, so it belongs after the fare query. A
// leg that is not there leaves its fields at the argument's own defaults.
FlightSupportServiceInfoArg OrderDataCenter::productArgument(const OrderInfo& b) {
    FlightSupportServiceInfoArg arg;
    arg.firstSegHeadId = b.getFirstSegmentId().value_or("");
    arg.resvType = b.flightType;
    if (const auto& out = b.fromFlight) {
        arg.firstAdultTktPrice = dataCenterPrice(out->getChooseCabinAdultTktPrice());
        arg.firstAdultCabinName = out->getChooseCabinName();
        arg.firstCityName = out->fromCity;
        arg.secondCityName = out->toCity;
        arg.firstRouteAreaFlag = out->routeAreaFlag;
        arg.firstCabinLevel = out->getChooseCabinFlag();
        // Cabin flag "S" gives ticket type 1 and any other flag 0; the return leg follows the same
        // rule.
        arg.firstTktType = arg.firstCabinLevel == "S" ? 1 : 0;
    }
    // The return leg needs both flight type 1 and a return flight; a toFlight under another type
    // is left out.
    if (b.flightType == 1 && b.toFlight) {
        const auto& back = *b.toFlight;
        arg.secondSegHeadId = b.getSecondSegmentId().value_or("");
        arg.secondAdultTktPrice = dataCenterPrice(back.getChooseCabinAdultTktPrice());
        arg.secondAdultCabinName = back.getChooseCabinName();
        arg.secondRouteAreaFlag = back.routeAreaFlag;
        arg.secondCabinLevel = back.getChooseCabinFlag();
        arg.secondTktType = arg.secondCabinLevel == "S" ? 1 : 0;
    }
    arg.flightType = b.flightType;
    arg.isActiveCabin = b.isActiveCabin;
    return arg;
}

void OrderDataCenter::queryFlightSupportServiceAndSpecificPrice(const std::shared_ptr<OrderInfo>& orderInfo,
                                                                const std::string& userId, const std::string& custId,
                                                                FinishBlock finish) {
    // The product query starts inside the fare callback, so finish runs for the caller once, with
    // the product result or with the fare failure.
    queryFlightDetailPrice(orderInfo, userId, custId, [finish](const BookingResult& priced) {
        auto booking = priced.get<OrderInfo>();
        // A failed fare query is handed on unchanged and no product query is sent.
        if (!priced.ok() || !booking) return finish(priced);
        OrderDataCenter().querySupportServiceInfo(productArgument(*booking), booking, finish);
    });
}

// The result is passed on unread: the statusCode check of dataCenterReply is not made here, so
// finish has to judge the reply itself.
void OrderDataCenter::filterSpecialTicket(const SpecialTicketArgument& arg, FinishBlock finish) {
    OrderRequest::initWithDefaultSetting()->filterSpecialTicketRequest(arg, std::move(finish));
}

void OrderDataCenter::reserve(const std::shared_ptr<OrderInfo>& orderInfo, FinishBlock finish) {
    OrderRequest::initWithDefaultSetting()->reserveRequest(orderInfo, std::move(finish));
}

void OrderDataCenter::orderDetailQueryNew(const OrderDetailArgument& arg, FinishBlock finish) {
    OrderRequest::initWithDefaultSetting()->orderDetailQueryNewRequest(arg, [finish](const BookingResult& result) {
        auto reply = dataCenterReply(result, finish);
        if (!reply) return;
        // The key is taken from the request's result, not from the host's reply, and goes into the
        // order record together with it.
        const std::string key = result.text(OrderRequest::kPassword2Key);
        finish(BookingResult::withRecord(std::make_shared<NewOrder>(NewOrder::fromReply(*reply, key))));
    });
}

void OrderDataCenter::getUserRestrict(const std::string& userId, FinishBlock finish) {
    OrderRequest::initWithDefaultSetting()->getUserRestrictData(userId, std::move(finish));
}

void OrderDataCenter::getSmsCodeForOrder(const std::string& phoneNo, FinishBlock finish) {
    OrderRequest::initWithDefaultSetting()->getSmsCodeForOrderRequest(phoneNo, std::move(finish));
}

void OrderDataCenter::checkNumByPhoneNum(const std::string& phoneNo, const std::string& checkNum,
                                         FinishBlock finish) {
    OrderRequest::initWithDefaultSetting()->checkNumByPhoneNumRequest(phoneNo, checkNum, std::move(finish));
}
