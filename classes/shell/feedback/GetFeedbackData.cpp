/*
 * Sends an opinion with a blocking request, using the address and fields of FeedbackDataEngine,
 * and returns the parsed reply.
 */
#include "classes/shell/feedback/GetFeedbackData.h"

#include "classes/common/HttpRequest.h"
#include "classes/common/ReplyExamination.h"
#include "classes/common/Url.h"
#include "classes/shell/feedback/FeedbackDataEngine.h"

nlohmann::json GetFeedbackData::saveFeedBackMessage(const FeedbackMessage& message) {
    HttpRequest request(Url::appendToTovane3GRootUrl(FeedbackDataEngine::kPath), FeedbackDataEngine::fieldsOf(message));
    const auto body = request.doRequest();
    // A missing body is parsed as an empty text, so it needs no branch of its own.
    auto reply = parseReplyBody(body.value_or(std::string()));
    return reply && reply->is_object() ? std::move(*reply) : nlohmann::json::object();
}
