#pragma once
// The device's boarding passes, newest first, in the documents folder under "CheckinHistory":
// one file for every language and every traveller, cleared only by the settings' clear-cache
// action. A file that is missing or holds no list reads as an empty history. Only the newest
// kMaxRecords are read and kept: a history grown without bound must not hold the main loop.
//
// A pass the file refuses is held in memory until the program ends, so that a traveller
// without account still finds the pass this run (the history marks it as not kept); the next
// pass that is written takes it along.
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
    // Puts the pass first in the file unless the file has it already, with the passes refused
    // earlier in this run; false when the file refused it, which then holds it for this run.
    static bool add(const BoardSubmitArg& pass);
    // The passes refused in this run and not written since, newest first.
    static std::vector<BoardSubmitArg> notKept();
};
