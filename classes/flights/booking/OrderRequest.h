#pragma once
// The booking subsystem's request engine. Every operation sends one request (two where a
// request key pair is fetched first) and hands the outcome to its finish block, once, on the
// main thread, as one result dictionary ("RequestResultStatus" "1"/"0", "ResponeseData",
// "ResponeseMessage", "kStatusCodeKey", "kResponesePassword2Key"). A value the reply lacks
// leaves its key out. The engine keeps nothing between operations: each one keeps itself alive
// until its reply, and every enciphered exchange fetches its own key pair, held in memory only.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "classes/common/BaseEngine.h"
#include "classes/flights/booking/BookingResult.h"

class OrderInfo;
class FlightSupportServiceInfoArg;
class SpecialTicketArgument;

// The order-detail query: the order number in clear, the language (not sent) and the kind.
class OrderDetailArgument {
public:
    std::string queryInfo, lang, queryType;
    OrderDetailArgument() = default;
    OrderDetailArgument(std::string queryInfo, std::string lang, std::string queryType)
        : queryInfo(std::move(queryInfo)), lang(std::move(lang)), queryType(std::move(queryType)) {}
};

class OrderRequest : public BaseEngine, public std::enable_shared_from_this<OrderRequest> {
public:
    using FinishBlock = std::function<void(const BookingResult&)>;

    static constexpr const char* kPricePath =
        "tovane3g/remote/wr/flightDetailPriceService.wr?action=processQueryFlightDetailPrice";
    static constexpr const char* kProductsPath = "tovane3g/remote/wr/processXProdDetail.wr?action=processXProdDetail";
    static constexpr const char* kRestrictPath = "tovane3g/remote/wr/userRestrict.wr?action=queryUserRestrict";
    static constexpr const char* kSmsCodePath = "tovane3g/remote/wr/validateCode.wr?action=getValidateCode";
    static constexpr const char* kCheckCodePath = "tovane3g/remote/wr/validateCode.wr?action=checkValidateCode";
    static constexpr const char* kReservePath = "ZOzedevidIruvurir/m/bookOrder/apply";
    static constexpr const char* kCardTypePath = "tovane3g/wl/tnew/queryCardType.wl?";
    static constexpr const char* kCountryPath = "tovane3g/wl/tnew/queryCountrys.wl?";
    static constexpr const char* kSavedPassengersPath = "ZOzedevidIruvurir/m/userCust/queryUserCust";
    static constexpr const char* kSpecialFlightPath =
        "tovane3g/remote/wr/flightSpecial.wr?action=queryFlightByCondition";
    static constexpr const char* kOrderDetailPath =
        "tovane3g/remote/wr/queryOrderDetailService.wr?action=processQueryOrderDetail";
    static constexpr const char* kPassword2Key = "kResponesePassword2Key";

    static std::shared_ptr<OrderRequest> initWithDefaultSetting() { return std::make_shared<OrderRequest>(); }

    // Fare detail and products: the body, unparsed.
    void queryFlightDetailPrice(const OrderInfo& orderInfo, const std::string& userId, const std::string& custId,
                                FinishBlock finish);
    void querySupportServiceInfo(const FlightSupportServiceInfoArg& arg, FinishBlock finish);
    // Always status "1": the restriction flag, or -1 when it cannot be known.
    void getUserRestrictData(const std::string& userId, FinishBlock finish);
    // The parsed reply; the caller reads the host's verdict from it.
    void getSmsCodeForOrderRequest(const std::string& phoneNo, FinishBlock finish);
    void checkNumByPhoneNumRequest(const std::string& phoneNo, const std::string& checkNum, FinishBlock finish);
    // The order submission, enciphered whole both ways; success carries the order number.
    void reserveRequest(const std::shared_ptr<OrderInfo>& orderInfo, FinishBlock finish);
    void startReserve(const std::shared_ptr<OrderInfo>& orderInfo, const std::vector<std::string>& secret,
                      FinishBlock finish);

    // Reference and query requests.
    void getCardTypeFromNetwork(const std::string& routeType, FinishBlock finish);
    void getCountryFromNetwork(FinishBlock finish);
    void getFrequentFlyerFromNetwork(const std::string& custType, const std::string& pageNo,
                                     const std::string& pageSize, FinishBlock finish);
    void startGetFrequentFlyerData(const Params& fields, const std::vector<std::string>& secret, FinishBlock finish);
    void filterSpecialTicketRequest(const SpecialTicketArgument& arg, FinishBlock finish);
    void startFilterSpecialTicket(const SpecialTicketArgument& arg, const std::vector<std::string>& secret,
                                  FinishBlock finish);
    void orderDetailQueryNewRequest(const OrderDetailArgument& arg, FinishBlock finish);
    void startOrderDetailQueryNew(const OrderDetailArgument& arg, const std::vector<std::string>& secret,
                                  FinishBlock finish);

    // The whole order document of a prepared booking, as it is enciphered.
    static nlohmann::json orderDocument(const OrderInfo& orderInfo);
    // The price request's fields.
    static Params priceFields(const OrderInfo& orderInfo, const std::string& userId, const std::string& custId);

private:
    // Fetches a key pair, then runs `next` with its texts; a failed fetch goes to `finish`.
    void withSecret(FinishBlock finish,
                    std::function<void(const std::shared_ptr<OrderRequest>&, const std::vector<std::string>&)> next);
    enum class Treatment { BodyAsData, ParsedBody };
    void send(const OperationPtr& op, Treatment treatment, FinishBlock finish);
};
