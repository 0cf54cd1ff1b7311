#pragma once
// A fare watch, declared with what the flight results read of it: the price cap and the
// watched window. The fare-watch code builds it under the same name.
#include <string>

class Bespeak {
public:
    std::string topPrice;     // the cap, as text
    std::string earliestTime; // first day of the window, "yyyy-MM-dd"
    std::string latstTime;    // last day of the window
};
