#pragma once
// The one entry of the flight-change requests: a process-wide instance, made on first use from
// any thread, holding the one engine every screen's request goes through. Each class operation
// hands its request to that engine with the caller's handlers unchanged.
#include <memory>
#include <string>
#include <vector>

#include "classes/flights/change/FlightChangeEngine.h"

class FlightChangeDataCenter {
public:
    using ErrorHandler = FlightChangeEngine::ErrorHandler;
    template <class T>
    using Success = FlightChangeEngine::Success<T>;

    FlightChangeDataCenter() : currentEngine_(FlightChangeEngine::initWithDefaultSetting()) {}
    static std::shared_ptr<FlightChangeDataCenter> sharedInstance();
    std::shared_ptr<FlightChangeEngine> currentEngine() const { return currentEngine_; }

    static void queryChangeFlight(const std::vector<std::string>& orderHeadIds, const std::string& date,
                                  Success<std::vector<FulfillChangeRulesFlightDTO>> success, ErrorHandler error);
    static void getFlightChangeInfo(const FlightChangeInfoArg& arg, Success<FlightChangeSchemeDTO> success,
                                    ErrorHandler error);
    static void getFlightChangeScheme(const FlightChangeSchemeCalcArg& arg, Success<FlightChangeSchemeDTO> success,
                                      ErrorHandler error);
    static void getFlightChangeSubmti(const std::string& flightBgAppId, const FlightChangeSchemeCalcArg& arg,
                                      Success<FlightChangeSchemeSubmitDTO> success, ErrorHandler error);
    static void checkFlightChangeRules(const CheckFlightChangeRuleArgument& arg, Success<nlohmann::json> success,
                                       ErrorHandler error);
    static void xuanZuoQuitFlightChange(const std::string& schemeId, const std::string& seatId,
                                        Success<nlohmann::json> success, ErrorHandler error);

private:
    std::shared_ptr<FlightChangeEngine> currentEngine_;
};
