#pragma once
// A fare watch: a route, a window of departure days and a price cap, with the ways and hours in
// which the host may tell the traveller that a ticket under the cap is on sale. The same record
// carries a list request (page number and size) and a list reply (total and the page's
// watches). Every text may be absent, which the requests tell apart from an empty text: a watch
// read from a reply has no flag at all for a way the traveller did not choose. Nothing is kept
// on the device.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

class Bespeak {
public:
    using Text = std::optional<std::string>;

    // One watch.
    Text bespeakId;
    nlohmann::json createTime; // as received
    Text startCity, startApTC;
    Text arriveCity, arriveApTC;
    Text earliestTime, latstTime;         // "yyyy-MM-dd"
    Text earliestTimeShow, latstTimeShow; // month and day, in the interface language's form
    Text topPrice;                        // whole yuan
    Text status;                          // "0" watching, "2" window passed, "3" on sale, else booked
    Text timeInterval;                    // "1" day, "2" night, "3" all day
    nlohmann::json beginDate;             // as received
    Text isMessage, mobile;
    Text isMail, email;
    Text isMicroMessage, microMessage;
    Text isProgram, deviceId;

    // A list request.
    Text pageNo, pageRange;
    // A list reply.
    nlohmann::json tol; // the user's number of watches, as received
    std::vector<std::shared_ptr<Bespeak>> resList;

    // Stores both days and their display forms (read in the language in force now).
    void setAllTimeWithSetEarliestTime(const Text& earliest, const Text& latest);
    void setCityNameAndCodeWithStartApTC(const Text& start, const Text& arrive);
    // "0900-2100"/"0901-2100" -> "1", "2100-0900"/"2101-0900" -> "2", anything else "3".
    void setTimeIntervalByInterval(const Text& interval);
    // The host's hours text of a code: "1" day, "2" night, anything else the empty text.
    static std::string getTimeIntervalStr(const Text& code);
    // The reply's "informInfoList": each entry's "INFORM_TYPE" and "INFROM_ACCOUNT", in order.
    void setInformWay(const nlohmann::json& list);
    // "1" SMS, "2" e-mail, "4" WeChat, "5" in-app (account without its two-character prefix).
    void initInformWayWithType(const std::string& type, const Text& account);
    // The cap: "9999" for an empty text, a leading number of 0 or one above 9999; else as given.
    void setPrice(const Text& price);

    // "month-day" of a "yyyy-MM-dd" day ("12月25日" in simplified Chinese, else "12-25"); a
    // text too short to cut is shown as it is.
    static Text showDay(const Text& day);
    // A reply value "made into text": a text as it is, a number in its plain form; nothing for
    // an absent or null value.
    static Text madeText(const nlohmann::json& value);
};
