/*
 * Gives a city its display text and converts it to and from the keyed dictionary that the route
 * archive stores, where encode and decode must use the same keys.
 */
#include "classes/refdata/route/DestCity.h"

std::string DestCity::description() const {
    if (isLC) return {};
    return name + " " + engName;
}

foundation::Value DestCity::encode() const {
    return foundation::Value::Dictionary{
        {"CityNameKey", name},       {"EngNameKey", engName},       {"ThreeCodeKey", threeCode},
        {"JXNameKey", jxName},       {"AreaNameKey", areaName},     {"ContryNameKey", contryName},
        {"IsLCKey", isLC},
    };
}

// Only a value that is not a dictionary fails. A field without text becomes an empty string, and a
// flag that is not a boolean reads as false.
std::optional<DestCity> DestCity::decode(const foundation::Value& v) {
    if (!v.dictionary()) return std::nullopt;
    auto text = [&](const char* key) {
        const auto* t = v[key].text();
        return t ? *t : std::string();
    };
    DestCity c(text("CityNameKey"), text("EngNameKey"), text("ThreeCodeKey"), text("JXNameKey"));
    c.areaName = text("AreaNameKey");
    c.contryName = text("ContryNameKey");
    const auto* lc = v["IsLCKey"].boolean();
    c.isLC = lc && *lc;
    return c;
}
