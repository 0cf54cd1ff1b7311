/*
 * Flattens the product query into text form fields, replacing empty texts with fixed defaults
 * where a default is given. Numbers become decimal strings and the flag becomes "1" or "0".
 */
#include "classes/flights/products/FlightSupportServiceInfoArg.h"

#include "classes/common/StringUtil.h"

std::map<std::string, std::string> FlightSupportServiceInfoArg::formFields() const {
    auto orElse = [](const std::string& text, const char* fallback) {
        return StringUtil::isEmpty(text) ? std::string(fallback) : text;
    };
    // The full set of keys goes out even for a one-way trip: an empty secondSegHeadId is sent as
    // "0" and an empty secondAdultTktPrice as "0.0". Both city names and firstRouteAreaFlag bypass
    // orElse and go out as they stand.
    return {{"firstTktType", std::to_string(firstTktType)},
            {"secondTktType", std::to_string(secondTktType)},
            {"flightType", std::to_string(flightType)},
            {"firstAdultCabinName", orElse(firstAdultCabinName, "")},
            {"secondAdultCabinName", orElse(secondAdultCabinName, "")},
            {"firstSegHeadId", orElse(firstSegHeadId, "0")},
            {"secondSegHeadId", orElse(secondSegHeadId, "0")},
            {"firstAdultTktPrice", orElse(firstAdultTktPrice, "0.0")},
            {"secondAdultTktPrice", orElse(secondAdultTktPrice, "0.0")},
            {"firstCityName", firstCityName},
            {"secondCityName", secondCityName},
            {"firstRouteAreaFlag", firstRouteAreaFlag},
            {"secondRouteAreaFlag", orElse(secondRouteAreaFlag, "")},
            {"firstCabinLevel", orElse(firstCabinLevel, "")},
            {"secondCabinLevel", orElse(secondCabinLevel, "")},
            {"isActiveCabin", isActiveCabin ? "1" : "0"}};
}
