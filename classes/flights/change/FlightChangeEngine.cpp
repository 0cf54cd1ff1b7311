/*
 * Turns each flight-change call into one form post and one of two callbacks. A public request has
 * its static field builder make the parameters, then gives them to send() with a small reader for
 * its kind of reply. When the operation completes, send() passes the body through examine(), and
 * the reader sees a body that passed, while the error handler gets the text of one that did not.
 * These methods keep no state of their own between requests, so the order of calls comes from the
 * screens.
 */
#include "classes/flights/change/FlightChangeEngine.h"

#include "classes/common/InternationalUtil.h"
#include "classes/common/ReplyExamination.h"
#include "classes/common/RequestResult.h"
#include "classes/common/SharedInstance.h"

namespace {
SharedInstance<FlightChangeEngine> spareEngineHolder;
} // namespace

std::shared_ptr<FlightChangeEngine> FlightChangeEngine::getInstance() { return spareEngineHolder.get(); }

std::string FlightChangeEngine::joinIds(const std::vector<std::string>& ids) {
    std::string out;
    // The comma goes in front of each id but the first, so there is no trailing one: "A" and "B"
    // give "A,B". An empty id still takes its place, so "A", "" and "B" give "A,,B".
    for (std::size_t i = 0; i < ids.size(); ++i) out += (i ? "," : "") + ids[i];
    return out;
}

BaseEngine::Params FlightChangeEngine::changeFlightFields(const std::vector<std::string>& orderHeadIds,
                                                          const std::string& date) {
    return {{"orderHeadId", joinIds(orderHeadIds)}, {"dateOfFlightChangeTo", date}};
}

BaseEngine::Params FlightChangeEngine::infoFields(const FlightChangeInfoArg& arg) {
    return {{"queryFlag", arg.queryFlag},
            {"queryFlagId", arg.queryFlagId},
            {"appFlags", arg.appFlags},
            {"lang", arg.lang},
            {"firstOriginAirportCode", arg.firstOriginAirportCode}};
}

BaseEngine::Params FlightChangeEngine::calcFields(const FlightChangeSchemeCalcArg& arg) {
    return {{"flightBgPairList", arg.joinedPairs()}, {"orderType", arg.orderType}};
}

BaseEngine::Params FlightChangeEngine::submitFields(const std::string& flightBgAppId,
                                                    const FlightChangeSchemeCalcArg& arg) {
    // Starting from the calculation's fields makes a submission carry the same pair list and order
    // type as the calculation for the same argument. A field added to calcFields() therefore
    // reaches both requests.
    auto fields = calcFields(arg);
    fields["flightBgAppId"] = flightBgAppId;
    return fields;
}

BaseEngine::Params FlightChangeEngine::ruleFields(const CheckFlightChangeRuleArgument& arg) {
    // The form key "selectedPassengerInfo" and the member selectPassengerInfo are spelled
    // differently; the key is what goes over the wire, so renaming the member must leave it alone.
    return {{"allPassengerInfo", arg.allPassengerInfo}, {"selectedPassengerInfo", arg.selectPassengerInfo}};
}

BaseEngine::Params FlightChangeEngine::reselectSeatFields(const std::string& schemeId, const std::string& seatId) {
    return {{"schemeId", schemeId}, {"seatId", seatId}};
}

// Static and free of engine state, so the completion handler can call it without holding the
// engine. The body may be null, which is why it comes as a pointer.
Result<nlohmann::json> FlightChangeEngine::examine(const std::string* body) {
    ReplyTexts texts;
    // A reply of no bytes, or none at all, is no reply; a body that cannot be read says so
    // instead of leaving the traveller with nothing.
    texts.noBody = localized("trip_FlightChange_Controller_01013", "网络连接异常,请稍后再试!");
    texts.notJson = RequestResult::formatErrorText();
    texts.notObject = RequestResult::formatErrorText();
    // The refusal text may be empty, so an error handler has to cope with an empty string.
    texts.refusalTextAsIs = true;
    // A refusal is named by the host's status; an unusable body has none.
    texts.codeKey = "statusCode";
    return examineBody(body, texts);
}

void FlightChangeEngine::send(const char* path, Params fields, std::function<void(const nlohmann::json&)> read,
                              ErrorHandler error) {
    // The error handler is needed twice, in the completion handler and as the request's own
    // failure handler. Both take copies: arguments are evaluated in no fixed order, so moving it
    // into the last one could leave the completion handler with an empty function.
    requestUntagged(
        path, std::move(fields),
        [read, error](const OperationPtr& done) {
            auto reply = examine(done->responseBody());
            if (!reply) {
                if (error) error(reply.error());
                return;
            }
            // Called without a null check, because the callers in this class always pass a reader;
            // the optional success handler is tested inside that reader.
            read(*reply);
        },
        error);
}

void FlightChangeEngine::queryChangeFlight(const std::vector<std::string>& orderHeadIds, const std::string& date,
                                           Success<std::vector<FulfillChangeRulesFlightDTO>> success,
                                           ErrorHandler error) {
    send(kChangeFlightListPath, changeFlightFields(orderHeadIds, date),
         [success](const nlohmann::json& reply) {
             // Testing the handler first also means that the reply is not turned into records when
             // nobody wants them.
             if (success) success(FulfillChangeRulesFlightDTO::listFromReply(reply));
         },
         std::move(error));
}

void FlightChangeEngine::getFlightChangeInfo(const FlightChangeInfoArg& arg, Success<FlightChangeSchemeDTO> success,
                                             ErrorHandler error) {
    send(kSchemesPath, infoFields(arg),
         [success](const nlohmann::json& reply) {
             // The existing application and the calculation share one record type but are read by
             // different functions, so a change to one reply's layout belongs in its own reader.
             if (success) success(FlightChangeSchemeDTO::fromInfoReply(reply));
         },
         std::move(error));
}

void FlightChangeEngine::getFlightChangeScheme(const FlightChangeSchemeCalcArg& arg,
                                               Success<FlightChangeSchemeDTO> success, ErrorHandler error) {
    send(kSchemeCalcPath, calcFields(arg),
         [success](const nlohmann::json& reply) {
             if (success) success(FlightChangeSchemeDTO::fromCalcReply(reply));
         },
         std::move(error));
}

void FlightChangeEngine::getFlightChangeSubmti(const std::string& flightBgAppId, const FlightChangeSchemeCalcArg& arg,
                                               Success<FlightChangeSchemeSubmitDTO> success, ErrorHandler error) {
    send(kSubmitPath, submitFields(flightBgAppId, arg),
         [success](const nlohmann::json& reply) {
             if (success) success(FlightChangeSchemeSubmitDTO::fromReply(reply));
         },
         std::move(error));
}

void FlightChangeEngine::checkFlightChangeRules(const CheckFlightChangeRuleArgument& arg,
                                                Success<nlohmann::json> success, ErrorHandler error) {
    send(kCheckRulesPath, ruleFields(arg),
         [success](const nlohmann::json& reply) {
             // The reply goes on unread as JSON, so the caller picks out the fields it needs.
             if (success) success(reply);
         },
         std::move(error));
}

void FlightChangeEngine::xuanZuoQuitFlightChange(const std::string& schemeId, const std::string& seatId,
                                                 Success<nlohmann::json> success, ErrorHandler error) {
    send(kReselectSeatPath, reselectSeatFields(schemeId, seatId),
         [success](const nlohmann::json& reply) {
             if (success) success(reply);
         },
         std::move(error));
}
