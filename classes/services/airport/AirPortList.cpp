/*
 * Reads an airport record out of JSON and looks up a remembered airport by name in an object that
 * maps letters to arrays of airports. The lookup turns the name into its letter, scans that
 * letter's group alone, and falls back to the start of the list when nothing there matches.
 */
#include "classes/services/airport/AirPortList.h"

#include <cctype>

#include "classes/common/PinyinFirstLetter.h"
#include "classes/common/Utf8.h"
#include "platform/foundation/Values.h"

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
    // The polyphone table is asked first: a character it knows gets its fixed letter and never
    // reaches the general letter table.
    if (auto initial = polyphoneInitial(first)) return *initial;
    // A character that cannot be decoded is looked up by its first byte instead.
    const unsigned cp = utf8CodePoint(first).value_or(static_cast<unsigned char>(first[0]));
    const char letter = PinyinFirstLetter(static_cast<unsigned short>(cp & 0xFFFFu));
    return std::string(1, static_cast<char>(std::toupper(static_cast<unsigned char>(letter))));
}

nlohmann::json AirPortList::setSearchAirPortWithTitle(const std::string& title, const nlohmann::json& dic) {
    if (!dic.is_object() || dic.empty()) return nullptr;
    nlohmann::json found;
    const auto& group = foundation::values::field(dic, getFirstNumberWithTitle(title));
    // The loop has no break, so the last of several airports with the same name wins.
    if (group.is_array())
        for (const auto& airport : group)
            if (foundation::values::stringValue(foundation::values::field(airport, "airPortName")) == title) found = airport;
    // With groups B and S and an unknown name, the result is the first airport under B.
    if (!found.is_null()) return found;
    // The keys of a JSON object come in ascending order.
    const auto& firstGroup = dic.begin().value();
    return firstGroup.is_array() && !firstGroup.empty() ? firstGroup[0] : nlohmann::json();
}
