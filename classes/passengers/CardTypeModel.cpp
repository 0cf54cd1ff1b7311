/*
 * Turns one JSON entry into three optional texts; both factories use the same reader, so a change
 * there alters both.
 */
#include "classes/passengers/CardTypeModel.h"

#include "platform/foundation/Values.h"

namespace {
CardTypeModel cardTypeModelFrom(const nlohmann::json& dic) {
    auto text = [&](const char* key) -> std::optional<std::string> {
        if (!dic.is_object()) return std::nullopt;
        auto it = dic.find(key);
        // A missing key and a null value both give no text, which keeps them apart from a text
        // that is present.
        if (it == dic.end() || it->is_null()) return std::nullopt;
        return foundation::values::stringValue(*it);
    };
    CardTypeModel m;
    m.cardTypeId = text("cardTypeId");
    m.cardTypeName = text("cardTypeName");
    m.catdTypeCode = text("catdTypeCode");
    return m;
}
} // namespace

CardTypeModel CardTypeModel::initWithGuoNeiDic(const nlohmann::json& dic) { return cardTypeModelFrom(dic); }
CardTypeModel CardTypeModel::initWithGuoWaiDic(const nlohmann::json& dic) { return cardTypeModelFrom(dic); }
