/*
 * Runs the blocking flight search behind a link and keeps an in-memory low-fare calendar of its
 * own. A link dictionary is first turned into a query, then the flight service is asked for the
 * flights and after them for the lowest fares. The start-up load clears the calendar and progress
 * flags and refills them from separate background tasks, which meet at the shared instance's lock.
 * Route lookups read that same calendar and ask the host on a miss, without holding the lock while
 * they wait.
 */
#include "classes/flights/search/FlightDataCenter.h"

#include <exception>

#include "classes/common/InternationalUtil.h"
#include "classes/common/NamedException.h"
#include "classes/common/SharedInstance.h"
#include "classes/common/StringUtil.h"
#include "classes/flights/search/Flight.h"
#include "classes/flights/search/FlightAccesser.h"
#include "classes/flights/search/FlightService.h"
#include "classes/refdata/calendar/LunarHelper.h"
#include "classes/refdata/route/AirlinesPicker.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Values.h"

namespace {
SharedInstance<FlightDataCenter>& dataCenterHolder() {
    static SharedInstance<FlightDataCenter> holder;
    return holder;
}

// A link value; missing, null and non-text values read as empty.
std::string linkValue(const nlohmann::json& dic, const char* key) {
    const auto& v = foundation::values::field(dic, key);
    return v.is_string() ? v.get<std::string>() : std::string();
}
} // namespace

std::shared_ptr<FlightDataCenter> FlightDataCenter::sharedInstance() { return dataCenterHolder().get(); }

// Builds an outbound query from the link. The outbound date and both cities are required; the
// return date alone decides between one way (resvType 0) and round trip (resvType 1).
std::optional<FlightFilterArg> FlightDataCenter::queryForJump(const nlohmann::json& dic) {
    if (StringUtil::isObjectEmpty(dic) || !dic.is_object()) return std::nullopt;
    const std::string goDate = linkValue(dic, "GoDateForJump");
    std::string from = linkValue(dic, "FromCityForJump");
    const std::string to = linkValue(dic, "ToCityForJump");
    if (goDate.empty() || from.empty() || to.empty()) return std::nullopt;
    // Pudong is searched as the city of Shanghai.
    if (StringUtil::lowercase(from) == "pvg") from = "SHA";
    const std::string backDate = linkValue(dic, "BackDateForJump");
    FlightFilterArg filter;
    filter.fromCityThreeCode = from;
    filter.toCityThreeCode = to;
    filter.firstDate = goDate;
    filter.secondDate = backDate;
    filter.cabin = "2";
    filter.querytype = 0;
    filter.resvType = backDate.empty() ? 0 : 1;
    return filter;
}

// Two blocking requests in sequence, so it belongs on a background thread. An unusable link gives
// nothing and asks nobody; an exception from either request passes to the caller, which means that
// a failed fare request also discards the flights already found.
std::optional<FlightDataCenter::JumpResult> FlightDataCenter::getFlightInfoForJump(const nlohmann::json& dic) {
    auto filter = queryForJump(dic);
    if (!filter) return std::nullopt;
    auto service = FlightService::getInstance();
    auto flights = service->queryFlights(filter);
    // Checked before the fares are asked: without flights there is nothing to show, and the second
    // request is spared.
    if (!flights || flights->isEmpty())
        throw NamedException("", localized("trip_flights_controller_010032", "未查询到相应航班信息，请更改日期重新查询！"));
    auto arg = MinPriceOfSpecSegArg::initWithAll(filter->getFromCityThreeCode().value_or(""),
                                                 filter->getToCityThreeCode().value_or(""),
                                                 filter->fromAirportThreeCode.value_or(""),
                                                 filter->toAirportThreeCode.value_or(""),
                                                 filter->getTakeOffDate().value_or(""), filter->querytype);
    nlohmann::json minPrices = service->queryMinPriceOfSpecSegment(arg);
    JumpResult result;
    result.FlightProviderJump = std::move(flights);
    result.FlightArgJumpKey = *filter;
    // An empty fare list is left out; so are empty names.
    result.MinCabinsForJump = minPrices.is_array() && !minPrices.empty() ? std::move(minPrices) : nlohmann::json();
    result.FromCityNameForJump = linkValue(dic, "FromCityNameForJump");
    result.ToCityNameForJump = linkValue(dic, "ToCityNameForJump");
    return result;
}

