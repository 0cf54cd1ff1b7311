#pragma once
// A served city as the route network and the city pickers know it. A plain value: copies are
// independent, so a screen holding one never sees a later load change it.
#include <optional>
#include <string>

#include "platform/foundation/Value.h"

class DestCity {
public:
    std::string name;       // in the interface language of the network
    std::string engName;    // English or pinyin
    std::string threeCode;  // city code
    std::string jxName;     // pinyin initials, the sort key
    std::string areaName;   // "GN" domestic, "GJ" international, "" unknown
    std::string contryName; // e.g. "GAT" for Hong Kong, Macao and Taiwan
    bool isLC = false;

    DestCity() = default;
    DestCity(std::string name, std::string engName, std::string threeCode, std::string jxName)
        : name(std::move(name)), engName(std::move(engName)), threeCode(std::move(threeCode)),
          jxName(std::move(jxName)) {}

    // Same name, English name and code; the other fields do not take part. A city missing any
    // of the three equals no city, itself included: two half-known cities are not one place.
    bool operator==(const DestCity& o) const {
        if (name.empty() || engName.empty() || threeCode.empty()) return false;
        return name == o.name && engName == o.engName && threeCode == o.threeCode;
    }
    // Plain byte order of jxName.
    static bool compareByJX(const DestCity& a, const DestCity& b) { return a.jxName < b.jxName; }
    // "name engName"; nothing for an isLC city.
    std::string description() const;

    // Archived under "CityNameKey", "EngNameKey", ... "IsLCKey".
    foundation::Value encode() const;
    static std::optional<DestCity> decode(const foundation::Value& v);
};
