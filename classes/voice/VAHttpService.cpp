#include "classes/voice/VAHttpService.h"

#include <memory>

void VAHttpService::getWeatherListWithCityName(const std::string& city, const std::string& lang,
                                               VAHttpRequest::Success success, VAHttpRequest::Error error) {
    std::make_shared<VAHttpRequest>()->searchWeatherWithCity(
        city, lang,
        [success](const std::string& text) {
            if (success && !text.empty()) success(text);
        },
        std::move(error));
}

void VAHttpService::getFoodListWithParam(const std::map<std::string, std::string>& form,
                                         VAHttpRequest::Success success, VAHttpRequest::Error error) {
    std::make_shared<VAHttpRequest>()->searchFoodWithParam(form, std::move(success), std::move(error));
}
