#pragma once
// Hears the airport chosen in the guide's airport list, with its place in the list.
#include <nlohmann/json.hpp>

#include "platform/ui/IndexPath.h"

class AirPortListDelegate {
public:
    virtual ~AirPortListDelegate() = default;
    virtual void selectAirPortWithDic(const nlohmann::json& airport, ui::IndexPath index) = 0;
};
