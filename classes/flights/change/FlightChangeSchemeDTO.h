#pragma once
// One change application: its id, the total to pay (display text with the currency sign), the
// currency and one item per passenger. The three texts are absent when the host gave none: an
// application without an id can be neither submitted, paid nor cancelled.
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "classes/flights/change/FlightChangeSchemeItemDTO.h"

struct FlightChangeSchemeDTO {
    std::optional<std::string> totalFee;
    std::optional<std::string> flightBgAppId;
    std::optional<std::string> moneyClassId;
    std::vector<FlightChangeSchemeItemDTO> flightChangeSchemeItems;

    // True when the application has a non-empty id.
    bool hasId() const { return flightBgAppId && !flightBgAppId->empty(); }

    // A scheme object; anything else gives the empty record. `submitted` reads the items the
    // way a submission reply carries them.
    static FlightChangeSchemeDTO fromJson(const nlohmann::json& scheme, bool submitted = false);
    // The existing-application reply: the first element of "flightChangeSchemes".
    static FlightChangeSchemeDTO fromInfoReply(const nlohmann::json& reply);
    // The calculation reply: the object "flightChangeScheme".
    static FlightChangeSchemeDTO fromCalcReply(const nlohmann::json& reply);
};
