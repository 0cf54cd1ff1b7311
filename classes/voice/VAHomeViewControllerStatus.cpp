// The assistant's flight status action: the request fields by number or by cities.
#include "classes/voice/VAHomeViewController.h"
#include "classes/voice/VAService.h"

void VAHomeViewController::flightDynamicByCity(const nlohmann::json& params) {
    std::map<std::string, std::string> fields;
    for (const auto& [field, key] : {std::pair{"depCity", "departCity"}, std::pair{"desCity", "arriveCity"}}) {
        auto it = params.find(key);
        if (it == params.end() || !it->is_object()) continue;
        if (auto name = VAService::getClearCityName(VAService::text(*it, "name"))) fields[field] = *name;
    }
    queryFlightDynamic(fields);
}

void VAHomeViewController::flightDynamicByNum(const std::string& number) { queryFlightDynamic({{"flightNo", number}}); }

void VAHomeViewController::queryFlightDynamic(const std::map<std::string, std::string>&) {}
