#pragma once
// The synchronous form of the flight-change requests, for a background caller: the same fields
// as the asynchronous requests, sent through `HttpRequest` on the calling thread (never the
// main one), the same reply records. A refusal raises `RemoteAccessException` named by the
// host's "statusCode" with its description as the reason; an unusable body raises it with the
// text to show; transport failures come through as `HttpRequest` raises them. Holds no state.
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "classes/common/BaseEngine.h"
#include "classes/flights/change/CheckFlightChangeRuleArgument.h"
#include "classes/flights/change/FlightChangeInfoArg.h"
#include "classes/flights/change/FlightChangeSchemeCalcArg.h"
#include "classes/flights/change/FlightChangeSchemeDTO.h"
#include "classes/flights/change/FlightChangeSchemeSubmitDTO.h"
#include "classes/flights/change/FulfillChangeRulesFlightDTO.h"

class FlightChangeAccesser {
public:
    static std::shared_ptr<FlightChangeAccesser> getInstance();

    std::vector<FulfillChangeRulesFlightDTO> queryChangeFlight(const std::vector<std::string>& orderHeadIds,
                                                               const std::string& date);
    FlightChangeSchemeDTO getFlightChangeInfo(const FlightChangeInfoArg& arg);
    FlightChangeSchemeDTO getFlightChangeScheme(const FlightChangeSchemeCalcArg& arg);
    FlightChangeSchemeSubmitDTO getFlightChangeSubmti(const std::string& flightBgAppId,
                                                      const FlightChangeSchemeCalcArg& arg);
    // True once the host accepts; a refusal raises.
    bool checkFlightChangeRules(const CheckFlightChangeRuleArgument& arg);
    bool xuanZuoQuitFlightChange(const std::string& schemeId, const std::string& seatId);

    // Posts the fields to the action path and returns the accepted reply object.
    nlohmann::json getResultDic(const BaseEngine::Params& fields, const std::string& urlKey);
};
