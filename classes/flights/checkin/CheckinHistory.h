#pragma once
// The device's boarding passes, newest first, in the documents folder under "CheckinHistory":
// one file for every language and every traveller, cleared only by the settings' clear-cache
// action. A file that is missing or holds no list reads as an empty history. Only the newest
// kMaxRecords are read and kept: a history grown without bound must not hold the main loop.
#include <cstddef>
#include <vector>

#include "classes/flights/checkin/BoardSubmitArg.h"

class CheckinHistory {
public:
    static constexpr const char* kName = "CheckinHistory";
    static constexpr std::size_t kMaxRecords = 100;

    static std::vector<BoardSubmitArg> load();
    // Replaces the file (registered as clearable); false when it could not be written.
    static bool save(const std::vector<BoardSubmitArg>& history);
};
