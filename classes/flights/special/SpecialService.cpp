/*
 * Each call creates a new SpecialNetRequest under shared ownership, starts one request on it and
 * drops its own reference when the statement ends, so no engine is shared between two requests.
 */
#include "classes/flights/special/SpecialService.h"

#include <memory>

void SpecialService::getSpecialCityListWithsuccess(Success success, Error error) {
    std::make_shared<SpecialNetRequest>()->getSpecialCityListWithsuccess(std::move(success), std::move(error));
}

void SpecialService::getThemeDestWithsuccess(Success success, Error error) {
    std::make_shared<SpecialNetRequest>()->getThemeDestWithsuccess(std::move(success), std::move(error));
}

void SpecialService::getTemplateCodeWithsuccess(Success success, Error error) {
    std::make_shared<SpecialNetRequest>()->getTemplateCodeWithsuccess(std::move(success), std::move(error));
}

void SpecialService::getSpecialCityKeyWithsuccess(Success success, Error error) {
    std::make_shared<SpecialNetRequest>()->getSpecialCityKeyWithsuccess(std::move(success), std::move(error));
}

// The query stays a reference all the way down, so the fields the engine writes into it show up in
// the caller's map.
void SpecialService::getSpecialDetaileListWithDic(std::map<std::string, std::string>& dic,
                                                  const std::string& dateRange, Success success, Error error) {
    std::make_shared<SpecialNetRequest>()->getSpecialDetaileListWithDic(dic, dateRange, std::move(success),
                                                                        std::move(error));
}
