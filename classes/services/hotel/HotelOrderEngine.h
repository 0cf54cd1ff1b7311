#pragma once
// The hotel site's order requests: a page of the user's orders, one order's detail, and
// cancelling an order. Each is a form POST with the full base fields to an absolute address on
// the hotel site. Every transport failure, unreadable body or fault while reading reports the
// network text; a refusal reports the host's "errorDescription" (the list wraps it in a
// dictionary under "ResponeseMessage", so its caller tells a refusal from a failure). A list
// reply that says "Y" but holds no order query is a failure too: the caller's refresh must end.
#include <functional>
#include <memory>
#include <string>
#include <variant>

#include <nlohmann/json.hpp>

#include "classes/common/BaseEngine.h"
#include "classes/services/hotel/HotelListResult.h"
#include "classes/services/hotel/HotelOrder.h"
#include "classes/services/hotel/HotelOrderListAgument.h"

class HotelOrderEngine : public BaseEngine {
public:
    static constexpr const char* kListPath = "tour3g/rest/hotelOrder/queryHotelOrderList";
    static constexpr const char* kDetailPath = "tour3g/rest/hotelOrder/queryHotelOrderDetail";
    static constexpr const char* kCancelPath = "tour3g/rest/hotelOrder/cancelHotelOrder";

    // A text (transport or reading failure) or a dictionary with "ResponeseMessage" (refusal).
    using ListError = std::variant<std::string, nlohmann::json>;
    using ListSuccess = std::function<void(const std::shared_ptr<HotelListResult>&)>;
    using TextError = std::function<void(const std::string&)>;

    void getHotelListData(const HotelOrderListAgument& arg, ListSuccess success, std::function<void(const ListError&)> error);
    void getHotelOrderDetail(const HotelOrderListAgument& arg, std::function<void(const HotelOrder&)> success, TextError error);
    void cancelHotelOrder(const HotelOrderListAgument& arg, ListSuccess success, TextError error);

    // Readers of a reply object whose "statusCode" is "Y".
    static HotelOrder readOrder(const nlohmann::json& reply);
    static std::vector<HotelOrderListAgument> readRows(const nlohmann::json& orderQuery);

    static std::string networkText();
    // A text field of a hotel reply: a number as its decimal text, a truth value as "true" or
    // "false", anything else (or a missing field) as empty.
    static std::string replyText(const nlohmann::json& object, const char* key);

private:
    // Posts `fields`; `read` gets the reply object and the error handler's network fallback.
    void post(const char* path, const Params& fields, std::function<void(const nlohmann::json&)> read,
              std::function<void()> networkFailure);
    // A request whose every failure is a text: the refusal's own, else the network text.
    void postForText(const char* path, const Params& fields, std::function<void(const nlohmann::json&)> accepted,
                     TextError error);
};
