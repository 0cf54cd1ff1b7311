#pragma once
// The assistant's two e-business requests, weather and food: each posts the clear base fields
// plus its own and hands the reply body (an HTML fragment) to the success block as text. A body
// that is not UTF-8 text goes to the error block with the network text, so the caller's loading
// indicator never stays up.
#include <functional>
#include <string>

#include "classes/common/BaseEngine.h"

class VAHttpRequest : public BaseEngine {
public:
    using Success = std::function<void(const std::string&)>;
    using Error = std::function<void(const std::string&)>;
    static constexpr const char* kWeatherPath = "ZOzedevidIruvurir/m/weatherRemote/getAirportWeather?";
    static constexpr const char* kFoodPath = "ZOzedevidIruvurir/m/foodRemote/query?";

    void searchWeatherWithCity(const std::string& city, const std::string& lang, Success success, Error error);
    void searchFoodWithParam(const Params& form, Success success, Error error);

private:
    void post(const char* path, const Params& fields, Success success, Error error);
};
