#include "classes/flights/change/FulfillChangeRulesFlightDTO.h"

#include "classes/flights/change/FlightChangeJson.h"

std::vector<FulfillChangeRulesFlightDTO> FulfillChangeRulesFlightDTO::listFromReply(const nlohmann::json& reply) {
    using flightchange::text;
    std::vector<FulfillChangeRulesFlightDTO> out;
    for (const auto& e : flightchange::objects(reply, "fulfillChangeRulesFlightDTOs")) {
        FulfillChangeRulesFlightDTO f;
        f.segHeadId = text(e, "segHeadId");
        f.flightNo = text(e, "flightNo");
        f.oriTimeBJ = text(e, "oriTimeBJ");
        f.destTimeBJ = text(e, "destTimeBJ");
        f.oriTimeLocal = text(e, "oriTimeLocal");
        f.destTimeLocal = text(e, "destTimeLocal");
        out.push_back(std::move(f));
    }
    return out;
}
