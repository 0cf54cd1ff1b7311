#pragma once
// A seat of a seat map, kept with the change records; no reply fills it yet.
#include <string>

struct FlightChangeSeatDTO {
    std::string seatId;
    int x = 0;
    std::string y;
    std::string status;
};
