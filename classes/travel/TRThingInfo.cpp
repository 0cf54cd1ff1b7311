/*
 * Runs the three enciphered fields, item_name, remind_date and before_date, through the cipher in
 * place, leaving the other members plain.
 */
#include "classes/travel/TRThingInfo.h"

#include "classes/travel/TRTravelKey.h"

void TRThingInfo::enDesencrytion() {
    for (auto* f : {&item_name, &remind_date, &before_date}) *f = travelkey::encipher(*f);
}

void TRThingInfo::deDesencrytion() {
    for (auto* f : {&item_name, &remind_date, &before_date}) *f = travelkey::decipher(*f);
}

std::string TRThingInfo::travelKey() { return travelkey::travelKey(); }
