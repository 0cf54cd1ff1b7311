/*
 * Reads a submission reply into optionals, so that a flag the host left out stays distinct from
 * one it sent.
 */
#include "classes/flights/change/FlightChangeSchemeSubmitDTO.h"

#include "classes/flights/change/FlightChangeJson.h"

FlightChangeSchemeSubmitDTO FlightChangeSchemeSubmitDTO::fromReply(const nlohmann::json& reply) {
    using flightchange::optionalText;
    FlightChangeSchemeSubmitDTO out;
    out.failedOrderHeadId = optionalText(reply, "failedOrderHeadId");
    out.resubmitFlag = optionalText(reply, "resubmitFlag");
    out.payFlag = optionalText(reply, "payFlag");
    out.ifSuccess = optionalText(reply, "ifSuccess");
    out.errorCode = optionalText(reply, "errorCode");
    const auto& scheme = foundation::values::field(reply, "flightChangeSchemeDTO");
    // Left absent otherwise; handleSubmission tests this before it opens the conflict screen.
    // `true` selects the submission's item layout.
    if (scheme.is_object()) out.flightChangeSchemeDTO = FlightChangeSchemeDTO::fromJson(scheme, true);
    return out;
}
