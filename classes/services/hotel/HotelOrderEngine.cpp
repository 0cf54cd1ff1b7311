/*
 * Sends the hotel order requests and turns their JSON replies into rows, an order or the shared
 * HotelListResult. All of them go through post(), which sorts out failed transport and unreadable
 * bodies. postForText() adds the check of the status code for the detail and cancel requests; the
 * list request makes that check itself, because its errors are ListError objects. List and cancel
 * replies write into the same shared result.
 */
#include "classes/services/hotel/HotelOrderEngine.h"

#include <algorithm>
#include <cmath>

#include "classes/common/InternationalUtil.h"
#include "classes/common/ReplyExamination.h"
#include "classes/common/Url.h"

namespace {
using nlohmann::json;

// Returns a reference into `object`, or to the static empty object when the key is missing or
// holds something else. The reply must therefore outlive the result, and the fallback has to be
// static, as a local one would be gone on return.
const json& hotelObject(const json& object, const char* key) {
    static const json none = json::object();
    if (!object.is_object()) return none;
    auto it = object.find(key);
    return it != object.end() && it->is_object() ? *it : none;
}

// The leading number of a text or a number, as the platform's "value" readers take it.
double hotelNumber(const json& object, const char* key) {
    const std::string text = HotelOrderEngine::replyText(object, key);
    // std::stod throws when a text has no leading number or is out of range, and both end as 0.
    // "3.5 stars" gives 3.5 and "abc" gives 0; "inf" and "nan" do parse, so the finite check turns
    // them into 0.
    try {
        std::size_t used = 0;
        const double v = text.empty() ? 0 : std::stod(text, &used);
        return std::isfinite(v) ? v : 0;
    } catch (...) {
        return 0;
    }
}

// Just the exact text "Y" is acceptance; a reply without a status code counts as refused.
bool hotelAccepted(const json& reply) { return HotelOrderEngine::replyText(reply, "statusCode") == "Y"; }
} // namespace

// Brings a field to text whichever JSON type the host used: 3 becomes "3", 128.5 becomes "128.5"
// and true becomes "true". Null, arrays, objects and missing keys become an empty text.
std::string HotelOrderEngine::replyText(const json& object, const char* key) {
    if (!object.is_object()) return {};
    auto it = object.find(key);
    if (it == object.end()) return {};
    if (it->is_string()) return it->get<std::string>();
    if (it->is_number_integer()) return std::to_string(it->get<long long>());
    if (it->is_number()) return it->dump();
    if (it->is_boolean()) return it->get<bool>() ? "true" : "false";
    return {};
}

std::string HotelOrderEngine::networkText() {
    return localized("trip_taxi_controller_BookTaxi_04005", "网络连接异常,请稍后再试!");
}

std::vector<HotelOrderListAgument> HotelOrderEngine::readRows(const json& orderQuery) {
    std::vector<HotelOrderListAgument> rows;
    auto list = orderQuery.find("hotelOrderList");
    if (list == orderQuery.end() || !list->is_array()) return rows;
    int n = 0;
    for (const auto& e : *list) {
        HotelOrderListAgument row;
        // Numbers the rows from 1 within this one reply, so each page starts again at 1.
        row.showNo = std::to_string(++n);
        row.orderId = HotelOrderEngine::replyText(e, "orderId");
        row.orderStatus = HotelOrderEngine::replyText(e, "orderStatus");
        row.resvDate = HotelOrderEngine::replyText(e, "resvDate");
        row.reservationId = HotelOrderEngine::replyText(e, "reservationId");
        row.marketingChannel = HotelOrderEngine::replyText(e, "marketingChannel");
        row.hotelNmae = HotelOrderEngine::replyText(e, "hotelName");
        row.orderamout = HotelOrderEngine::replyText(e, "totalAmountShow");
        rows.push_back(std::move(row));
    }
    return rows;
}

