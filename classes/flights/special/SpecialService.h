#pragma once
// The door of the special-fare screens and records to their requests: each operation sends its
// request through a fresh engine and hands the handlers on (see SpecialNetRequest). Stateless.
#include <map>
#include <string>

#include "classes/flights/special/SpecialNetRequest.h"

class SpecialService {
public:
    using Success = SpecialNetRequest::Success;
    using Error = SpecialNetRequest::Error;

    void getSpecialCityListWithsuccess(Success success, Error error);
    void getThemeDestWithsuccess(Success success, Error error);
    void getTemplateCodeWithsuccess(Success success, Error error);
    void getSpecialCityKeyWithsuccess(Success success, Error error);
    void getSpecialDetaileListWithDic(std::map<std::string, std::string>& dic, const std::string& dateRange,
                                      Success success, Error error);
};
