#include "classes/services/airport/AirPortList.h"

#include <cctype>

#include "classes/common/PinyinFirstLetter.h"
#include "classes/common/Utf8.h"
#include "platform/foundation/Values.h"

namespace {
// The code point of one UTF-8 character (its first byte when the sequence is broken).
unsigned codePointOf(const std::string& ch) {
    const auto b = [&ch](std::size_t i) { return static_cast<unsigned char>(ch[i]); };
    if (ch.size() == 2) return ((b(0) & 0x1Fu) << 6) | (b(1) & 0x3Fu);
    if (ch.size() == 3) return ((b(0) & 0x0Fu) << 12) | ((b(1) & 0x3Fu) << 6) | (b(2) & 0x3Fu);
    if (ch.size() == 4) return ((b(0) & 0x07u) << 18) | ((b(1) & 0x3Fu) << 12) | ((b(2) & 0x3Fu) << 6) | (b(3) & 0x3Fu);
    return ch.empty() ? 0 : b(0);
}
} // namespace

AirPortList AirPortList::initWithDic(const nlohmann::json& dic) {
    AirPortList a;
    a.getDicWithDic(dic);
    return a;
}

void AirPortList::getDicWithDic(const nlohmann::json& dic) {
    using foundation::values::field;
    using foundation::values::stringValue;
    airportId = stringValue(field(dic, "airPortId"));
    airPortNameTcode = stringValue(field(dic, "airPortCode"));
    airPortName = stringValue(field(dic, "airPortName"));
    TCode = stringValue(field(dic, "TCode"));
}

std::string AirPortList::getFirstNumberWithTitle(const std::string& title) {
    const auto characters = utf8Characters(title);
    if (characters.empty()) return {};
    const std::string& first = characters.front();
    if (first == "长" || first == "重") return "C";
    if (first == "厦") return "X";
    const char letter = PinyinFirstLetter(static_cast<unsigned short>(codePointOf(first) & 0xFFFFu));
    return std::string(1, static_cast<char>(std::toupper(static_cast<unsigned char>(letter))));
}

nlohmann::json AirPortList::setSearchAirPortWithTitle(const std::string& title, const nlohmann::json& dic) {
    if (!dic.is_object() || dic.empty()) return nullptr;
    nlohmann::json found;
    const auto& group = foundation::values::field(dic, getFirstNumberWithTitle(title));
    if (group.is_array())
        for (const auto& airport : group)
            if (foundation::values::stringValue(foundation::values::field(airport, "airPortName")) == title) found = airport;
    if (!found.is_null()) return found;
    // The keys of a JSON object come in ascending order.
    const auto& firstGroup = dic.begin().value();
    return firstGroup.is_array() && !firstGroup.empty() ? firstGroup[0] : nlohmann::json();
}
