/*
 * Copies a list record and runs its four private texts through the travel-key cipher in place.
 */
#include "classes/travel/TROrderInfo.h"

#include "classes/travel/TRTravelKey.h"

std::shared_ptr<TROrderInfo> TROrderInfo::copy() const {
    auto c = std::make_shared<TROrderInfo>(*this);
    // The copied vector shares its task objects with the original, hence the clearing.
    c->arrayTask.clear();
    return c;
}

void TROrderInfo::enDesencrytion() {
    for (auto* f : {&inventory_name, &depart_city, &dest_city, &go_date}) *f = travelkey::encipher(*f);
}

void TROrderInfo::deDesencrytion() {
    for (auto* f : {&inventory_name, &depart_city, &dest_city, &go_date}) *f = travelkey::decipher(*f);
}

std::string TROrderInfo::travelKey() { return travelkey::travelKey(); }
