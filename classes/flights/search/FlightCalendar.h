#pragma once
// The low-fare calendar: for each route ("PEK-SHA"), the lowest fare of every day over a date
// range, as one calendar reply gives it or as the client holds it.
#include <map>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/foundation/Value.h"

// One route's days.
class FlightCalendarDto {
public:
    std::string flightAirlines; // the route text
    nlohmann::json dateArray;   // the reply's day dictionaries ("date", "price", ...); null when unknown
    std::string version;

    // Fills from one route of a reply; nothing happens for an empty or non-dictionary value. The
    // day list is taken from the value given, so a caller done with the reply hands it over.
    void markFlightCalendarDto(nlohmann::json dict);
    bool hasDates() const { return dateArray.is_array() && !dateArray.empty(); }

    foundation::Value encode() const;
    static std::optional<FlightCalendarDto> decode(const foundation::Value& v);
    bool operator==(const FlightCalendarDto&) const = default;
};

class FlightCalendarResult {
public:
    std::string version;
    std::string startDate;
    std::string endDate;
    std::map<std::string, FlightCalendarDto> flightCalendarMap; // by route text

    // Fills from a whole reply: the dates always, the routes only when the reply has some (each
    // stored under its own route text whatever key the reply used). The day lists are taken from
    // the value given: a reply handed over is not copied.
    void markFlightCalendarResult(nlohmann::json reply);

    // The route key of a pair of city codes.
    static std::string routeKey(const std::string& from, const std::string& to) { return from + "-" + to; }

    // The keyed archive's root object and back.
    foundation::Value encode() const;
    static std::optional<FlightCalendarResult> decode(const foundation::Value& v);
    bool operator==(const FlightCalendarResult&) const = default;
};

struct MinPriceOfSpecSegment {
    double price = 0;
    std::string date;
};
