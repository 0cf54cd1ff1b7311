/*
 * Fills a boarding pass from one of two reply forms and turns it into a stored dictionary and
 * back. Both readers go through passText for the pass's own fields, while guest fields keep the
 * difference between absent and empty. Storing and restoring walk the same key table, so they
 * agree on names by construction. The guest and order lists are not in that table, so a restored
 * pass has them empty.
 */
#include "classes/flights/checkin/BoardSubmitArg.h"

#include <nlohmann/json.hpp>

#include "classes/common/StringUtil.h"
#include "platform/foundation/Values.h"

namespace {
using nlohmann::json;
using Text = BoardSubmitArg::Text;

// The result is a plain string, so a field assigned from it counts as present even when the text
// is empty.
std::string passText(const json& dic, const char* key) { return StringUtil::convertEmpty(foundation::values::field(dic, key)); }

// A guest's value unconverted: a text as it is, anything else absent.
Text guestValue(const json& guest, const char* key) {
    const auto& v = foundation::values::field(guest, key);
    if (v.is_null()) return std::nullopt;
    return foundation::values::stringValue(v);
}

// The stored keys and their fields, the two cities last.
using Member = Text BoardSubmitArg::*;
// Both encodeWithCoder and initWithCoder read this table, so a field added here is stored and
// restored together. Changing a key's spelling leaves the value under the old spelling unread in
// dictionaries already stored.
const std::pair<const char*, Member> kStoredKeys[] = {
    {"originAirportCode", &BoardSubmitArg::originAirportCode},
    {"originDate", &BoardSubmitArg::originDate},
    {"familyName", &BoardSubmitArg::familyName},
    {"orderHeadIdList", &BoardSubmitArg::orderHeadIdList},
    {"guestNameList", &BoardSubmitArg::guestNameList},
    {"odInfo", &BoardSubmitArg::odInfo},
    {"flightNo", &BoardSubmitArg::flightNo},
    {"orderNo", &BoardSubmitArg::orderNo},
    {"sendMsg", &BoardSubmitArg::sendMsg},
    {"seatOccasional", &BoardSubmitArg::seatOccasional},
    {"destTotoCity", &BoardSubmitArg::destTotoCity},
    {"picUrl", &BoardSubmitArg::picUrl},
    {"shareShortUrl", &BoardSubmitArg::shareShortUrl},
    {"shareLongUrl", &BoardSubmitArg::shareLongUrl},
    {"originCity", &BoardSubmitArg::originCity},
    {"destCity", &BoardSubmitArg::destCity},
};

// Two absent values do not match, which keeps passes with missing data from being taken for one
// another; two present empty texts do.
bool sameText(const Text& a, const Text& b) { return a && b && *a == *b; }
} // namespace

BoardSubmitArg BoardSubmitArg::initWithCheckInDic(const json& dic) {
    BoardSubmitArg b;
    b.familyName = passText(dic, "familyName");
    b.originDate = passText(dic, "originDateYYMMDD");
    b.destCity = passText(dic, "destCity");
    b.originCity = passText(dic, "originCity");
    b.picUrl = passText(dic, "picUrl");
    b.shareShortUrl = passText(dic, "shareShortUrl");
    b.shareLongUrl = passText(dic, "shareLongUrl");
    // The short link must be read before this line, as it is dereferenced here; the two cities
    // likewise come before the route below. With the cities "A" and "B" the route becomes "A → B".
    b.sendMsg = passText(dic, "shareWords") + "\n" + *b.shareShortUrl;
    b.destTotoCity = *b.originCity + " → " + *b.destCity; // from departure to arrival
    return b;
}

std::optional<BoardSubmitArg> BoardSubmitArg::initWithDic(const json& dic) {
    if (!dic.is_object()) return std::nullopt;
    BoardSubmitArg b;
    b.originDate = passText(dic, "originDate");
    b.originAirportCode = passText(dic, "oriAirCode");
    b.odInfo = passText(dic, "odInfo");
    b.flightNo = passText(dic, "flightNo");
    b.orderNo = passText(dic, "orderNo");
    b.sendMsg = passText(dic, "sendMsg");
    b.destTotoCity = passText(dic, "destTotoCity");
    const auto& guests = foundation::values::field(dic, "guestList");
    if (guests.is_array()) b.arrayGuestList.assign(guests.begin(), guests.end());
    // The single-guest fields are filled just when the list holds one guest. With none or several
    // they stay absent, and the guests are found in arrayGuestList alone.
    if (b.arrayGuestList.size() == 1) {
        const auto& guest = b.arrayGuestList.front();
        b.familyName = guestValue(guest, "guestName");
        b.orderHeadIdList = guestValue(guest, "orderHeadId");
        b.guestNameList = guestValue(guest, "guestName");
        b.seatOccasional = guestValue(guest, "seatNo");
    }
    return b;
}

foundation::Value BoardSubmitArg::encodeWithCoder() const {
    foundation::Value::Dictionary d;
    // An absent field writes no key, so it is absent again after restoring instead of turning into
    // an empty text.
    for (const auto& [key, member] : kStoredKeys)
        if (const auto& v = this->*member) d[key] = *v;
    return d;
}

BoardSubmitArg BoardSubmitArg::initWithCoder(const foundation::Value& archive) {
    BoardSubmitArg b;
    // A key that is missing or holds something other than text leaves its field absent, so an
    // older dictionary without the two cities still loads.
    for (const auto& [key, member] : kStoredKeys)
        if (const auto* text = archive[key].text()) b.*member = *text;
    return b;
}

bool BoardSubmitArg::isSamePass(const BoardSubmitArg& other) const {
    return sameText(originDate, other.originDate) && sameText(familyName, other.familyName) &&
           sameText(destCity, other.destCity);
}
