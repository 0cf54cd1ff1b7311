/*
 * Gives callers one object for the flight-change requests and returns what the shared accessor
 * returns. It holds no state but the pointer to that accessor, taken once at construction.
 */
#pragma once
// The synchronous flight-change service: forwards each request to its accessor unchanged, with
// no checks of its own (failures arrive as the accessor raises them).
#include <memory>
#include <string>
#include <vector>

#include "classes/flights/change/FlightChangeAccesser.h"

// Calls run on the caller's thread and return only with the result, so a caller that must stay
// responsive has to move them elsewhere.
class FlightChangeService {
public:
    // Services made separately share whatever instance getInstance hands out; the shared pointer
    // keeps it alive as long as the service.
    FlightChangeService() : fca_(FlightChangeAccesser::getInstance()) {}

    std::vector<FulfillChangeRulesFlightDTO> queryChangeFlight(const std::vector<std::string>& orderHeadIds,
                                                               const std::string& date) {
        return fca_->queryChangeFlight(orderHeadIds, date);
    }
    FlightChangeSchemeDTO getFlightChangeInfo(const FlightChangeInfoArg& arg) { return fca_->getFlightChangeInfo(arg); }
    FlightChangeSchemeDTO getFlightChangeScheme(const FlightChangeSchemeCalcArg& arg) {
        return fca_->getFlightChangeScheme(arg);
    }
    FlightChangeSchemeSubmitDTO getFlightChangeSubmti(const std::string& flightBgAppId,
                                                      const FlightChangeSchemeCalcArg& arg) {
        return fca_->getFlightChangeSubmti(flightBgAppId, arg);
    }
    bool checkFlightChangeRules(const CheckFlightChangeRuleArgument& arg) { return fca_->checkFlightChangeRules(arg); }
    bool xuanZuoQuitFlightChange(const std::string& schemeId, const std::string& seatId) {
        return fca_->xuanZuoQuitFlightChange(schemeId, seatId);
    }
    // Hands out the accessor itself, so a change made through it also affects this service.
    std::shared_ptr<FlightChangeAccesser> fca() const { return fca_; }

private:
    std::shared_ptr<FlightChangeAccesser> fca_;
};