HotelOrder HotelOrderEngine::readOrder(const json& reply) {
    const json& item = hotelObject(reply, "hotelOrderItem");
    const json& hotel = hotelObject(reply, "hotelAddressInfomations");
    HotelOrder o;
    o.roomTypeName = HotelOrderEngine::replyText(item, "roomTypeName");
    o.stayDateRange = HotelOrderEngine::replyText(item, "dateForClient");
    // Converting a double outside int's range is undefined, so the value is bounded first:
    // 5000000000 becomes 1000000000, which a 32-bit int can hold.
    o.roomCount = static_cast<int>(std::clamp(hotelNumber(item, "roomCount"), -1e9, 1e9));
    o.totalAmount = HotelOrderEngine::replyText(item, "feeForClient");
    o.couponStr = HotelOrderEngine::replyText(item, "couponInfoForClient");
    o.reservationStatus = HotelOrderEngine::replyText(item, "orderStatus");
    o.hotelName = HotelOrderEngine::replyText(hotel, "name");
    o.hotelStar = static_cast<float>(hotelNumber(item, "hotelStar"));
    o.hotelAddress = HotelOrderEngine::replyText(item, "hotelAddress");
    o.cancelPolicy = HotelOrderEngine::replyText(item, "cancelPolicy");
    o.logoUrl = HotelOrderEngine::replyText(hotel, "logo");
    o.longitude = HotelOrderEngine::replyText(hotel, "longitude");
    o.latitude = HotelOrderEngine::replyText(hotel, "latitude");
    // A guest without a first name still adds an empty text. Skipping it would shift the later
    // names to the wrong rooms, as the guest card pairs them by position.
    if (auto g = item.find("guestList"); g != item.end() && g->is_array())
        for (const auto& guest : *g) o.qusetArr.push_back(HotelOrderEngine::replyText(guest, "firstName"));
    o.userName = HotelOrderEngine::replyText(item, "customerFirstName");
    o.phone = HotelOrderEngine::replyText(item, "customerPhone");
    o.email = HotelOrderEngine::replyText(item, "customerEmail");
    o.canComment = HotelOrderEngine::replyText(item, "canComment");
    o.canPay = HotelOrderEngine::replyText(item, "canPay");
    o.canCancle = HotelOrderEngine::replyText(item, "canCancel");
    o.mapUrl = HotelOrderEngine::replyText(item, "mapUrl");
    o.payUrl = HotelOrderEngine::replyText(item, "payUrl");
    o.addCommentUrl = HotelOrderEngine::replyText(item, "addCommentUrl");
    o.cancelUrl = HotelOrderEngine::replyText(item, "cancelUrl");
    o.telephone = HotelOrderEngine::replyText(hotel, "telephone");
    // Empty and non-text entries are dropped, because each entry left becomes a button to call.
    if (auto t = hotel.find("telephoneList"); t != hotel.end() && t->is_array())
        for (const auto& tel : *t)
            if (tel.is_string() && !tel.get<std::string>().empty()) o.telephoneList.push_back(tel.get<std::string>());
    o.hotelId = HotelOrderEngine::replyText(item, "hotelId");
    return o;
}

void HotelOrderEngine::post(const char* path, const Params& fields, std::function<void(const json&)> read,
                            std::function<void()> networkFailure) {
    RequestDict dict;
    dict.URL = Url::appendToTour3gRootUrl(path);
    dict.IsFullURL = "Yes";
    dict.Params = fields;
    dict.NoTags = true; // every reply here is about the traveller's hotel orders
    dict.ErrorBlock = [networkFailure](const std::string&) { networkFailure(); };
    dict.ResponeseBlock = [read, networkFailure](const OperationPtr& op) {
        const std::string* body = op->responseBody();
        auto reply = body ? parseReplyBody(*body) : std::nullopt;
        // A missing body, text that does not parse and JSON that is not an object all count as a
        // network failure, so `read` can rely on getting an object.
        if (!reply || !reply->is_object()) return networkFailure();
        read(*reply);
    };
    requestWithParams(dict);
}

void HotelOrderEngine::getHotelListData(const HotelOrderListAgument& arg, ListSuccess success,
                                        std::function<void(const ListError&)> error) {
    auto network = [error] {
        if (error) error(ListError(networkText()));
    };
    post(kListPath, {{"pageRange", arg.pageSize}, {"pageNo", arg.pageNo}},
         [success, error, network](const json& reply) {
             if (!hotelAccepted(reply)) {
                 // A refusal carries the host's own reason, wrapped in an object under this key.
                 if (error) error(ListError(json{{"ResponeseMessage", HotelOrderEngine::replyText(reply, "errorDescription")}}));
                 return;
             }
             auto query = reply.find("hotelOrderQuery");
             // An accepted reply without its query object is reported like a failed connection,
             // and the shared result stays as it was.
             if (query == reply.end() || !query->is_object()) return network();
             auto result = HotelListResult::getInstance();
             result->totalRecord = HotelOrderEngine::replyText(*query, "total");
             // Replaces the rows and the total alone; the other fields keep what earlier replies
             // left in them.
             result->dataList = readRows(*query);
             if (success) success(result);
         },
         network);
}

void HotelOrderEngine::postForText(const char* path, const Params& fields, std::function<void(const json&)> accepted,
                                   TextError error) {
    post(path, fields,
         [accepted, error](const json& reply) {
             if (!hotelAccepted(reply)) {
                 if (error) error(HotelOrderEngine::replyText(reply, "errorDescription"));
                 return;
             }
             // Called without a null check, so callers pass a function of their own that tests the
             // optional success handler inside.
             accepted(reply);
         },
         [error] {
             if (error) error(networkText());
         });
}

void HotelOrderEngine::getHotelOrderDetail(const HotelOrderListAgument& arg, std::function<void(const HotelOrder&)> success,
                                           TextError error) {
    postForText(kDetailPath, {{"reservationId", arg.reservationId}, {"marketingChannel", arg.marketingChannel}},
                [success](const json& reply) {
                    const HotelOrder order = readOrder(reply);
                    if (success) success(order);
                },
                std::move(error));
}

void HotelOrderEngine::cancelHotelOrder(const HotelOrderListAgument& arg, ListSuccess success, TextError error) {
    // The host's "orderId" is filled with the reservation id; the argument's own order id and
    // channel are not sent.
    postForText(kCancelPath, {{"orderId", arg.reservationId}},
                [success](const json& reply) {
                    auto result = HotelListResult::getInstance();
                    // Reached for accepted replies alone, so the status stored here is "Y"; a
                    // refusal goes to the error handler and leaves the shared result untouched.
                    result->statusCode = HotelOrderEngine::replyText(reply, "statusCode");
                    result->errorDescription = HotelOrderEngine::replyText(reply, "errorDescription");
                    if (success) success(result);
                },
                std::move(error));
}
