#pragma once
// The device's boarding passes, newest first, in the documents folder under "CheckinHistory":
// one file for every language and every traveller, cleared only by the settings' clear-cache
// action. A file that is missing or holds no list reads as an empty history.
#include <vector>

#include "classes/flights/checkin/BoardSubmitArg.h"

class CheckinHistory {
public:
    static constexpr const char* kName = "CheckinHistory";

    static std::vector<BoardSubmitArg> load();
    // Replaces the file (registered as clearable); false when it could not be written.
    static bool save(const std::vector<BoardSubmitArg>& history);
};
