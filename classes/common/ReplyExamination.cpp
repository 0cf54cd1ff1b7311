/*
 * Turns a reply body into parsed JSON or a Failure with the text to show. The overloads of
 * examineBody() rule out a missing or empty body, parse the rest within the depth bound and pass
 * it to examineStatus(), which checks shape and status. ReplyTexts steers each step.
 */
#include "classes/common/ReplyExamination.h"

#include "classes/common/HNNetworkOperation.h"
#include "classes/common/RequestResult.h"

bool withinReplyDepth(std::string_view body) { return foundation::values::jsonWithinDepth(body, kMaxReplyDepth); }

namespace {

// The texts in ReplyTexts are empty by default, which here means the network message.
std::string textOr(const std::string& text) {
    return text.empty() ? RequestResult::networkMessage() : text;
}

} // namespace

ReplyTexts ReplyTexts::standard() { return ReplyTexts{}; }

ReplyTexts ReplyTexts::plain() {
    ReplyTexts texts;
    texts.successValues.clear();
    return texts;
}

Result<nlohmann::json> examineStatus(nlohmann::json reply, const ReplyTexts& texts) {
    using foundation::values::field;
    using foundation::values::stringValue;
    if (texts.requireObject && (!reply.is_object() || (texts.emptyIsNotObject && reply.empty())))
        return Failure{textOr(texts.notObject), {}};
    if (texts.successValues.empty()) return reply;
    const auto& status = field(reply, texts.statusKey);
    // A status that is not text reads as empty, so a number never matches "Y".
    const std::string value = status.is_string() ? status.get<std::string>() : std::string();
    for (const auto& ok : texts.successValues)
        if (value == ok) return reply;
    std::string message;
    // With the standard texts, {"statusCode": "N", "statusDescription": "Full"} matches no success
    // value and fails with "Full"; without the description the fallback applies, unless
    // refusalTextAsIs keeps the empty text.
    for (const auto& key : texts.messageKeys) {
        message = stringValue(field(reply, key));
        if (!message.empty()) break;
    }
    if (message.empty() && !texts.refusalTextAsIs) message = textOr(texts.refusalFallback);
    std::string code = texts.codeKey.empty() ? std::string() : stringValue(field(reply, texts.codeKey));
    return Failure{std::move(message), std::move(code)};
}

Result<nlohmann::json> examineBody(std::string_view body, const ReplyTexts& texts) {
    if (body.empty()) return Failure{textOr(texts.noBody), {}};
    auto parsed = parseReplyBody(body);
    if (!parsed) return Failure{textOr(texts.notJson), {}};
    return examineStatus(std::move(*parsed), texts);
}

Result<nlohmann::json> examineBody(const std::string* body, const ReplyTexts& texts) {
    if (!body) return Failure{textOr(texts.noBody), {}};
    return examineBody(std::string_view(*body), texts);
}

Result<nlohmann::json> examineReply(const HNNetworkOperation& done, const ReplyTexts& texts) {
    return examineBody(done.responseBody(), texts);
}
