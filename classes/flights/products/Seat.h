#pragma once
// One passenger's seat on a segment, as the seat map page reports it: the seat's id and number
// (both empty after a cancellation) and its price (0 when none). Kept by the passenger's ticket
// id (`orderHeadId`), in that key's order.
#include <map>
#include <string>

struct Seat {
    std::string seatId;
    std::string seatNo;
    float price = 0;
    std::string priceDisplay;
    std::string otherInfo;
    std::string personName;
    std::string orderHeadId;
    std::string segHeadId;
};

using SeatsByPerson = std::map<std::string, Seat>;
