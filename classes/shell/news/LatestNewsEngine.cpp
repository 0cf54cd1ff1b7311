/*
 * Asks the main service for the announcements and turns the JSON reply into LatestNew records.
 * getLatestNewsData queues the request; its completion handler passes a non-empty body to
 * parseNews and routes the result to the success or the error handler. Transport and format
 * failures both end as one text for the error handler.
 */
#include "classes/shell/news/LatestNewsEngine.h"

#include "classes/common/ReplyExamination.h"
#include "classes/common/RequestResult.h"
#include "classes/common/SharedInstance.h"
#include "classes/common/Url.h"
#include "platform/foundation/Values.h"

namespace {
SharedInstance<LatestNewsEngine> gLatestNewsEngine;
}

std::shared_ptr<LatestNewsEngine> LatestNewsEngine::getInstance() { return gLatestNewsEngine.get(); }

std::optional<std::vector<LatestNew>> LatestNewsEngine::parseNews(std::string_view body) {
    using foundation::values::field;
    using foundation::values::intValue;
    using foundation::values::stringValue;
    std::vector<LatestNew> list;
    const auto root = parseReplyBody(body);
    // An empty list rather than nothing: the caller then reports success with no announcements,
    // not a format error.
    if (!root || !root->is_object() || !root->contains("list")) return list;
    const auto& items = (*root)["list"];
    if (items.is_null()) return list;
    if (!items.is_array()) return std::nullopt;
    for (const auto& item : items) {
        // One unreadable element rejects the whole reply, including the announcements already
        // read.
        if (!item.is_object()) return std::nullopt;
        LatestNew n;
        n.no = intValue(field(item, "id"));
        n.title = stringValue(field(item, "title"));
        n.time = stringValue(field(item, "deployTime"));
        n.news = stringValue(field(item, "news"));
        n.status = stringValue(field(item, "status"));
        list.push_back(std::move(n));
    }
    return list;
}

void LatestNewsEngine::getLatestNewsData(Success success, Error error) {
    // Wraps the optional error handler once, so the failure paths below need no null check.
    auto fail = [error](const std::string& text) {
        if (error) error(text);
    };
    auto op = operationWithURLString(Url::appendToTovane3GRootUrl(kPath));
    op->addCompletionHandler(
        [success, fail](const OperationPtr& done) {
            const auto body = done->responseString();
            if (!body || body->empty()) return fail(RequestResult::networkMessage());
            const auto list = parseNews(*body);
            if (!list) return fail(RequestResult::formatErrorText());
            if (success) success(*list);
        },
        [fail](const OperationPtr&, const net::NetError& e) { fail(e.domain); });
    enqueueOperation(op, true);
}
