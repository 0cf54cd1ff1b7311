/*
 * Builds and reads the result dictionary of the request layers and looks up their standard failure
 * texts. success() and failure() write the status as the text "1" or "0", which isSuccess() reads
 * back. refusal() is failure() with a stand-by text for an empty message.
 */
#include "classes/common/RequestResult.h"

#include "classes/common/InternationalUtil.h"

nlohmann::json RequestResult::success(nlohmann::json payload) {
    // The JSON library reads a list of pairs that each start with a text as an object, so this is
    // a dictionary, not an array.
    return {{kStatusKey, "1"}, {kDataKey, std::move(payload)}};
}

nlohmann::json RequestResult::failure(const std::string& message) {
    return {{kStatusKey, "0"}, {kMessageKey, message}};
}

nlohmann::json RequestResult::refusal(const std::string& text) { return failure(refusalText(text)); }

std::string RequestResult::refusalText(const std::string& text) { return text.empty() ? otherErrorText() : text; }

// False for a non-dictionary, a missing status and the number 1, without throwing.
bool RequestResult::isSuccess(const nlohmann::json& result) {
    if (!result.is_object()) return false;
    auto it = result.find(kStatusKey);
    return it != result.end() && it->is_string() && it->get<std::string>() == "1";
}

std::string RequestResult::networkMessage() {
    return localized("trip_taxi_controller_BookTaxi_04005", "网络连接异常,请稍后再试!");
}

std::string RequestResult::emptyReplyText() {
    return localized("trip_flights_controller_normal_order_WrongString_010033",
                     "网络连接失败（返回数据异常），请稍后再尝试连接！");
}

std::string RequestResult::connectFailedOrderText() {
    return localized("trip_flights_controller_normal_order_WrongString_010032",
                     "网络连接失败，请重新尝试连接！");
}

std::string RequestResult::parseFailedText() {
    return localized("trip_flights_infrastructure_01001", "解析失败");
}

// Same Chinese text as connectFailedOrderText() but another key, so the two may differ once
// translated.
std::string RequestResult::noReplyText() {
    return localized("trip_flights_infrastructure_01004", "网络连接失败，请重新尝试连接！");
}

std::string RequestResult::formatErrorText() {
    return localized("trip_flights_infrastructure_01003", "返回数据格式错误");
}

std::string RequestResult::invalidArgumentText() {
    return localized("trip_flights_application_01002", "非法参数！");
}

std::string RequestResult::otherErrorText() {
    return localized("trip_flights_application_01003", "其他异常！");
}
