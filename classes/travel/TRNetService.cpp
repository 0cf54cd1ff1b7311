/*
 * Fetches travel tips and turns the JSON replies into tip objects or one tip text. Each call makes
 * an engine whose reply block hops to the main thread; there examined() checks the success flag
 * and picks the array under the endpoint's key, and one of the caller's two handlers gets the
 * outcome. The error handler also goes to the engine, for requests that bring no usable reply.
 */
#include "classes/travel/TRNetService.h"

#include <memory>

#include "classes/common/StringUtil.h"
#include "classes/travel/TRNetwork.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Values.h"

namespace {
constexpr const char* kFormatError = "数据格式有误";

// The platform's array under the key, or the text to report.
const nlohmann::json* examined(const nlohmann::json& reply, const char* key, std::string& error) {
    if (!reply.is_object()) {
        error = kFormatError;
        return nullptr;
    }
    // A missing flag compares unequal to "Y" as well, so it counts as a failure.
    if (foundation::values::textField(reply, "ifSuccess") != "Y") {
        auto d = foundation::values::textField(reply, "description");
        error = d && !d->empty() ? *d : kFormatError;
        return nullptr;
    }
    auto it = reply.find(key);
    if (it == reply.end() || !it->is_array()) {
        error = kFormatError;
        return nullptr;
    }
    // Points into the caller's reply, which has to outlive the use of the array.
    return &*it;
}

// A number is accepted where a text is expected: an id of 12 becomes "12". Absent and null members
// give "".
std::string textOf(const nlohmann::json& element, const char* key) {
    if (!element.is_object()) return "";
    auto it = element.find(key);
    if (it == element.end() || it->is_null()) return "";
    return it->is_string() ? it->get<std::string>() : it->dump();
}
} // namespace

void TRNetService::getTravelPromptList(const std::optional<std::string>& destCity,
                                       std::function<void(const std::vector<TRHintArg>&)> success,
                                       Failure errorHandler) {
    auto engine = std::make_shared<TRNetwork>();
    engine->getTravelPromptList(
        StringUtil::convertEmpty(destCity.value_or("")),
        [success, errorHandler](const nlohmann::json& reply) {
            // The reply is captured by value because the engine's parsed object is gone once its
            // block returns.
            foundation::Dispatch::mainAsync([reply, success, errorHandler] {
                std::string error;
                auto list = examined(reply, "tipScheduleResponseBean", error);
                if (!list) return errorHandler(error);
                std::vector<TRHintArg> tips;
                for (const auto& e : *list) tips.emplace_back(textOf(e, "tipId"), textOf(e, "tipName"));
                success(tips);
            });
        },
        errorHandler);
}

void TRNetService::getTravelPromptContent(const std::string& tipId,
                                          std::function<void(const std::optional<std::string>&)> success,
                                          Failure errorHandler) {
    auto engine = std::make_shared<TRNetwork>();
    engine->getTravelPromptContent(
        tipId,
        [success, errorHandler](const nlohmann::json& reply) {
            foundation::Dispatch::mainAsync([reply, success, errorHandler] {
                std::string error;
                auto list = examined(reply, "tipScheduleShowResponseBean", error);
                if (!list) return errorHandler(error);
                std::optional<std::string> content;
                // Just the first element counts. An empty array or a content that is no string
                // still succeeds, with no content.
                if (!list->empty() && (*list)[0].is_object()) {
                    auto it = (*list)[0].find("tipContent");
                    if (it != (*list)[0].end() && it->is_string()) content = it->get<std::string>();
                }
                success(content);
            });
        },
        errorHandler);
}
