/*
 * Sends the list and cancel requests for an order's sub-orders and reads the list reply. A list
 * body passes through readList, which checks it in stages (empty, not an object, refused, without
 * a sub-order) and gives either a sub-order or the text of the failure; the request then calls the
 * matching handler. The cancel reply is examined by ProductRequest under the texts set here and
 * reaches the success handler as JSON.
 */
#include "classes/flights/products/IncrementServiceForListEngine.h"

#include "classes/common/InternationalUtil.h"
#include "classes/common/ReplyExamination.h"
#include "classes/flights/products/ProductRequest.h"
#include "platform/foundation/Values.h"

namespace {
using ordered = nlohmann::ordered_json;

// The scalar fields a sub-order carries into the result, when given and not the empty text.
void copyGiven(const ordered& from, nlohmann::json& to, std::initializer_list<const char*> keys) {
    for (const char* key : keys) {
        auto it = from.find(key);
        // Numbers and booleans get past this test and are stored as text, so a factMoney of 120
        // and one of "120" both end up as strings in the result.
        if (it == from.end() || it->is_null() || it->is_structured()) continue;
        const std::string text = foundation::values::stringValue(nlohmann::json(*it));
        if (it->is_string() && text.empty()) continue;
        to[key] = text;
    }
}

IncrementSubOrder readSubOrder(const ordered& element) {
    IncrementSubOrder result;
    copyGiven(element, result.fields, {"bookTime", "factMoney", "ifPayTogether"});
    auto maps = element.find("maps");
    if (maps != element.end() && maps->is_object())
        for (const auto& [key, lines] : maps->items()) {
            std::vector<IncrementServiceForList> group;
            if (lines.is_array())
                for (const auto& line : lines)
                    group.push_back(IncrementServiceForList::getIncrementServiceForList(nlohmann::json(line)));
            // A key whose value is no array, or an empty one, leaves no group: from {"A": [], "B":
            // [line]} the result holds B alone, so a group in maps has at least one line.
            if (!group.empty()) result.maps.emplace_back(key, std::move(group));
        }
    copyGiven(element, result.fields,
              {"moneyClassId", "moneyClassName", "otherOrderNo", "payFlag", "receiveMoney", "factMoneyDisplay"});
    return result;
}
} // namespace

std::string IncrementServiceForListEngine::noBodyText() {
    return localized("increment_service_list_view_01010", "网络连接异常,请稍后再试!");
}

std::string IncrementServiceForListEngine::formatText() {
    return localized("increment_service_list_view_01011", "返回数据格式错误");
}

Result<IncrementSubOrder> IncrementServiceForListEngine::readList(const std::string& body) {
    if (body.empty()) return Failure{noBodyText(), {}};
    // Read in the reply's own key order: the groups are listed (and cancelled) as the host wrote them.
    const auto parsed = parseReplyBody<ordered>(body);
    if (!parsed || !parsed->is_object()) return Failure{formatText(), {}};
    const ordered& reply = *parsed;
    auto status = reply.find("statusCode");
    // Success needs the exact string "Y"; a missing status or one of another type counts as a
    // refusal. The refusal carries the host's description, or an empty text when there is none, so
    // error handlers must cope with nothing to show.
    if (status == reply.end() || !status->is_string() || status->get<std::string>() != "Y") {
        auto d = reply.find("statusDescription");
        return Failure{d != reply.end() && d->is_string() ? d->get<std::string>() : std::string(), {}};
    }
    // Each object in the list overwrites the one before, while elements of other types are
    // skipped. It stays unset when a key is missing or has the wrong type, which ends in the
    // format failure below.
    std::optional<IncrementSubOrder> last;
    auto result = reply.find("getSubOrderResult2");
    if (result != reply.end() && result->is_object()) {
        auto list = result->find("beanOfGetSubOrders");
        if (list != result->end() && list->is_array())
            for (const auto& element : *list)
                if (element.is_object()) last = readSubOrder(element);
    }
    if (!last) return Failure{formatText(), {}};
    // The move spares a copy of the sub-order with all its groups, as *last is not moved by itself
    // on return.
    return std::move(*last);
}

void IncrementServiceForListEngine::getIncrementServiceList(const Params& fields,
                                                            std::function<void(const IncrementSubOrder&)> success,
                                                            ErrorHandler error) {
    ProductRequest::post(
        *this, kListPath, fields,
        [success, error](const std::string& body) {
            // The body is judged here, so a reply that arrived but says no ends in the same error
            // handler as a failed request.
            auto read = readList(body);
            if (!read) {
                if (error) error(read.error());
                return;
            }
            if (success) success(*read);
        },
        error);
}

void IncrementServiceForListEngine::cancelIncrementServices(const Params& fields,
                                                            std::function<void(const nlohmann::json&)> success,
                                                            ErrorHandler error) {
    ReplyTexts texts = ReplyTexts::plain();
    texts.noBody = noBodyText();
    texts.notJson = formatText();
    // Lets a reply whose top level is no object through to the success handler, which must check
    // the shape itself.
    texts.requireObject = false;
    ProductRequest::postExamined(*this, kCancelPath, fields, texts, std::move(success), std::move(error));
}
