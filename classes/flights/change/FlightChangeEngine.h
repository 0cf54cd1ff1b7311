#pragma once
// The flight-change requests on the main service: the flights a segment may change to, an
// order's existing application, the calculation and the submission of a scheme, the rule check
// and the answer to a seat conflict. Every field goes in clear over the base parameters, and a
// reply is never kept under a tag (it is always the host's state of the moment). Each request
// ends in exactly one of its handlers, on the main thread: an unusable body (none, not JSON, not
// a dictionary) with a text to show, a refusal with the host's description as it is (possibly
// empty), a success with the reply read into its records.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "classes/common/BaseEngine.h"
#include "classes/common/Result.h"
#include "classes/flights/change/CheckFlightChangeRuleArgument.h"
#include "classes/flights/change/FlightChangeInfoArg.h"
#include "classes/flights/change/FlightChangeSchemeCalcArg.h"
#include "classes/flights/change/FlightChangeSchemeDTO.h"
#include "classes/flights/change/FlightChangeSchemeSubmitDTO.h"
#include "classes/flights/change/FulfillChangeRulesFlightDTO.h"

class FlightChangeEngine : public BaseEngine {
public:
    static constexpr const char* kChangeFlightListPath = "tovane3g/remote/ws/flightChangeService.ws?action=queryChangeFlightList";
    static constexpr const char* kSchemesPath = "tovane3g/remote/ws/flightChangeService.ws?action=queryFlightChangeSchemes";
    static constexpr const char* kSchemeCalcPath = "tovane3g/remote/ws/flightChangeService.ws?action=queryFlightChangeSchemeCalc";
    static constexpr const char* kSubmitPath = "tovane3g/remote/ws/flightChangeService.ws?action=submitFlightChangeScheme";
    static constexpr const char* kReselectSeatPath = "tovane3g/remote/ws/flightChangeService.ws?action=queryReselectSeat";
    static constexpr const char* kCheckRulesPath = "tovane3g/remote/ws/orderService.ws?action=checkFlightChangeRules";

    using ErrorHandler = std::function<void(const std::string&)>;
    template <class T>
    using Success = std::function<void(T)>;

    static std::shared_ptr<FlightChangeEngine> initWithDefaultSetting() { return std::make_shared<FlightChangeEngine>(); }
    // The process's spare engine (nothing uses it; the data centre has its own).
    static std::shared_ptr<FlightChangeEngine> getInstance();

    void queryChangeFlight(const std::vector<std::string>& orderHeadIds, const std::string& date,
                           Success<std::vector<FulfillChangeRulesFlightDTO>> success, ErrorHandler error);
    void getFlightChangeInfo(const FlightChangeInfoArg& arg, Success<FlightChangeSchemeDTO> success, ErrorHandler error);
    void getFlightChangeScheme(const FlightChangeSchemeCalcArg& arg, Success<FlightChangeSchemeDTO> success,
                               ErrorHandler error);
    void getFlightChangeSubmti(const std::string& flightBgAppId, const FlightChangeSchemeCalcArg& arg,
                               Success<FlightChangeSchemeSubmitDTO> success, ErrorHandler error);
    // The two checks hand over the whole reply, "statusCode" included.
    void checkFlightChangeRules(const CheckFlightChangeRuleArgument& arg, Success<nlohmann::json> success,
                                ErrorHandler error);
    void xuanZuoQuitFlightChange(const std::string& schemeId, const std::string& seatId,
                                 Success<nlohmann::json> success, ErrorHandler error);

    // The form fields of each request (shared with the synchronous access).
    static Params changeFlightFields(const std::vector<std::string>& orderHeadIds, const std::string& date);
    static Params infoFields(const FlightChangeInfoArg& arg);
    static Params calcFields(const FlightChangeSchemeCalcArg& arg);
    static Params submitFields(const std::string& flightBgAppId, const FlightChangeSchemeCalcArg& arg);
    static Params ruleFields(const CheckFlightChangeRuleArgument& arg);
    static Params reselectSeatFields(const std::string& schemeId, const std::string& seatId);
    // The ids joined by ",": one id alone, none the empty text.
    static std::string joinIds(const std::vector<std::string>& ids);

    // How a reply is examined: texts for an unusable body, the host's description as it is.
    static Result<nlohmann::json> examine(const std::string* body);

private:
    void send(const char* path, Params fields, std::function<void(const nlohmann::json&)> read, ErrorHandler error);
};
