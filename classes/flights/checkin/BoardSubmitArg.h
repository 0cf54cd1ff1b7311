#pragma once
// One boarding pass: read from a check-in reply (or from the older boarding-pass form), shown
// as the host's boarding-pass page, and kept in the device's check-in history. A field the
// source did not carry stays absent. The stored form keeps the departure and arrival cities
// besides the fourteen older keys, so that a pass checked in again on a later visit is still
// recognised as the same one; files written before simply lack them.
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/foundation/Value.h"

class BoardSubmitArg {
public:
    using Text = std::optional<std::string>;

    Text orderNo;
    Text orderHeadIdList;
    Text originAirportCode;
    Text odInfo;
    Text originDate;
    Text familyName;
    Text flightNo;
    Text sendMsg;
    Text seatOccasional;
    Text guestNameList;
    std::vector<nlohmann::json> arrayOrderList;
    std::vector<nlohmann::json> arrayGuestList;
    Text destTotoCity;
    Text shareShortUrl;
    Text originCity;
    Text destCity;
    Text picUrl;
    Text shareLongUrl;

    // One element of "checkInInfoList".
    static BoardSubmitArg initWithCheckInDic(const nlohmann::json& dic);
    // The older form; nothing when `dic` is not an object.
    static std::optional<BoardSubmitArg> initWithDic(const nlohmann::json& dic);

    // The stored form: a dictionary of the present fields.
    foundation::Value encodeWithCoder() const;
    static BoardSubmitArg initWithCoder(const foundation::Value& archive);

    // The same passenger, date and arrival city; an absent value matches nothing.
    bool isSamePass(const BoardSubmitArg& other) const;
};
