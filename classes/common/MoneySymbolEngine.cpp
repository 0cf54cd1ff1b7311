/*
 * Fetches the host's currency list and reports it through callbacks. supportMoneys() queues the
 * operation; its completion handler examines the reply, has moneysOf() turn it into a list, and
 * passes on either that list or an error text. Both callbacks may be empty.
 */
#include "classes/common/MoneySymbolEngine.h"

#include <optional>

#include "classes/common/ReplyExamination.h"
#include "classes/common/RequestResult.h"
#include "classes/common/Url.h"
#include "platform/foundation/Values.h"

// A missing or null list reads as an empty one and counts as success. A wrong shape gives nothing,
// and one entry that is no object rejects the whole list.
std::optional<std::vector<Money>> MoneySymbolEngine::moneysOf(const nlohmann::json& reply) {
    using foundation::values::field;
    using foundation::values::stringValue;
    const auto& beans = field(reply, "moneyClassIdBeans");
    std::vector<Money> list;
    if (beans.is_null()) return list;
    if (!beans.is_array()) return std::nullopt;
    for (const auto& bean : beans) {
        if (!bean.is_object()) return std::nullopt;
        const std::string id = stringValue(field(bean, "moneyClassid"));
        // The host's one id fills both the id and the URL name.
        list.emplace_back(id, stringValue(field(bean, "moneyClassName")), id, stringValue(field(bean, "symbol")));
    }
    return list;
}

void MoneySymbolEngine::supportMoneys(std::function<void(const std::vector<Money>&)> success,
                                      std::function<void(const std::string&)> error) {
    // Holds its own copy of the callback, since the handlers can run after supportMoneys() has
    // returned.
    auto fail = [error](const std::string& text) {
        if (error) error(text);
    };
    auto op = operationWithURLString(Url::appendToTovane3GRootUrl(kPath));
    op->addCompletionHandler(
        [success, fail](const OperationPtr& done) {
            ReplyTexts texts = ReplyTexts::standard();
            texts.refusalTextAsIs = true;
            const auto reply = examineReply(*done, texts);
            if (!reply) return fail(reply.error());
            // A reply of the wrong shape reads as no usable reply.
            const auto list = moneysOf(*reply);
            if (!list) return fail(RequestResult::networkMessage());
            if (success) success(*list);
        },
        [fail](const OperationPtr&, const net::NetError&) { fail(RequestResult::networkMessage()); });
    // Queued only after the handlers are attached, so that its completion finds them in place.
    enqueueOperation(op, true);
}
