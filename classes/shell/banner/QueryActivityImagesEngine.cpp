/*
 * Asks the host for the advertisement list and turns it into Activity objects, and downloads
 * single pictures. Both requests follow one pattern: build the operation, attach a success and a
 * failure handler, then enqueue it. Transport errors, refusals and unreadable replies end in the
 * same error text, so a caller can't tell them apart. Parsing reports trouble by throwing, which
 * the completion handler turns into that failure.
 */
#include "classes/shell/banner/QueryActivityImagesEngine.h"

#include <stdexcept>

#include "classes/common/RequestResult.h"
#include "classes/common/Url.h"
#include "classes/shell/banner/Activity.h"
#include "classes/shell/web/PageLinkKeys.h"
#include "platform/foundation/Values.h"

namespace {
using foundation::values::field;
using foundation::values::stringValue;

// An absent member reads as empty; a member of another kind makes the reply unreadable.
std::string textMember(const nlohmann::json& element, const char* key) {
    const auto& v = field(element, key);
    if (v.is_null()) return {};
    if (!v.is_string()) throw std::runtime_error(std::string(key) + " is no text");
    return v.get<std::string>();
}
} // namespace

// A missing list is an empty result, while one malformed element throws and discards the whole
// list, including the entries already read.
QueryActivityImagesEngine::ActivityList QueryActivityImagesEngine::activitiesOf(const nlohmann::json& reply) {
    const auto& dtos = field(reply, "advertisementDtos");
    ActivityList list;
    if (dtos.is_null()) return list;
    if (!dtos.is_array()) throw std::runtime_error("advertisementDtos is no list");
    for (const auto& element : dtos) {
        if (!element.is_object()) throw std::runtime_error("advertisement is no dictionary");
        auto a = std::make_shared<Activity>();
        a->actStr = textMember(element, "adName");
        a->actImageStr = textMember(element, "adImg");
        a->actUrl = textMember(element, "adUrl");
        // The flags are read out of the link itself, not from separate members of the reply.
        const auto flags = PageLinkKeys::pageFlags(a->actUrl);
        a->isAct = flags.isAct;
        a->isShare = flags.isShare;
        // Without actTime in the link, adTime keeps its default; with actTime present but no value
        // read from it, the whole reply is rejected.
        if (flags.hasActTime) {
            if (!flags.actTime) throw std::runtime_error("actTime without a following &isShare=");
            a->adTime = flags.actTime;
        }
        a->shareContent = flags.shareContent;
        // Looked up by the advertisement's name, not by its picture address.
        a->actImage = Activity::cachedImage(a->actStr);
        list.push_back(std::move(a));
    }
    return list;
}

void QueryActivityImagesEngine::queryActivity_Engine(std::function<void(const ActivityList&)> success,
                                                     ErrorHandler error) {
    auto fail = [error] {
        if (error) error(RequestResult::networkMessage());
    };
    auto op = operationWithURLString(Url::appendToEBusiness3gRootUrl(kPath));
    op->addCompletionHandler(
        [success, fail](const OperationPtr& done) {
            const auto body = done->responseData();
            // The test below short-circuits, so the reply is dereferenced only once it is known to
            // exist.
            const auto reply = done->responseJSON();
            // The host's own description is not shown: every refusal reads as the network text.
            if (!body || body->empty() || !reply || stringValue(field(*reply, "statusCode")) != "Y") return fail();
            ActivityList list;
            try {
                list = activitiesOf(*reply);
            } catch (const std::exception&) {
                return fail();
            }
            // Called outside the try block, so an exception from the caller's own code is not
            // mistaken for a bad reply. An empty list still counts as success.
            if (success) success(list);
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
    op->addCompletionHandler(
        [success, fail](const OperationPtr& done) {
            // The bytes are passed on undecoded; an absent or empty body counts as failure.
            const auto body = done->responseData();
            if (!body || body->empty()) return fail();
            if (success) success(*body);
        },
        [fail](const OperationPtr&, const net::NetError&) { fail(); });
    enqueueOperation(op, true);
}
