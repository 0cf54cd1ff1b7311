/*
 * Turns the changeable-flights reply into records by copying six texts from each listed object;
 * the other fields keep their defaults.
 */
#include "classes/flights/change/FulfillChangeRulesFlightDTO.h"

#include "classes/flights/change/FlightChangeJson.h"

std::vector<FulfillChangeRulesFlightDTO> FulfillChangeRulesFlightDTO::listFromReply(const nlohmann::json& reply) {
    using flightchange::text;
    std::vector<FulfillChangeRulesFlightDTO> out;
    const auto found = flightchange::objects(reply, "fulfillChangeRulesFlightDTOs");
    out.reserve(found.size());
    for (const nlohmann::json* e : found) {
        // A fresh record for each element, so no text of one flight carries over to the next.
        FulfillChangeRulesFlightDTO f;
        f.segHeadId = text(*e, "segHeadId");
        f.flightNo = text(*e, "flightNo");
        f.oriTimeBJ = text(*e, "oriTimeBJ");
        f.destTimeBJ = text(*e, "destTimeBJ");
        f.oriTimeLocal = text(*e, "oriTimeLocal");
        f.destTimeLocal = text(*e, "destTimeLocal");
        out.push_back(std::move(f));
    }
    return out;
}
