#pragma once
// The device's language and region settings. Tests set them; the program takes them from its
// options. Thread-safe.
#include <string>
#include <vector>

namespace foundation {

class Locale {
public:
    // The user's languages in order of preference; {"zh-Hans"} unless set.
    static std::vector<std::string> preferredLanguages();
    static void setPreferredLanguages(std::vector<std::string> langs);
    // The region-format identifier, e.g. "zh_CN"; defaults from the first preferred language.
    static std::string currentIdentifier();
    static void setCurrentIdentifier(const std::string& id); // "" returns to the default
    // The device time zone: set value, else the TZ environment value, else "Asia/Shanghai".
    static std::string timeZoneId();
    static void setTimeZoneId(const std::string& tz); // "" returns to the default
    static void reset(); // back to every default (between tests)
};

} // namespace foundation
