/*
 * Sends the flight-change requests and turns the accepted replies into records. The request
 * methods share one path: FlightChangeEngine supplies the fields and the action path, getResultDic
 * posts them and examines the answer, and a static reader of the record parses the JSON. Failures
 * leave getResultDic as exceptions, so the request methods carry no error handling of their own.
 */
#include "classes/flights/change/FlightChangeAccesser.h"

#include "classes/common/HttpRequest.h"
#include "classes/common/RemoteAccessException.h"
#include "classes/common/SharedInstance.h"
#include "classes/common/Url.h"
#include "classes/flights/change/FlightChangeEngine.h"

namespace {
SharedInstance<FlightChangeAccesser> accesserHolder;
} // namespace

std::shared_ptr<FlightChangeAccesser> FlightChangeAccesser::getInstance() { return accesserHolder.get(); }

nlohmann::json FlightChangeAccesser::getResultDic(const BaseEngine::Params& fields, const std::string& urlKey) {
    HttpRequest request(Url::appendToTovane3GRootUrl(urlKey), HttpRequest::kTimeout, "POST", fields);
    request.setPersonal(); // every reply here is about the traveller's order and its passengers
    const auto body = request.doRequest();
    // A request that brought no body passes a null pointer, so that case is judged in the same
    // place as a refusal. A reply that tests false is thrown with its code and text, and the
    // dereference below is reached with an accepted reply only.
    auto reply = FlightChangeEngine::examine(body ? &*body : nullptr);
    if (!reply) throw RemoteAccessException(reply.code(), reply.error());
    return *reply;
}

std::vector<FulfillChangeRulesFlightDTO> FlightChangeAccesser::queryChangeFlight(
    const std::vector<std::string>& orderHeadIds, const std::string& date) {
    return FulfillChangeRulesFlightDTO::listFromReply(getResultDic(
        FlightChangeEngine::changeFlightFields(orderHeadIds, date), FlightChangeEngine::kChangeFlightListPath));
}

FlightChangeSchemeDTO FlightChangeAccesser::getFlightChangeInfo(const FlightChangeInfoArg& arg) {
    return FlightChangeSchemeDTO::fromInfoReply(
        getResultDic(FlightChangeEngine::infoFields(arg), FlightChangeEngine::kSchemesPath));
}

FlightChangeSchemeDTO FlightChangeAccesser::getFlightChangeScheme(const FlightChangeSchemeCalcArg& arg) {
    return FlightChangeSchemeDTO::fromCalcReply(
        getResultDic(FlightChangeEngine::calcFields(arg), FlightChangeEngine::kSchemeCalcPath));
}

FlightChangeSchemeSubmitDTO FlightChangeAccesser::getFlightChangeSubmti(const std::string& flightBgAppId,
                                                                        const FlightChangeSchemeCalcArg& arg) {
    return FlightChangeSchemeSubmitDTO::fromReply(
        getResultDic(FlightChangeEngine::submitFields(flightBgAppId, arg), FlightChangeEngine::kSubmitPath));
}

// The content of the reply is dropped: getResultDic throws on a refusal, so reaching the return is
// the acceptance itself and false never comes back.
bool FlightChangeAccesser::checkFlightChangeRules(const CheckFlightChangeRuleArgument& arg) {
    getResultDic(FlightChangeEngine::ruleFields(arg), FlightChangeEngine::kCheckRulesPath);
    return true;
}

bool FlightChangeAccesser::xuanZuoQuitFlightChange(const std::string& schemeId, const std::string& seatId) {
    getResultDic(FlightChangeEngine::reselectSeatFields(schemeId, seatId), FlightChangeEngine::kReselectSeatPath);
    return true;
}
