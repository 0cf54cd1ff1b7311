#pragma once
// What the special-fare city picker tells the screen that opened it: a city (or, on the arrival
// side, every arrival city) or a destination theme was chosen.
#include <string>

#include <nlohmann/json.hpp>

#include "platform/ui/IndexPath.h"

class SpecialListDelegete {
public:
    virtual ~SpecialListDelegete() = default;
    // The city's name (or the word for all arrival cities), the picker's side and the chosen
    // row's place in its list.
    virtual void textFromeIndex(const std::string& text, bool isEndCity, ui::IndexPath indexPath) = 0;
    // The theme's destinations as the host listed them, its name, and the side (always arrival).
    virtual void textFromeTitleArray(const nlohmann::json& themeDestCityList, const std::string& titleName,
                                     bool isEndCity) = 0;
};
