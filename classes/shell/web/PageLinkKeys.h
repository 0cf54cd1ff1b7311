#pragma once
// The keys the airline's pages and advertisements write into addresses. Page flags describe
// the page ("isAct=true", "isShare=true", "actTime=", "shareContent="); application keys turn
// the address into a command that opens a flight screen ("gotoApp=true",
// "gotoAppFlightRes=true", "gotoActivityFlights=0"). Every key is found by a plain,
// case-sensitive search of the whole address, not by parsing its query, because that is how
// the pages have always been read: a key inside another parameter's value counts.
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
    // Every piece between separators; nothing for an empty text.
    static std::vector<std::string> splitUrl(const std::string& text, const std::string& flag);
};
