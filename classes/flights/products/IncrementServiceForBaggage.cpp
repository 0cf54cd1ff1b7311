/*
 * Builds the rows of the baggage picker from the JSON text in an offer's addInfo, with a "buy
 * nothing" row ahead of the priced choices.
 */
#include "classes/flights/products/IncrementServiceForBaggage.h"

#include "classes/common/InternationalUtil.h"
#include "classes/common/ReplyExamination.h"
#include "platform/foundation/Values.h"

std::vector<IncrementServiceForBaggage> IncrementServiceForBaggage::getIncrementServiceForBaggage(
    const std::optional<std::string>& addInfo) {
    using namespace foundation::values;
    // Absent text gives no rows at all, while text that is present but is no JSON array gives the
    // "buy nothing" row alone. An array of three choices gives four rows.
    if (!addInfo) return {};
    std::vector<IncrementServiceForBaggage> rows;
    IncrementServiceForBaggage none;
    none.name = localized("increment_service_for_baggage_01001", "无需购买");
    none.isToSelect = true;
    rows.push_back(none);
    auto choices = parseReplyBody(*addInfo);
    if (!choices || !choices->is_array()) return rows;
    for (const auto& c : *choices) {
        IncrementServiceForBaggage row;
        row.weight = stringValue(field(c, "baggageWeight"));
        row.price = static_cast<float>(doubleValue(field(c, "overBaggageFee")));
        row.name = stringValue(field(c, "content"));
        row.title = stringValue(field(c, "title"));
        rows.push_back(row);
    }
    return rows;
}
