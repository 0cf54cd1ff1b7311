/*
 * Converts plan_name in place between plain and enciphered text and copies records.
 */
#include "classes/travel/TRTaskInfo.h"

#include "classes/travel/TRTravelKey.h"

std::shared_ptr<TRTaskInfo> TRTaskInfo::copy() const {
    auto c = std::make_shared<TRTaskInfo>(*this);
    // The copy shares no thing records with its source.
    c->arrayThingInfo.clear();
    return c;
}

void TRTaskInfo::enDesencrytion() { plan_name = travelkey::encipher(plan_name); }

void TRTaskInfo::deDesencrytion() { plan_name = travelkey::decipher(plan_name); }

std::string TRTaskInfo::travelKey() { return travelkey::travelKey(); }
