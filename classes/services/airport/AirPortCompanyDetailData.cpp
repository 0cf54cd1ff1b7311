/*
 * Flattens an airline into values found by position: index 1 is the telephone and index 4 the web
 * address, as the detail screen's taps expect.
 */
#include "classes/services/airport/AirPortCompanyDetailData.h"

#include "classes/common/StringUtil.h"

std::vector<std::string> AirPortCompanyDetailData::getNameArrayWithModel(const AirPortCompanyModel& m) {
    return {StringUtil::convertEmpty(m.airLineId), StringUtil::convertEmpty(m.tel), StringUtil::convertEmpty(m.checkIn),
            StringUtil::convertEmpty(m.stopPoint), StringUtil::convertEmpty(m.web)};
}
