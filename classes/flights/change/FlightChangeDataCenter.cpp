/*
 * Passes each flight-change request on to the engine that the shared data centre currently holds.
 * The arguments go through unchanged, and both handlers are moved on to the engine's method of the
 * same name. Nothing is checked, stored or answered here, so results and errors reach the caller
 * by way of the engine.
 */
#include "classes/flights/change/FlightChangeDataCenter.h"

#include "classes/common/SharedInstance.h"

namespace {
SharedInstance<FlightChangeDataCenter> changeCenterHolder;

// The engine is looked up for each request and not kept, so one exchanged in between serves the
// next request. The way leads through sharedInstance and not through the object called: a data
// centre built separately would still use the shared one's engine.
FlightChangeEngine& changeEngine() { return *FlightChangeDataCenter::sharedInstance()->currentEngine(); }
} // namespace

std::shared_ptr<FlightChangeDataCenter> FlightChangeDataCenter::sharedInstance() { return changeCenterHolder.get(); }

void FlightChangeDataCenter::queryChangeFlight(const std::vector<std::string>& orderHeadIds, const std::string& date,
                                               Success<std::vector<FulfillChangeRulesFlightDTO>> success,
                                               ErrorHandler error) {
    changeEngine().queryChangeFlight(orderHeadIds, date, std::move(success), std::move(error));
}

void FlightChangeDataCenter::getFlightChangeInfo(const FlightChangeInfoArg& arg, Success<FlightChangeSchemeDTO> success,
                                                 ErrorHandler error) {
    changeEngine().getFlightChangeInfo(arg, std::move(success), std::move(error));
}

void FlightChangeDataCenter::getFlightChangeScheme(const FlightChangeSchemeCalcArg& arg,
                                                   Success<FlightChangeSchemeDTO> success, ErrorHandler error) {
    changeEngine().getFlightChangeScheme(arg, std::move(success), std::move(error));
}

void FlightChangeDataCenter::getFlightChangeSubmti(const std::string& flightBgAppId, const FlightChangeSchemeCalcArg& arg,
                                                   Success<FlightChangeSchemeSubmitDTO> success, ErrorHandler error) {
    changeEngine().getFlightChangeSubmti(flightBgAppId, arg, std::move(success), std::move(error));
}

// Here and in xuanZuoQuitFlightChange the success handler takes plain JSON, while the requests
// above deliver parsed records.
void FlightChangeDataCenter::checkFlightChangeRules(const CheckFlightChangeRuleArgument& arg,
                                                    Success<nlohmann::json> success, ErrorHandler error) {
    changeEngine().checkFlightChangeRules(arg, std::move(success), std::move(error));
}

void FlightChangeDataCenter::xuanZuoQuitFlightChange(const std::string& schemeId, const std::string& seatId,
                                                     Success<nlohmann::json> success, ErrorHandler error) {
    changeEngine().xuanZuoQuitFlightChange(schemeId, seatId, std::move(success), std::move(error));
}
