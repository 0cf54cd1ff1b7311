/*
 * Builds country records from JSON or from ready texts, and holds one process-wide set of booking
 * callbacks behind a mutex, so it can be set and fetched from different threads.
 */
#include "classes/passengers/Country.h"

#include <mutex>

#include "classes/passengers/PassengerText.h"
#include "platform/foundation/Values.h"

namespace {
std::mutex gCountrySourcesMutex;
Country::BookingSources gCountrySources;

} // namespace

Country Country::getInstanceWithDic(const nlohmann::json& dic) {
    return getInstanceWithCountryCode(passengerText(dic, "code"), passengerText(dic, "name"), passengerText(dic, "nameEN"));
}

Country Country::getInstanceWithCountryCode(std::optional<std::string> code, std::optional<std::string> name,
                                            std::optional<std::string> nameEN) {
    Country c;
    c.countryCode = std::move(code);
    c.countryName = std::move(name);
    c.countryNameEN = std::move(nameEN);
    return c;
}

void Country::setBookingSources(BookingSources sources) {
    std::lock_guard lock(gCountrySourcesMutex);
    gCountrySources = std::move(sources);
}

// Returns a copy, so the caller runs the callbacks after the lock is released; a callback may then
// set the sources again without deadlock.
Country::BookingSources Country::bookingSources() {
    std::lock_guard lock(gCountrySourcesMutex);
    return gCountrySources;
}
