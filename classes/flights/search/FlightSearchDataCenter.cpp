/*
 * Turns each search request into calls on the one shared engine and brings the answers back to the
 * caller's handlers. A flight search first gets the request key pair and then sends the query with
 * it; a combined search runs that chain beside the lowest-fare request and joins the two in
 * finishHalf(). Callbacks hold the center or the join by shared pointer, so both last until the
 * answers are in. The stored calendar and the two passwords are read and set under one mutex.
 */
#include "classes/flights/search/FlightSearchDataCenter.h"
#include "classes/flights/search/FlightDataCenter.h"

#include "classes/common/InternationalUtil.h"
#include "classes/common/SharedInstance.h"
#include "classes/common/StringUtil.h"
#include "platform/foundation/Values.h"

namespace {
using foundation::values::field;

std::string invalidArgument() { return localized("trip_flights_application_01002", "非法参数！"); }
std::string searchFailed() { return localized("trip_flights_controller_05010", "航班查询失败!"); }
std::string noFlight() {
    return localized("trip_flights_controller_010032", "未查询到相应航班信息，请更改日期重新查询！");
}
// Gives a failure that came without a text the general search message, so the caller does not get
// an empty one.
std::string orSearchFailed(const std::string& text) { return text.empty() ? searchFailed() : text; }

SharedInstance<FlightSearchDataCenter> searchCenterHolder;

// The leg's date is required for a one-way or round trip; a connecting journey is not tested.
bool legDateMissing(const FlightFilterArg& f) {
    FlightFilterArg::Text date;
    // Picks the date of the leg being searched: for resvType 1, querytype 1 tests secondDate and
    // other values test firstDate. A round trip with firstDate set but secondDate empty is
    // therefore refused only when querytype is 1.
    if (f.resvType == 1) date = f.querytype == 1 ? f.secondDate : f.firstDate;
    else if (f.resvType == 0) date = f.firstDate;
    else return false;
    // An unset date and an empty one both count as missing.
    return !date || date->empty();
}

// The join of one side-by-side search: the last of its two halves to end calls the one handler,
// after the lock is released (a handler may start another search).
struct Join {
    std::mutex mutex;
    // Counts the halves that have ended, whether they succeeded or failed.
    int completions = 0;
    // Set only by the flight half; once set, the whole search fails even if the lowest fares
    // arrived.
    std::optional<std::string> error;
    std::shared_ptr<FlightProvider> flights;
    // Stays null when the lowest-fare request fails, and the search can still succeed.
    nlohmann::json minPrices;
};

using BothHandler = std::function<void(std::shared_ptr<FlightProvider>, nlohmann::json)>;

// Each half must call this exactly once: a second call from one half would end the search before
// the other had answered. `record` runs under the lock, so it must not call back into this
// function or lock the join, as the mutex is not recursive.
void finishHalf(const std::shared_ptr<Join>& join, const std::function<void(Join&)>& record,
                const BothHandler& success, const FlightSearchDataCenter::TextHandler& error) {
    std::optional<std::string> failed;
    std::shared_ptr<FlightProvider> flights;
    nlohmann::json minPrices;
    {
        std::lock_guard lock(join->mutex);
        record(*join);
        // The first half to end leaves here with a count of 1; the second brings it to 2 and goes
        // on to report for both.
        if (++join->completions != 2) return;
        failed = join->error;
        flights = join->flights;
        minPrices = join->minPrices;
    }
    if (failed) {
        if (error) error(*failed);
    } else if (success) {
        success(std::move(flights), std::move(minPrices));
    }
}

// Expects a filter already checked by the caller. The lowest-fare request starts at once and does
// not wait for the key pair, so the halves may end in either order.
void searchBothHalves(const FlightFilterArg& filter, const MinPriceOfSpecSegArg& minPriceArg, BothHandler success,
                      FlightSearchDataCenter::TextHandler error) {
    auto center = FlightSearchDataCenter::sharedInstance();
    auto engine = center->currentEngine();
    auto join = std::make_shared<Join>();
    engine->requestFlightMinPriceInfo_Engine(
        minPriceArg,
        [join, success, error](const nlohmann::json& value) {
            // `value` can be captured by reference because the inner function runs before
            // finishHalf() returns.
            finishHalf(join, [&](Join& j) { j.minPrices = value; }, success, error);
        },
        [join, success, error](const std::string&) { finishHalf(join, [](Join&) {}, success, error); });
    // Serves both steps of the flight half. The query is sent only after the key pair has arrived,
    // so just one of them can fail and the half is counted once.
    auto flightFailed = [join, success, error](const std::string& text) {
        finishHalf(join, [&](Join& j) { j.error = orSearchFailed(text); }, success, error);
    };
    engine->requestSecret(
        [center, filter, join, success, error, flightFailed](const std::vector<std::string>& secret) {
            center->requestFlights_DataCenter(
                filter, secret,
                [join, success, error](std::shared_ptr<FlightProvider> provider) {
                    finishHalf(
                        join,
                        [&](Join& j) {
                            // An answer without flights is recorded as a failure, which is why the
                            // success handler can count on a non-empty provider.
                            if (!provider || provider->isEmpty()) j.error = noFlight();
                            else j.flights = std::move(provider);
                        },
                        success, error);
                },
                flightFailed);
        },
        flightFailed);
}

// A value that is not text gives an empty string instead of the exception that get<std::string>()
// would throw.
std::string linkText(const nlohmann::json& link, const char* key) {
    const auto& v = field(link, key);
    return v.is_string() ? v.get<std::string>() : std::string();
}
} // namespace

