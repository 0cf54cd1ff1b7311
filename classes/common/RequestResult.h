#pragma once
// The result dictionary that request classes hand their callers exactly once, and the standard
// failure texts of the request layers (already translated; callers show them unchanged).
#include <string>

#include <nlohmann/json.hpp>

class RequestResult {
public:
    static constexpr const char* kStatusKey = "RequestResultStatus"; // "1" success, else failure
    static constexpr const char* kDataKey = "ResponeseData";
    static constexpr const char* kMessageKey = "ResponeseMessage";
    static constexpr const char* kStatusCodeKey = "kStatusCodeKey";   // host's "errorCode"

    static nlohmann::json success(nlohmann::json payload);
    static nlohmann::json failure(const std::string& message);
    // A host's refusal with its text; "其他异常！" when it gave none, as an alert must say something.
    static nlohmann::json refusal(const std::string& text);
    static std::string refusalText(const std::string& text);
    // Compared as text: only "1" is success.
    static bool isSuccess(const nlohmann::json& result);

    // "网络连接异常,请稍后再试!": every transport or HTTP failure.
    static std::string networkMessage();
    // "网络连接失败（返回数据异常），请稍后再尝试连接！": an empty reply body.
    static std::string emptyReplyText();
    // "网络连接失败，请重新尝试连接！" under key "..._WrongString_010032".
    static std::string connectFailedOrderText();
    // "解析失败": a reply that is not of the expected form.
    static std::string parseFailedText();
    // "网络连接失败，请重新尝试连接！" under key "trip_flights_infrastructure_01004".
    static std::string noReplyText();
    // "返回数据格式错误".
    static std::string formatErrorText();
    // "非法参数！".
    static std::string invalidArgumentText();
    // "其他异常！".
    static std::string otherErrorText();
};
