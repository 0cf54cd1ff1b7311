#pragma once
// One loaded route network, for one interface language. Built complete and never changed
// afterwards: AirlinesPicker swaps whole snapshots, so a reader on another thread keeps a
// consistent network for as long as it holds its pointer.
#include <memory>
#include <optional>
#include <string>

#include "classes/refdata/route/RouteTables.h"

class AirlinesInfo {
public:
    AirlinesInfo() = default;
    // localAirlinesLCDict, the table every query reads, starts as the route table.
    explicit AirlinesInfo(AirlinesTables tables);

    const CityIndex& cityOfNameDict() const { return t_.cityOfNameDict; }
    const CityIndex& cityOfThreeCodeDict() const { return t_.cityOfThreeCodeDict; }
    const CityTable& localCitysDict() const { return t_.localCitysDict; }
    const RouteTable& localAirlinesDict() const { return t_.localAirlinesDict; }
    const RouteTable& localAirlinesLCDict() const { return lc_; }
    const AirlinesTables& tables() const { return t_; }

    // Departure cities that have routes; nothing while a table is empty.
    std::optional<CityDirectory> getFromCitysWithLC() const;
    // Destinations of a departure city; nothing when it has no route entry.
    std::optional<CityDirectory> getToCitysWithLC(const std::optional<DestCity>& from) const;
    // Domestic destinations only.
    std::optional<CityDirectory> getInternalToCitys(const std::optional<DestCity>& from) const;
    std::optional<DestCity> getCityInfoByThreeCode(const std::string& code) const;
    std::optional<std::string> getThreeCodeByCityName(const std::string& name) const;
    bool isEmpty() const;
    bool isFromCityInLocalAirlines(const std::string& code) const;
    bool isDestCityInLocalAirlines(const std::string& fromCode, const std::string& toCode) const;
    // The route table as the query table; both are the same table in every load.
    RouteTable addAirlines() const { return t_.localAirlinesDict; }

private:
    std::optional<CityDirectory> destinations(const std::optional<DestCity>& from,
                                              bool withInternational) const;

    AirlinesTables t_;
    RouteTable lc_;
};
