/*
 * Builds country values from the host's JSON or from ready texts, and separately holds one
 * process-wide set of booking sources behind a mutex. The JSON factory only reads its three keys
 * and passes them to the other factory, so both routes fill the fields alike.
 */
#include "classes/flights/passengers/Country.h"

#include <mutex>

#include "platform/foundation/Values.h"

namespace {
std::mutex gCountrySourcesMutex;
Country::BookingSources gCountrySources;

std::optional<std::string> countryText(const nlohmann::json& dic, const char* key) {
    const auto& v = foundation::values::field(dic, key);
    // A null value stays nullopt and is not turned into text.
    if (v.is_null()) return std::nullopt;
    return foundation::values::stringValue(v);
}
} // namespace

Country Country::getInstanceWithDic(const nlohmann::json& dic) {
    return getInstanceWithCountryCode(countryText(dic, "code"), countryText(dic, "name"), countryText(dic, "nameEN"));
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

Country::BookingSources Country::bookingSources() {
    std::lock_guard lock(gCountrySourcesMutex);
    // The copy is made before the guard releases the mutex.
    return gCountrySources;
}
