/*
 * Builds the change application from the host's JSON. Both reply readers only find the scheme
 * object and leave the reading to fromJson, which hands each passenger's item to
 * FlightChangeSchemeItemDTO.
 */
#include "classes/flights/change/FlightChangeSchemeDTO.h"

#include "classes/flights/change/FlightChangeJson.h"

FlightChangeSchemeDTO FlightChangeSchemeDTO::fromJson(const nlohmann::json& scheme, bool submitted) {
    FlightChangeSchemeDTO out;
    // The reply readers rely on this test: an element or field that is no object gives a record
    // without an id.
    if (!scheme.is_object()) return out;
    out.flightBgAppId = flightchange::optionalText(scheme, "flightBgAppId");
    out.totalFee = flightchange::optionalText(scheme, "totalFee");
    out.moneyClassId = flightchange::optionalText(scheme, "moneyClassId");
    const auto items = flightchange::objects(scheme, "flightChangeSchemeItems");
    out.flightChangeSchemeItems.reserve(items.size());
    // `submitted` picks the item reader; a submission's items come out without old flights and
    // city names.
    for (const nlohmann::json* item : items)
        out.flightChangeSchemeItems.push_back(submitted ? FlightChangeSchemeItemDTO::fromSubmitJson(*item)
                                                        : FlightChangeSchemeItemDTO::fromJson(*item));
    return out;
}

FlightChangeSchemeDTO FlightChangeSchemeDTO::fromInfoReply(const nlohmann::json& reply) {
    const auto& list = foundation::values::field(reply, "flightChangeSchemes");
    // Tested first because front() on an empty array is undefined.
    if (!list.is_array() || list.empty()) return {};
    return fromJson(list.front());
}

FlightChangeSchemeDTO FlightChangeSchemeDTO::fromCalcReply(const nlohmann::json& reply) {
    return fromJson(foundation::values::field(reply, "flightChangeScheme"));
}
