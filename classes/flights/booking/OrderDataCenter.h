#pragma once
// The one door of the booking screens to the booking requests. Besides passing requests on it
// keeps the document types and countries on the device per language (served from there once
// cached, until the cache is cleared), reads the fare, product and order-detail replies into
// the booking state and the order records, and joins the fare and product queries. It keeps no
// state between calls: each caller makes one for one call.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "classes/flights/booking/OrderRequest.h"

class OrderInfo;
class FlightSupportServiceInfoArg;
class SpecialTicketArgument;
class CardType;
class Country;

class OrderDataCenter {
public:
    using FinishBlock = OrderRequest::FinishBlock;

    // Document types of a route type ("100", "001", "010") on the device and from the host;
    // the host's list arrives as a std::vector<CardType> record.
    static std::string getLocalCardTypeFileName(const std::string& routeType);
    std::optional<std::vector<CardType>> getLocalCardType(const std::string& routeType);
    void getNetWorkCardTypeData(const std::string& routeType, FinishBlock finish);
    // Countries, from the device once cached; a std::vector<Country> record.
    void getCountry(FinishBlock finish);
    void getFrequentFlyer(const std::string& custType, const std::string& pageNo, const std::string& pageSize,
                          FinishBlock finish);
    // Fares then products into the booking state, which is the record of a success.
    void queryFlightSupportServiceAndSpecificPrice(const std::shared_ptr<OrderInfo>& orderInfo, const std::string& userId,
                                                   const std::string& custId, FinishBlock finish);
    void queryFlightDetailPrice(const std::shared_ptr<OrderInfo>& orderInfo, const std::string& userId,
                                const std::string& custId, FinishBlock finish);
    void querySupportServiceInfo(const FlightSupportServiceInfoArg& arg, const std::shared_ptr<OrderInfo>& orderInfo,
                                 FinishBlock finish);
    void filterSpecialTicket(const SpecialTicketArgument& arg, FinishBlock finish);
    void reserve(const std::shared_ptr<OrderInfo>& orderInfo, FinishBlock finish);
    // The order of a new booking, as a NewOrder record.
    void orderDetailQueryNew(const OrderDetailArgument& arg, FinishBlock finish);
    void getUserRestrict(const std::string& userId, FinishBlock finish);
    void getSmsCodeForOrder(const std::string& phoneNo, FinishBlock finish);
    void checkNumByPhoneNum(const std::string& phoneNo, const std::string& checkNum, FinishBlock finish);

    // The product query of a priced booking.
    static FlightSupportServiceInfoArg productArgument(const OrderInfo& orderInfo);
};
