/*
 * Builds the carousel's two requests on the engine base and brings each to a single outcome. The
 * listing is a POST with the base fields; its reply passes examineReply and then activitiesOf, and
 * a refusal at either step ends in the same error call as a network failure. A picture is a GET
 * without fields, and its body is handed on as it came.
 */
#include "classes/ads/banner/QueryActivityImagesEngine.h"

#include "classes/common/ReplyExamination.h"
#include "classes/common/RequestResult.h"
#include "classes/common/Url.h"
#include "classes/common/controls/RemoteImageView.h"
#include "classes/ads/banner/Activity.h"
#include "classes/web/PageLinkKeys.h"
#include "platform/foundation/Values.h"

namespace {
using foundation::values::field;
using foundation::values::stringValue;

// An absent member reads as empty; a member of another kind makes the reply unreadable.
std::optional<std::string> textMember(const nlohmann::json& element, const char* key) {
    const auto& v = field(element, key);
    if (v.is_null()) return std::string();
    if (!v.is_string()) return std::nullopt;
    return v.get<std::string>();
}
} // namespace

// A reply without the list gives a valid empty list, while one malformed element among those read
// refuses the whole reply, so the caller gets no list with silent gaps.
std::optional<QueryActivityImagesEngine::ActivityList> QueryActivityImagesEngine::activitiesOf(
    const nlohmann::json& reply) {
    const auto& dtos = field(reply, "advertisementDtos");
    ActivityList list;
    if (dtos.is_null()) return list;
    if (!dtos.is_array()) return std::nullopt;
    for (const auto& element : dtos) {
        // Tested before the element is looked at: a twenty-first element ends the loop and cannot
        // refuse the reply, whatever it holds.
        if (list.size() == kMostBanners) break;
        if (!element.is_object()) return std::nullopt;
        auto name = textMember(element, "adName");
        auto image = textMember(element, "adImg");
        auto link = textMember(element, "adUrl");
        if (!name || !image || !link) return std::nullopt;
        auto a = std::make_shared<Activity>();
        a->actStr = std::move(*name);
        a->actImageStr = std::move(*image);
        a->actUrl = std::move(*link);
        // Read from the record's own copy, because `link` has been moved from by now.
        const auto flags = PageLinkKeys::pageFlags(a->actUrl);
        a->isAct = flags.isAct;
        a->isShare = flags.isShare;
        if (flags.hasActTime) {
            if (!flags.actTime) return std::nullopt; // "actTime" without a following "&isShare="
            a->adTime = flags.actTime;
        }
        a->shareContent = flags.shareContent;
        a->actImage = Activity::cachedImage(a->actStr);
        list.push_back(std::move(a));
    }
    return list;
}

void QueryActivityImagesEngine::queryActivity_Engine(std::function<void(const ActivityList&)> success,
                                                     ErrorHandler error) {
    // Captured by value, since the reply comes after this call has returned. A caller may pass an
    // empty handler, and the failure then goes unreported.
    auto fail = [error] {
        if (error) error(RequestResult::networkMessage());
    };
    auto op = operationWithURLString(Url::appendToEBusiness3gRootUrl(kPath));
    op->addCompletionHandler(
        [success, fail](const OperationPtr& done) {
            // The host's own description is not shown: every refusal reads as the network text.
            ReplyTexts texts = ReplyTexts::standard();
            texts.messageKeys.clear();
            const auto reply = examineReply(*done, texts);
            if (!reply) return fail();
            const auto list = activitiesOf(*reply);
            if (!list) return fail();
            if (success) success(*list);
        },
        [fail](const OperationPtr&, const net::NetError&) { fail(); });
    enqueueOperation(op, true);
}

void QueryActivityImagesEngine::downLoadActivityImageByURL(const std::string& url,
                                                           std::function<void(const std::string&)> success,
                                                           ErrorHandler error) {
    auto fail = [error] {
        if (error) error(RequestResult::networkMessage());
    };
    auto op = operationWithImageURLString(url);
    // Set after the builder, which has already given the operation the limit for pages, so that
    // the picture's own limit comes last.
    op->setReplyLimit(RemoteImageView::kReplyLimit);
    op->addCompletionHandler(
        [success, fail](const OperationPtr& done) {
            const std::string* body = done->responseBody();
            // A reply that arrives without bytes counts as a failure, so the success handler gets
            // at least one byte.
            if (!body || body->empty()) return fail();
            if (success) success(*body);
        },
        [fail](const OperationPtr&, const net::NetError&) { fail(); });
    enqueueOperation(op, true);
}
