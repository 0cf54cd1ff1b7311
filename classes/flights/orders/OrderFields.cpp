/*
 * Turns one key of a reply dictionary into a text, flag or integer, each function looking the
 * value up through field() first. The flags and the sealed texts accept only a JSON string, so a
 * number 1 is no set flag.
 */
#include "classes/flights/orders/OrderFields.h"

#include "classes/common/DESEncrytion.h"
#include "classes/common/StringUtil.h"
#include "platform/foundation/Values.h"

namespace orderfields {

using foundation::values::field;

std::string text(const nlohmann::json& dict, const char* key) {
    const auto& v = field(dict, key);
    if (v.is_null()) return {};
    return foundation::values::stringValue(v);
}

bool trueFlag(const nlohmann::json& dict, const char* key) {
    const auto& v = field(dict, key);
    return v.is_string() && v.get_ref<const std::string&>() == "true";
}

bool oneFlag(const nlohmann::json& dict, const char* key) {
    const auto& v = field(dict, key);
    return v.is_string() && v.get_ref<const std::string&>() == "1";
}

int integer(const nlohmann::json& dict, const char* key) { return foundation::values::intValue(field(dict, key)); }

// A value that is not a string and a text that fails to decipher both give "", so a caller cannot
// tell the two apart.
std::string decrypted(const nlohmann::json& dict, const char* key, const std::string& pwd) {
    const auto& v = field(dict, key);
    if (!v.is_string()) return {};
    return DESEncrytion::decryptWithText(v.get<std::string>(), pwd).value_or(std::string());
}

std::string zeroDefault(const nlohmann::json& dict, const char* key) {
    std::string value = text(dict, key);
    return StringUtil::isEmpty(value) ? std::string("0.0") : value;
}

} // namespace orderfields
