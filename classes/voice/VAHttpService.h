#pragma once
// The assistant's e-business service: one request engine per call; the weather's success
// block runs only for a reply text (an empty one is a failure), every failure reaches the error
// block.
#include <map>
#include <string>

#include "classes/voice/VAHttpRequest.h"

class VAHttpService {
public:
    static void getWeatherListWithCityName(const std::string& city, const std::string& lang,
                                           VAHttpRequest::Success success, VAHttpRequest::Error error);
    static void getFoodListWithParam(const std::map<std::string, std::string>& form, VAHttpRequest::Success success,
                                     VAHttpRequest::Error error);
};
