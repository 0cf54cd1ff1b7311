#pragma once
// The keys the airline's pages and advertisements write into addresses. Page flags describe
// the page ("isAct=true", "isShare=true", "actTime=", "shareContent="); application keys turn
// the address into a command that opens a flight screen ("gotoApp=true",
// "gotoAppFlightRes=true", "gotoActivityFlights=0"). Every key is found by a plain,
// case-sensitive search of the whole address, not by parsing its query, because that is how
// the pages have always been read: a key inside another parameter's value counts. The flight
// status banner alone reads a flight link's parameters from its query, by name.
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/foundation/Clock.h"

class PageLinkKeys {
public:
    struct PageFlags {
        bool isAct = false;
        bool isShare = false;
        bool hasActTime = false;
        // The text between "actTime=" and the next "&isShare="; nothing when the address has
        // no "actTime=" or nothing ends it.
        std::optional<std::string> actTime;
        // The text after "actTime=" up to the next "&isShare=", or to the end of the address when
        // nothing ends it; nothing when the address has no "actTime=".
        std::optional<std::string> actTimeToEnd;
        std::optional<std::string> shareContent; // to the end of the address, still encoded
    };
    static PageFlags pageFlags(const std::string& url);
    // A 14-digit "yyyyMMddHHmmss" text in the device's time zone; nothing for any other text.
    static std::optional<foundation::WallTime> actDate(const std::string& actTime);

    // The web screen takes over an address with "gotoApp=true", "gotoAppFlightRes=true" or
    // "gotoActivityFlights" (any value).
    static bool interceptedByWebScreen(const std::string& url);
    // A banner opens the application, not a page, for "gotoApp=true",
    // "gotoAppFlightRes=true" or "gotoActivityFlights=0".
    static bool opensApplication(const std::string& url);

    // Jump dictionaries ("FromCityForJump", ...), empty unless the address holds the trigger.
    static nlohmann::json getGotoFlightQueryDic(const std::string& url);
    static nlohmann::json getGotoFlightListDic(const std::string& url);
    // A flight link read from its query by name: every jump key whose value is there, the
    // city names included; empty unless both cities and the date are there.
    static nlohmann::json flightJumpFromQuery(const std::string& url);
    // Every piece between separators; nothing for an empty text.
    static std::vector<std::string> splitUrl(const std::string& text, const std::string& flag);
};
