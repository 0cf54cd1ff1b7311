#include "classes/voice/VAHttpService.h"

#include <memory>

#include "classes/common/RequestResult.h"

void VAHttpService::getWeatherListWithCityName(const std::string& city, const std::string& lang,
                                               VAHttpRequest::Success success, VAHttpRequest::Error error) {
    std::make_shared<VAHttpRequest>()->searchWeatherWithCity(
        city, lang,
        [success, error](const std::string& text) {
            // An empty answer has nothing to show: told as a failure, so that the caller's
            // loading indicator does not stay up.
            if (text.empty()) {
                if (error) error(RequestResult::networkMessage());
                return;
            }
            if (success) success(text);
        },
        error);
}

void VAHttpService::getFoodListWithParam(const std::map<std::string, std::string>& form,
                                         VAHttpRequest::Success success, VAHttpRequest::Error error) {
    std::make_shared<VAHttpRequest>()->searchFoodWithParam(form, std::move(success), std::move(error));
}
