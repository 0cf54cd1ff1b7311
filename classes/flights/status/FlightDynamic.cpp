/*
 * Turns one flight object from a status reply into a FlightDynamic record, and works out from the
 * record's status code what a screen displays. The text fields are read through tolerant helpers,
 * so a missing or oddly typed one becomes an empty text instead of spoiling the record.
 * presentation works only on the finished record and changes nothing in it, so it can be called
 * again for each row drawn.
 */
#include "classes/flights/status/FlightDynamic.h"

#include "classes/common/InternationalUtil.h"
#include "platform/foundation/Values.h"

namespace {
using nlohmann::json;
using foundation::values::intValue;

// A text, or the text of a number; empty when absent or of another kind.
std::string statusText(const json& reply, const char* key) {
    // The lookup uses find because indexing a const object with an absent key is undefined in this
    // JSON library.
    auto it = reply.find(key);
    if (it == reply.end() || !(it->is_string() || it->is_number())) return {};
    return foundation::values::stringValue(*it);
}

// Flying times below zero are "0": a negative share or minute count has no meaning.
std::string notNegative(const json& reply, const char* key) {
    // A value of "-5" comes back as "0", while "35" is returned as the reply gave it.
    std::string text = statusText(reply, key);
    return intValue(text) < 0 ? std::string("0") : text;
}

void readWeather(const json& element, std::string& description, std::string& highest, std::string& lowest,
                 std::string& img) {
    // An entry that is no object leaves the four output texts as they were, which is empty for a
    // record just created.
    if (!element.is_object()) return;
    description = statusText(element, "description");
    highest = statusText(element, "temperatureHighest");
    lowest = statusText(element, "temperatureLowest");
    img = statusText(element, "imgUrl");
}
} // namespace

FlightDynamic FlightDynamic::initWithDictionary(const json& reply) {
    FlightDynamic f;
    // A list element that is no object still yields a record, with empty texts and status code 0,
    // so the caller gets one record per element.
    if (!reply.is_object()) return f;
    f.flightCompany = statusText(reply, "flightCompany");
    f.flightCompanyShort = statusText(reply, "flightCompanyShort");
    f.flightDate = statusText(reply, "flightDate");
    f.flightNo = statusText(reply, "flightNo");
    f.flightDep = statusText(reply, "flightDep");
    f.flightDes = statusText(reply, "flightDes");
    f.flightDepTimePlan = statusText(reply, "flightDepTimePlan");
    f.flightDesTimePlan = statusText(reply, "flightDesTimePlan");
    f.flightDepTime = statusText(reply, "flightDepTime");
    f.flightDesTime = statusText(reply, "flightDesTime");
    f.flightState = statusText(reply, "flightState");
    f.flightHTerminal = statusText(reply, "flightHTerminal");
    f.flightDesAirport = statusText(reply, "flightDesAirport");
    f.flightDepAirport = statusText(reply, "flightDepAirport");
    f.totalMileage = statusText(reply, "totalMileage");
    // The contains test must come first, since indexing the const reply needs the key to exist.
    // The fallback 0 leads to the default case of presentation.
    f.flightStatusCode = reply.contains("flightStatusCode") ? intValue(reply["flightStatusCode"]) : 0;
    f.totalFlightTime = notNegative(reply, "totalFlightTime");
    f.logoName = statusText(reply, "logoName");
    f.logoUrl = statusText(reply, "logoUrl");
    f.flightTimed = notNegative(reply, "flightTimed");
    f.baggageTumtable = statusText(reply, "baggageTurntable");
    f.boardingGate = statusText(reply, "boardingGate");
    f.flightDesTerminal = statusText(reply, "flightTerminal");
    f.haveWeatherInfo = false;
    // The weather list is read by position: entry 0 belongs to the departure airport and entry 1
    // to the arrival airport. A list with one entry fills the departure side only.
    if (auto it = reply.find("airportWeatherList"); it != reply.end() && it->is_array()) {
        if (it->size() > 0)
            readWeather((*it)[0], f.depWeatherDescription, f.depWeatherTemperatureHighest,
                        f.depWeatherTemperatureLowest, f.depWeatherImgUrl);
        if (it->size() > 1)
            readWeather((*it)[1], f.desWeatherDescription, f.desWeatherTemperatureHighest,
                        f.desWeatherTemperatureLowest, f.desWeatherImgUrl);
    }
    return f;
}

FlightDynamic::Presentation FlightDynamic::presentation() const {
    const std::string actualDep = localized("dynamic_detail_controller_01012", "实际起飞");
    const std::string actualDes = localized("dynamic_detail_controller_01019", "实际到达");
    const std::string plannedDep = localized("dynamic_detail_controller_01018", "预计起飞");
    const std::string plannedDes = localized("dynamic_detail_controller_01015", "预计到达");
    const ui::Color green = ui::Color::rgb(0, 217, 0), red = ui::Color::rgb(255, 0, 0);
    // The values in each return follow the member order of Presentation: two times, two captions,
    // colour. With code 1, a departure time of 08:05 and a planned arrival of 10:30, the screen
    // gets 08:05 as actual departure and 10:30 as expected arrival, in green.
    switch (flightStatusCode) {
    case 3:
        return {flightDepTime, flightDesTime, actualDep, actualDes, green};
    case 1:
        return {flightDepTime, flightDesTimePlan, actualDep, plannedDes, green};
    case 6:
    case 8:
        // The times and captions are those of code 1; only the colour differs.
        return {flightDepTime, flightDesTimePlan, actualDep, plannedDes, red};
    case 4:
    case 5:
    case 7:
        // Planned times are used here even if the record also carries actual ones.
        return {flightDepTimePlan, flightDesTimePlan, plannedDep, plannedDes, red};
    default:
        // Code 0 and any code not listed above end here, with planned times in blue.
        return {flightDepTimePlan, flightDesTimePlan, plannedDep, plannedDes, ui::Color::rgb(38, 147, 255)};
    }
}
