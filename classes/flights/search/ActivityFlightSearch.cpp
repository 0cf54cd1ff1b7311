// The data centre's promotion searches: a link's enciphered query opened under a fresh key
// pair, whose request key the return leg then reuses.
#include "classes/common/DES3Util.h"
#include "classes/common/InternationalUtil.h"
#include "classes/common/ReplyExamination.h"
#include "classes/common/RequestKeyPair.h"
#include "classes/flights/search/FlightSearchDataCenter.h"
#include "platform/foundation/Values.h"

namespace {
using foundation::values::field;
using foundation::values::stringValue;

// ErrorType 0 with the text in ErrorContent is the shape in which this code reports its own
// failures.
nlohmann::json failure(const std::string& text) { return {{"ErrorType", 0}, {"ErrorContent", text}}; }

// The engine's failures as the callers read them: a bare transport text becomes a plain failure.
FlightSearchDataCenter::Handler wrapped(FlightSearchDataCenter::Handler error) {
    // The caller's handler may be empty, which is checked here so that the engine gets a callable
    // one either way. A bare "timeout" reaches the caller as ErrorType 0 with ErrorContent
    // "timeout"; an object passes through unchanged.
    return [error](const nlohmann::json& value) {
        if (!error) return;
        error(value.is_string() ? failure(value.get<std::string>()) : value);
    };
}

ActivityFlightFilerArg argumentOf(const nlohmann::json& query, const std::string& activeName) {
    auto text = [&](const char* key) { return stringValue(field(query, key)); };
    ActivityFlightFilerArg arg;
    arg.setOriCityCode(text("oriCityCode"));
    arg.setDestCityCode(text("destCityCode"));
    arg.searchFlag = text("searchFlag");
    arg.moneyClassId = text("moneyClassId");
    arg.flightDateBegin = text("flightDateBegin");
    arg.flightDateEnd = text("flightDateEnd");
    arg.setOriAirportCode(text("oriAirportCode"));
    arg.setDestAirportCode(text("destAirportCode"));
    arg.custType = text("custType");
    arg.companyId = text("companyId");
    arg.termId = text("termId");
    arg.channelId = text("channelId");
    arg.flightDateGo = text("flightDateGo");
    // The activity name comes from the link itself, not from the opened query; the two values
    // below are fixed for this kind of search.
    arg.activeName = activeName;
    arg.saleTypeDetail = "3";
    arg.querytype = 0;
    // Only a routeFlag of "1" gives 1; any other text gives 0.
    arg.resvType = text("routeFlag") == "1" ? 1 : 0;
    return arg;
}
} // namespace

void FlightSearchDataCenter::requestActivityFlightsWithURLParam_DataCenter(const nlohmann::json& linkParams,
                                                                           Handler success, Handler error) {
    // Both values are copied out before the request, because linkParams is a reference and may be
    // gone by the time the secret arrives.
    const std::string value = stringValue(field(linkParams, "value"));
    const std::string activeName = stringValue(field(linkParams, "activeName"));
    auto center = sharedInstance();
    // The steps depend on each other: the secret gives both keys, the second key opens the link's
    // query, and the opened query with the first key makes the search.
    center->currentEngine()->requestSecret(
        [center, value, activeName, success, error](const std::vector<std::string>& secret) {
            {
                // One lock covers both assignments, so the two keys change together. The block
                // ends before the decryption and the search, which therefore run without this
                // lock.
                std::lock_guard lock(center->mutex_);
                center->curPassword1_ = RequestKeyPair::shorten(secret[0]).value_or(std::string());
                center->curPassword2_ = RequestKeyPair::shorten(secret[1]).value_or(std::string());
            }
            const auto query = parseReplyBody(DES3Util::decrypt(value, center->curPassword2()));
            // Text that does not parse, or parses to something other than an object, ends here
            // with a parameter error and no search is sent.
            if (!query || !query->is_object()) {
                if (error) error(failure(localized("trip_flights_application_01002", "非法参数！")));
                return;
            }
            const auto arg = argumentOf(*query, activeName);
            center->currentEngine()->requestActivityFlights_Engine(
                arg, center->curPassword1(),
                [arg, success](const nlohmann::json& flights) {
                    // The argument travels back with the flights because it was built from the
                    // opened query, which the caller has not seen.
                    if (success) success({{"Flights", flights}, {"Param", arg.toJson()}});
                },
                wrapped(error));
        },
        [error](const std::string& text) {
            if (error) error(failure(text.empty() ? localized("trip_flights_controller_05010", "航班查询失败!") : text));
        });
}

// Uses the request key already stored by the link search and asks for no new pair, so that search
// has to come first. Unlike there, the success handler gets the engine's reply directly, without
// the Flights and Param wrapping.
void FlightSearchDataCenter::requestActivityFlights_DataCenter(const ActivityFlightFilerArg& arg, Handler success,
                                                               Handler error) {
    auto center = sharedInstance();
    center->currentEngine()->requestActivityFlights_Engine(arg, center->curPassword1(), std::move(success),
                                                           wrapped(std::move(error)));
}
