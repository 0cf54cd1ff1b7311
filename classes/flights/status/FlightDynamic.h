#pragma once
// One flight's status on one day as the main service reports it, and the one presentation rule
// every flight-status screen applies to it: the status code chooses which departure and
// arrival times show, under which captions, and the colour of the host's status text. Records
// are made only from the status replies; screens write nothing but the downloaded logo.
// Numeric fields keep their text (a number in the reply becomes its text); negative flying
// times are kept as "0", so no screen ever draws a negative share.
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/foundation/Image.h"
#include "platform/ui/Color.h"

class FlightDynamic {
public:
    static FlightDynamic initWithDictionary(const nlohmann::json& reply);

    // What a screen shows for the status code.
    struct Presentation {
        std::string depTime, desTime;
        std::string depCaption, desCaption; // already translated
        ui::Color stateColor;
    };
    Presentation presentation() const;

    std::string flightNo, flightCompany, flightCompanyShort, logoName, logoUrl;
    std::optional<foundation::Image> logo;
    std::string flightDate, flightDep, flightDes, flightDepAirport, flightDesAirport;
    std::string flightDepTimePlan, flightDesTimePlan, flightDepTime, flightDesTime;
    std::string flightState;
    int flightStatusCode = 0;
    std::string flightHTerminal, flightDesTerminal, boardingGate, baggageTumtable;
    std::string totalMileage, totalFlightTime, flightTimed;
    std::string depWeatherDescription, depWeatherTemperatureHighest, depWeatherTemperatureLowest, depWeatherImgUrl;
    std::string desWeatherDescription, desWeatherTemperatureHighest, desWeatherTemperatureLowest, desWeatherImgUrl;
    bool haveWeatherInfo = false;
};

// A forecast of one city as the weather lists send it.
struct WeatherModel {
    std::string cityName, description, imgUrl, reportTime, temperatureHighest, temperatureLowest, weatherDate;
};
