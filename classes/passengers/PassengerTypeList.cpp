/*
 * Hands out the shared country list by value, reading an unset or non-array value as an empty
 * array.
 */
#include "classes/passengers/PassengerTypeList.h"

#include "classes/common/SharedInstance.h"

namespace {
SharedInstance<PassengerTypeList> gPassengerTypeList;
}

std::shared_ptr<PassengerTypeList> PassengerTypeList::shareTance() { return gPassengerTypeList.get(); }

nlohmann::json PassengerTypeList::countries() const {
    return countryList && countryList->is_array() ? *countryList : nlohmann::json::array();
}
