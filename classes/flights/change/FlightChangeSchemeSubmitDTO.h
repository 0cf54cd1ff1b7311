#pragma once
// The reply of a submission, read from the reply's top level: whether the host accepted the
// application, why not ("resubmitFlag" "2" refused with `errorCode`, "1" conflicts to settle),
// whether it must be paid, which changes failed, and the application as the host now holds it
// (absent unless the reply carries it as an object).
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "classes/flights/change/FlightChangeSchemeDTO.h"

struct FlightChangeSchemeSubmitDTO {
    std::optional<std::string> failedOrderHeadId;
    std::optional<std::string> resubmitFlag;
    std::optional<std::string> payFlag;
    std::optional<FlightChangeSchemeDTO> flightChangeSchemeDTO;
    std::optional<std::string> ifSuccess;
    std::optional<std::string> errorCode;

    static FlightChangeSchemeSubmitDTO fromReply(const nlohmann::json& reply);
};
