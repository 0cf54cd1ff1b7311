/*
 * Sends the health-tip requests and turns the replies into typed results for the caller's
 * handlers. The list and detail calls go through post(), which ties a static parser to the
 * operation; the parser gives a Result, and healthDeliver() picks the success or the error handler
 * from it. The image call builds its own operation, since its body is picture data and not a JSON
 * reply. Transport failures skip the parsers and pass on the domain of the network error as the
 * text. An empty handler is skipped.
 */
#include "classes/health/HealthyGardenEngine.h"

#include "classes/common/InternationalUtil.h"
#include "classes/common/ReplyExamination.h"
#include "classes/common/SharedInstance.h"
#include "classes/common/Url.h"
#include "platform/foundation/Values.h"

namespace {
SharedInstance<HealthyGardenEngine> gHealthyGardenEngine;

using nlohmann::json;
using foundation::values::field;
using foundation::values::stringValue;

std::string healthNetworkText() { return localized("healthy_garden_list_view_01003", "网络连接异常,请稍后再试!"); }
std::string healthFormatText() { return localized("healthy_garden_list_view_01004", "返回数据格式错误"); }

// The refusal of an "ifSuccess" other than "Y": the host's description, or none.
Failure healthRefusal(const json& reply) {
    const auto& description = field(reply, "description");
    if (description.is_null()) return Failure{"", HealthyGardenEngine::kNoDescription};
    return Failure{stringValue(description), {}};
}

bool healthAccepted(const json& reply) { return stringValue(field(reply, "ifSuccess")) == "Y"; }

// Hands a parsed body to the caller's handlers.
template <class T, class Success>
void healthDeliver(const Result<T>& r, const Success& success, const HealthyGardenEngine::Error& error) {
    if (r) {
        if (success) success(*r);
    } else if (error) {
        // The code marks a refusal without description; the network and format failures leave the
        // code empty and so arrive with their text.
        if (r.code() == HealthyGardenEngine::kNoDescription) error(std::nullopt);
        else error(r.error());
    }
}
} // namespace

std::shared_ptr<HealthyGardenEngine> HealthyGardenEngine::getInstance() { return gHealthyGardenEngine.get(); }

Result<std::vector<HealthMessage>> HealthyGardenEngine::parseList(std::string_view body) {
    if (body.empty()) return Failure{healthNetworkText(), {}};
    std::vector<HealthMessage> list;
    const auto reply = parseReplyBody(body);
    // Any body that is no dictionary holds no tip.
    if (!reply || !reply->is_object()) return list;
    // The verdict is checked before the tips, so a refused reply yields no list even if it carries
    // one.
    if (!healthAccepted(*reply)) return healthRefusal(*reply);
    const auto& tips = field(*reply, "healthTipList");
    // An accepted reply with null tips is an empty list, while a value of another type, such as a
    // string, is a format failure.
    if (tips.is_null()) return list;
    if (!tips.is_array()) return Failure{healthFormatText(), {}};
    // An element that gives no message is dropped and the others keep their order: three elements
    // with an unreadable second one give two messages.
    for (const auto& element : tips)
        if (auto m = HealthMessage::getHealthMessageFromDic(element)) list.push_back(std::move(*m));
    return list;
}

Result<HealthMessage> HealthyGardenEngine::parseDetail(std::string_view body) {
    if (body.empty()) return Failure{healthNetworkText(), {}};
    const auto reply = parseReplyBody(body);
    // Stricter than parseList(): a body that is no object counts there as an empty list, but here
    // there is no tip to return.
    if (!reply || !reply->is_object()) return Failure{healthFormatText(), {}};
    if (!healthAccepted(*reply)) return healthRefusal(*reply);
    if (auto m = HealthMessage::getHealthMessageFromDic(field(*reply, "healthDetail"))) return *m;
    return Failure{healthFormatText(), {}};
}

// Posts the fields to the path and hands the body, read by `parse`, to the handlers.
template <class Parse, class Success>
void HealthyGardenEngine::post(const char* path, const Params& fields, Parse parse, Success success, Error error) {
    auto op = clearOperationWithURLString(Url::appendToEBusiness3gRootUrl(path), fields);
    op->addCompletionHandler(
        [parse, success, error](const OperationPtr& done) {
            // The view given to parse borrows the operation's body. A missing body becomes an
            // empty view, which the parsers answer with the network text.
            const std::string* body = done->responseBody();
            healthDeliver(parse(body ? *body : std::string_view()), success, error);
        },
        [error](const OperationPtr&, const net::NetError& e) {
            if (error) error(e.domain);
        });
    // Queued after the handlers are attached, so that no reply can come in without them.
    enqueueOperation(op, true);
}

void HealthyGardenEngine::getHealthyMessage(ListSuccess success, Error error) {
    post(kListPath, {{"tipType", "all"}}, &HealthyGardenEngine::parseList, std::move(success), std::move(error));
}

void HealthyGardenEngine::getHealthyMessageDetail(const std::string& tipId, DetailSuccess success, Error error) {
    // Here the error handler runs before this call returns, not from a later reply.
    if (tipId.empty()) {
        if (error) error(healthFormatText());
        return;
    }
    post(kDetailPath, {{"tipId", tipId}}, &HealthyGardenEngine::parseDetail, std::move(success), std::move(error));
}

void HealthyGardenEngine::getImageWithURL(const std::string& url, ImageSuccess success, Error error) {
    // The address is used as given, without the e-business root that post() applies.
    auto op = clearOperationWithURLString(url);
    op->addCompletionHandler(
        [success, error](const OperationPtr& done) {
            const std::string* body = done->responseBody();
            if (!body || body->empty()) {
                if (error) error(localized("dynamic_tableView_controller_01009", "网络连接异常,请稍后再试!"));
                return;
            }
            // Bytes that arrive but are no picture, such as an HTML page, count as a format error
            // and not as a network error.
            auto image = foundation::Image::decode(*body);
            if (!image) {
                if (error) error(localized("dynamic_tableView_controller_01010", "返回数据格式错误"));
                return;
            }
            if (success) success(*image);
        },
        [error](const OperationPtr&, const net::NetError& e) {
            if (error) error(e.domain);
        });
    enqueueOperation(op, true);
}
