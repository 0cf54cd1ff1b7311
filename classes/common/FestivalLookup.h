#pragma once
// The festival named for a day (empty when none). The calendar feature owns the tables and
// registers the lookup at start-up; until then no day is a festival.
#include <functional>
#include <string>

#include "classes/common/CFGregorianDate.h"

class FestivalLookup {
public:
    using Lookup = std::function<std::string(const CFGregorianDate&)>;
    static void setLookup(Lookup lookup);
    static std::string festivalOf(const CFGregorianDate& date);
};
