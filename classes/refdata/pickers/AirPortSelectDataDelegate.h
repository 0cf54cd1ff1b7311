#pragma once
// Hears the airport city chosen in the airport picker.
#include <string>

class AirPortSelectDataDelegate {
public:
    virtual ~AirPortSelectDataDelegate() = default;
    virtual void GoBackSelect(const std::string& cityName, const std::string& cityCode) = 0;
};