std::optional<FlightCalendarResult> FlightDataCenter::flightCalendarResult() const {
    std::lock_guard lock(mutex_);
    return flightCalendarResult_;
}

void FlightDataCenter::setFlightCalendarResult(std::optional<FlightCalendarResult> c) {
    std::lock_guard lock(mutex_);
    flightCalendarResult_ = std::move(c);
}

FlightDataCenter::Flags FlightDataCenter::flags() const {
    std::lock_guard lock(mutex_);
    return flags_;
}

// Empties the calendar at once and fetches the whole network's in the background. A failure is
// swallowed and shows in the flags alone; whoever needs a route meanwhile gets it through
// queryFlightCalendarDate.
void FlightDataCenter::loadCalendar() {
    auto center = sharedInstance();
    center->setFlightCalendarResult(std::nullopt);
    foundation::Dispatch::globalAsync([center] {
        std::optional<FlightCalendarResult> result;
        try {
            result = FlightAccesser().queryFlightCalendarOnline(std::nullopt);
        } catch (const std::exception&) {
        }
        // Taken after the blocking request has ended, so readers are not held up by the network.
        // The calendar and both flags change under one lock and are seen together.
        std::lock_guard lock(center->mutex_);
        if (result) center->flightCalendarResult_ = std::move(result);
        center->flags_.isFlightCalendarDownloaded = true;
        center->flags_.isFlightCalendarDownSuccess = center->flightCalendarResult_.has_value();
    });
}

void FlightDataCenter::getAirlineInfo() {
    auto center = sharedInstance();
    {
        // Flags and calendar are reset before any task starts; otherwise a quick task could have
        // its result wiped.
        std::lock_guard lock(center->mutex_);
        center->flags_ = Flags{};
        center->flightCalendarResult_.reset();
    }
    foundation::Dispatch::globalAsync([] {
        LunarHelper::clearLoadData();
        LunarHelper::loadData();
    });
    if (AirlinesPicker::initSingletonInstance()->isMemoryDataEmpty())
        foundation::Dispatch::globalAsync([center] {
            // The outcome is gathered without the lock and published in one step, so a reader
            // never sees the success flag set ahead of the downloaded flag.
            bool ok = true;
            try {
                AirlinesPicker::initSingletonInstance()->requestAirlineData();
            } catch (const std::exception&) {
                ok = false;
            }
            std::lock_guard lock(center->mutex_);
            center->flags_.isCityListDownloaded = true;
            center->flags_.isCityListDownSuccess = ok;
        });
    loadCalendar();
}

void FlightDataCenter::getFlightCalendarForMoney() { loadCalendar(); }

// Blocks on a miss. Without an argument, or when the reply has no routes, it returns JSON null; a
// route that is held is returned with whatever day list it has, even an empty or null one.
nlohmann::json FlightDataCenter::queryFlightCalendarDate(const std::optional<FlightCalendarArg>& arg) {
    if (!arg) return nullptr;
    const std::string key = FlightCalendarResult::routeKey(arg->oriCityCode, arg->destCityCode);
    {
        // This scope ends before the request below, so other threads can use the calendar during
        // the wait. Two callers missing the same route may therefore both ask the host.
        std::lock_guard lock(mutex_);
        if (flightCalendarResult_)
            if (auto it = flightCalendarResult_->flightCalendarMap.find(key); it != flightCalendarResult_->flightCalendarMap.end())
                return it->second.dateArray;
    }
    FlightCalendarResult reply = FlightAccesser().queryFlightCalendarOnline(arg);
    if (reply.flightCalendarMap.empty()) return nullptr;
    // The asked route's own entry; the reply's first only when it lacks it.
    auto taken = reply.flightCalendarMap.find(key);
    if (taken == reply.flightCalendarMap.end()) taken = reply.flightCalendarMap.begin();
    // The days are copied before the merge, because the caller gets them whether or not the reply
    // is kept.
    nlohmann::json days = taken->second.dateArray;
    std::lock_guard lock(mutex_);
    // A reply is merged into an existing calendar only; with none held it is returned but not
    // stored, and the next lookup asks again. Two or more routes replace the stored ones, a single
    // one goes under the key it came with.
    if (flightCalendarResult_) {
        if (reply.flightCalendarMap.size() >= 2)
            flightCalendarResult_->flightCalendarMap = reply.flightCalendarMap;
        else
            flightCalendarResult_->flightCalendarMap[taken->first] = taken->second;
    }
    return days;
}
