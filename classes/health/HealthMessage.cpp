/*
 * Copies the text fields of one tip out of a JSON dictionary, some under other names than their
 * keys.
 */
#include "classes/health/HealthMessage.h"

#include <nlohmann/json.hpp>

#include "platform/foundation/Values.h"

std::optional<HealthMessage> HealthMessage::getHealthMessageFromDic(const nlohmann::json& dic) {
    // An array, string or null gives no message at all, whereas an empty dictionary still gives
    // one with empty fields.
    if (!dic.is_object()) return std::nullopt;
    using foundation::values::field;
    using foundation::values::stringValue;
    HealthMessage m;
    m.tipId = stringValue(field(dic, "tipId"));
    m.title = stringValue(field(dic, "tipName"));
    m.message = stringValue(field(dic, "tipContent"));
    m.simpleDes = stringValue(field(dic, "simpleDes"));
    m.releaseTime = stringValue(field(dic, "publishDate"));
    m.tipType = stringValue(field(dic, "tipType"));
    m.tipSource = stringValue(field(dic, "tipSource"));
    return m;
}
