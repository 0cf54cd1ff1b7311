#pragma once
// One ticked passenger of a change: the order-head ids of the changeable go and return tickets
// (empty where the passenger has nothing to change on that leg) and the old flight of each.
#include <optional>
#include <string>

struct FlightChangeOldFlight {
    std::string name, flightNo, date; // passenger name, flight number, "yyyy-MM-dd"
};

struct FlightChangeEntry {
    std::string goHeadId, backHeadId;
    std::optional<FlightChangeOldFlight> goFlight, backFlight;

    // Leg 0 outbound, 1 return.
    const std::string& headId(int leg) const { return leg == 0 ? goHeadId : backHeadId; }
    const std::optional<FlightChangeOldFlight>& oldFlight(int leg) const { return leg == 0 ? goFlight : backFlight; }
};