FlightSearchDataCenter::FlightSearchDataCenter() : currentEngine_(FlightSearchEngine::initWithDefaultSetting()) {}

std::shared_ptr<FlightSearchDataCenter> FlightSearchDataCenter::sharedInstance() { return searchCenterHolder.get(); }

// Hands out a copy made under the lock, so the caller can read it while another thread replaces
// the stored result; changes to the copy do not reach the center.
std::optional<FlightCalendarResult> FlightSearchDataCenter::flightCalendarResult() const {
    std::lock_guard lock(mutex_);
    return flightCalendarResult_;
}

void FlightSearchDataCenter::setFlightCalendarResult(std::optional<FlightCalendarResult> result) {
    std::lock_guard lock(mutex_);
    flightCalendarResult_ = std::move(result);
}

std::string FlightSearchDataCenter::curPassword1() const {
    std::lock_guard lock(mutex_);
    return curPassword1_;
}

std::string FlightSearchDataCenter::curPassword2() const {
    std::lock_guard lock(mutex_);
    return curPassword2_;
}

void FlightSearchDataCenter::requestFlightsAndMinPrice_DataCenter(const std::optional<FlightFilterArg>& filter,
                                                                  const MinPriceOfSpecSegArg& minPriceArg,
                                                                  std::function<void(FlightsAndMinPrice)> success,
                                                                  TextHandler error) {
    // The filter is tested for presence first, since reading an empty optional is undefined.
    if (!filter || legDateMissing(*filter)) {
        if (error) error(invalidArgument());
        return;
    }
    searchBothHalves(*filter, minPriceArg,
                     [success](std::shared_ptr<FlightProvider> flights, nlohmann::json minPrices) {
                         if (success) success({std::move(flights), std::move(minPrices)});
                     },
                     error);
}

