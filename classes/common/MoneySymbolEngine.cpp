#include "classes/common/MoneySymbolEngine.h"

#include <stdexcept>

#include "classes/common/RequestResult.h"
#include "classes/common/Url.h"
#include "platform/foundation/Values.h"

namespace {
using foundation::values::field;
using foundation::values::stringValue;

std::vector<Money> moneysOf(const nlohmann::json& reply) {
    const auto& beans = field(reply, "moneyClassIdBeans");
    std::vector<Money> list;
    if (beans.is_null()) return list;
    if (!beans.is_array()) throw std::runtime_error("moneyClassIdBeans is no list");
    for (const auto& bean : beans) {
        if (!bean.is_object()) throw std::runtime_error("currency is no dictionary");
        const std::string id = stringValue(field(bean, "moneyClassid"));
        list.emplace_back(id, stringValue(field(bean, "moneyClassName")), id, stringValue(field(bean, "symbol")));
    }
    return list;
}
} // namespace

void MoneySymbolEngine::supportMoneys(std::function<void(const std::vector<Money>&)> success,
                                      std::function<void(const std::string&)> error) {
    auto fail = [error](const std::string& text) {
        if (error) error(text);
    };
    auto op = operationWithURLString(Url::appendToTovane3GRootUrl(kPath));
    op->addCompletionHandler(
        [success, fail](const OperationPtr& done) {
            const auto body = done->responseData();
            const auto reply = done->responseJSON();
            if (!body || body->empty() || !reply) return fail(RequestResult::networkMessage());
            const auto& code = field(*reply, "statusCode");
            if (!code.is_string() || code.get<std::string>() != "Y")
                return fail(stringValue(field(*reply, "statusDescription")));
            std::vector<Money> list;
            try {
                list = moneysOf(*reply);
            } catch (const std::exception&) {
                // A reply of the wrong shape reads as no usable reply.
                return fail(RequestResult::networkMessage());
            }
            if (success) success(list);
        },
        [fail](const OperationPtr&, const net::NetError&) { fail(RequestResult::networkMessage()); });
    enqueueOperation(op, true);
}
