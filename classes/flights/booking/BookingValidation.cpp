/*
 * Looks up a rule's localised text by its key suffix, default text passed along, and refuses by
 * throwing it in a NamedException.
 */
#include "classes/flights/booking/BookingValidation.h"

#include "classes/common/InternationalUtil.h"

namespace booking {
std::string ruleText(const std::string& keySuffix, const std::string& defaultText) {
    return localized(kWrongStringPrefix + keySuffix, defaultText);
}

void refuse(const std::string& keySuffix, const std::string& defaultText, const std::string& name) {
    throw NamedException(name, ruleText(keySuffix, defaultText));
}
} // namespace booking