void FlightSearchDataCenter::requestFlightsAndMinPriceForJump_DataCenter(const nlohmann::json& link,
                                                                         std::function<void(JumpResult)> success,
                                                                         TextHandler error) {
    const auto query = FlightDataCenter::queryForJump(link);
    // A link that yields no query gets the general search failure, not the invalid-argument text
    // used by the other searches.
    if (!query) {
        if (error) error(searchFailed());
        return;
    }
    const FlightFilterArg& filter = *query;
    // City codes or a date that the query lacks are passed as empty texts.
    const auto minPriceArg = MinPriceOfSpecSegArg::initWithAll(
        filter.getFromCityThreeCode().value_or(""), filter.getToCityThreeCode().value_or(""), "", "",
        filter.getTakeOffDate().value_or(""), filter.querytype);
    // The parts of the answer known from the link are filled in before the search; the callback
    // adds the flights and fares.
    JumpResult start;
    start.FlightArgJumpKey = filter;
    start.FromCityNameForJump = linkText(link, "FromCityNameForJump");
    start.ToCityNameForJump = linkText(link, "ToCityNameForJump");
    searchBothHalves(filter, minPriceArg,
                     [start, success](std::shared_ptr<FlightProvider> flights, nlohmann::json minPrices) {
                         // Captured values are const inside this callback, so the answer is
                         // completed on a copy.
                         JumpResult result = start;
                         result.FlightProviderJump = std::move(flights);
                         result.MinCabinsForJump = std::move(minPrices);
                         if (success) success(std::move(result));
                     },
                     error);
}

void FlightSearchDataCenter::requestFlights_DataCenter(const std::optional<FlightFilterArg>& filter,
                                                       ProviderHandler success, TextHandler error) {
    if (!filter || legDateMissing(*filter)) {
        if (error) error(invalidArgument());
        return;
    }
    auto center = sharedInstance();
    // Shared by the key request and the flight query; whichever fails ends the search, as the
    // second runs only after the first succeeds.
    auto fail = [error](const std::string& text) {
        if (error) error(orSearchFailed(text));
    };
    center->currentEngine()->requestSecret(
        [center, filter = *filter, success, error, fail](const std::vector<std::string>& secret) {
            // Passing the key pair selects the member overload, which goes straight to the engine;
            // the overload without it would start again with the key request.
            center->requestFlights_DataCenter(
                filter, secret,
                [success, error](std::shared_ptr<FlightProvider> provider) {
                    if (!provider || provider->isEmpty()) {
                        if (error) error(noFlight());
                    } else if (success) {
                        success(std::move(provider));
                    }
                },
                fail);
        },
        fail);
}

// Tests neither the date nor the result, so a caller that needs flights has to check for an empty
// provider itself.
void FlightSearchDataCenter::requestFlights_DataCenter(const FlightFilterArg& filter,
                                                       const std::vector<std::string>& secret, ProviderHandler success,
                                                       TextHandler error) {
    currentEngine_->requestFlights_Engine(filter, secret, std::move(success), std::move(error));
}

void FlightSearchDataCenter::requestMinPriceList_DataCenter(const std::optional<MinPriceOfSpecSegArg>& arg,
                                                            Handler success, TextHandler error) {
    // Only the presence of the argument is tested here; its contents go to the engine as they are.
    if (!arg) {
        if (error) error(invalidArgument());
        return;
    }
    sharedInstance()->currentEngine()->requestFlightMinPriceInfo_Engine(*arg, std::move(success), std::move(error));
}

void FlightSearchDataCenter::requestAdList_DataCenter(std::function<void(std::vector<AdItem>)> success,
                                                      TextHandler error) {
    sharedInstance()->currentEngine()->requestAdList_Engine(std::move(success), std::move(error));
}

void FlightSearchDataCenter::requestAirlineData_DataCenter(std::function<void()> success, TextHandler error) {
    sharedInstance()->currentEngine()->requestAirlineData_Engine(std::move(success), std::move(error));
}

void FlightSearchDataCenter::analysisRecordMsg_DataCenter(const std::string& msg,
                                                          std::function<void(RecordResult)> success,
                                                          TextHandler error) {
    // An empty message is answered here and does not reach the engine.
    if (StringUtil::isEmpty(msg)) {
        if (error) error(invalidArgument());
        return;
    }
    sharedInstance()->currentEngine()->analysisRecordMsg_Engine(msg, std::move(success), std::move(error));
}
