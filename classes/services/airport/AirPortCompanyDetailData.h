#pragma once
// The five values of an airline's detail, in the order of its row titles.
#include <string>
#include <vector>

#include "classes/services/airport/AirPortCompanyModel.h"

class AirPortCompanyDetailData {
public:
    static std::vector<std::string> getNameArrayWithModel(const AirPortCompanyModel& model);
};
