#pragma once
// The argument of the change-rule check: only the two ticket-count texts are sent. Nothing in
// the application asks the check yet.
#include <string>

struct CheckFlightChangeRuleArgument {
    std::string queryInfo;
    int queryType = 0;
    std::string orderHeadIdList;
    std::string lang;
    std::string allPassengerInfo;    // sent as "allPassengerInfo"
    std::string selectPassengerInfo; // sent as "selectedPassengerInfo"
};
