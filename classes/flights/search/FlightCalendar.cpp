/*
 * Carries the low-fare calendar between the host's JSON reply, the records in memory and the
 * archive value. A reply enters through the mark methods, the whole result handing each route
 * entry on to the route record; encode and decode make the trip to the archive and back in the
 * same nested way. Decoding anything but a dictionary gives nothing, while a missing text inside a
 * dictionary reads as empty.
 */
#include "classes/flights/search/FlightCalendar.h"

#include "platform/foundation/Values.h"

namespace {
using foundation::values::field;
using foundation::values::stringValue;

std::string textOf(const foundation::Value& v, const char* key) {
    const auto* t = v[key].text();
    return t ? *t : std::string();
}
} // namespace

void FlightCalendarDto::markFlightCalendarDto(nlohmann::json dict) {
    if (!dict.is_object() || dict.empty()) return;
    version = stringValue(field(dict, "version"));
    // The reply spells this key "flightAirLines", whereas encode and decode use "flightAirlines";
    // changing either one loses the route text on that side.
    flightAirlines = stringValue(field(dict, "flightAirLines"));
    if (auto list = dict.find("dateList"); list != dict.end() && list->is_array()) dateArray = std::move(*list);
}

foundation::Value FlightCalendarDto::encode() const {
    return foundation::Value::Dictionary{{"flightAirlines", flightAirlines},
                                         {"dateArray", foundation::Value::fromJson(dateArray)},
                                         {"version", version}};
}

std::optional<FlightCalendarDto> FlightCalendarDto::decode(const foundation::Value& v) {
    if (!v.dictionary()) return std::nullopt;
    FlightCalendarDto dto;
    dto.flightAirlines = textOf(v, "flightAirlines");
    dto.version = textOf(v, "version");
    // Days that were null when encoded stay null here, so hasDates remains false after a round
    // trip.
    if (v["dateArray"].array()) dto.dateArray = v["dateArray"].toJson();
    return dto;
}

void FlightCalendarResult::markFlightCalendarResult(nlohmann::json reply) {
    if (!reply.is_object() || reply.empty()) return;
    version = stringValue(field(reply, "version"));
    startDate = stringValue(field(reply, "startDate"));
    endDate = stringValue(field(reply, "endDate"));
    auto map = reply.find("flightCalendarMap");
    // A reply without routes leaves at this point: its version and dates are already taken, and
    // the routes held before stay.
    if (map == reply.end() || !map->is_object() || map->empty()) return;
    std::map<std::string, FlightCalendarDto> routes;
    for (auto& value : *map) {
        FlightCalendarDto dto;
        dto.markFlightCalendarDto(std::move(value));
        // An entry without route text has no key to be stored under and is dropped; of two entries
        // with the same text, the one visited later wins.
        if (!dto.flightAirlines.empty()) routes[dto.flightAirlines] = std::move(dto);
    }
    flightCalendarMap = std::move(routes);
}

foundation::Value FlightCalendarResult::encode() const {
    foundation::Value::Dictionary routes;
    for (const auto& [key, dto] : flightCalendarMap) routes.emplace(key, dto.encode());
    return foundation::Value::Dictionary{{"version", version},
                                         {"startDate", startDate},
                                         {"endDate", endDate},
                                         {"flightCalendarMap", std::move(routes)}};
}

std::optional<FlightCalendarResult> FlightCalendarResult::decode(const foundation::Value& v) {
    if (!v.dictionary()) return std::nullopt;
    FlightCalendarResult r;
    r.version = textOf(v, "version");
    r.startDate = textOf(v, "startDate");
    r.endDate = textOf(v, "endDate");
    if (const auto* routes = v["flightCalendarMap"].dictionary())
        for (const auto& [key, value] : *routes)
            if (auto dto = FlightCalendarDto::decode(value)) r.flightCalendarMap.emplace(key, std::move(*dto));
    return r;
}
