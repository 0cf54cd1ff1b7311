/*
 * Answers blocking flight, fare, calendar and message queries through one accessor and settles
 * which exception the caller sees. Both leg searches meet in queryLeg, which checks the filter
 * before any remote call. Leg and fare failures leave as RemoteAccessException, while the
 * calendar, advertisement and message calls let the accessor's exceptions pass unchanged.
 */
#include "classes/flights/search/FlightService.h"

#include <exception>

#include "classes/common/InternationalUtil.h"
#include "classes/common/InvalidArgumentException.h"
#include "classes/common/NamedException.h"
#include "classes/common/RemoteAccessException.h"
#include "classes/common/RequestResult.h"
#include "classes/common/SharedInstance.h"
#include "classes/common/StringUtil.h"
#include "classes/flights/search/Flight.h"

namespace {
// One flag for the whole process, shared by all service instances, so refreshes started through
// different instances exclude each other too.
std::atomic<bool>& calendarRefreshing() {
    static std::atomic<bool> busy{false};
    return busy;
}
} // namespace

std::shared_ptr<FlightService> FlightService::getInstance() {
    static SharedInstance<FlightService> holder;
    return holder.get();
}

std::shared_ptr<FlightProvider> FlightService::queryFlights(const std::optional<FlightFilterArg>& filter) {
    if (!filter) return nullptr;
    // A one-way search goes through the outbound check, so resvType 0 with querytype 1 raises
    // InvalidArgumentException.
    if (filter->resvType == 0) {
        auto provider = queryGoFlight(filter);
        if (!provider || provider->isEmpty())
            throw NamedException("FlightFacade|queryFlights:", localized("trip_flights_application_01001", "未查询到航班"));
        return provider;
    }
    // Any querytype other than 1 goes to the outbound leg, where queryLeg rejects everything but
    // 0.
    if (filter->resvType == 1) return filter->querytype == 1 ? queryBackFlight(filter) : queryGoFlight(filter);
    return nullptr;
}

std::shared_ptr<FlightProvider> FlightService::queryLeg(const std::optional<FlightFilterArg>& filter, int leg,
                                                        const char* name) {
    // Only the date of the requested leg is checked: leg 0 needs firstDate, leg 1 needs
    // secondDate.
    const FlightFilterArg::Text date = !filter ? std::nullopt : leg == 0 ? filter->firstDate : filter->secondDate;
    if (!filter || filter->querytype != leg || !date || date->empty())
        throw InvalidArgumentException(name, RequestResult::invalidArgumentText());
    try {
        return flightAccesser_->queryFlight(*filter, std::make_shared<FlightProvider>(filter->resvType, filter->querytype));
    } catch (const RemoteAccessException&) {
        // Caught first so that its own reason survives; the general handler below would replace it
        // with the generic text.
        throw;
    } catch (const std::exception&) {
        throw RemoteAccessException(name, RequestResult::otherErrorText());
    }
}

std::shared_ptr<FlightProvider> FlightService::queryGoFlight(const std::optional<FlightFilterArg>& filter) {
    return queryLeg(filter, 0, "FlightService|queryGoFlight:");
}

std::shared_ptr<FlightProvider> FlightService::queryBackFlight(const std::optional<FlightFilterArg>& filter) {
    return queryLeg(filter, 1, "FlightService|queryBackFlight:");
}

nlohmann::json FlightService::queryMinPriceOfSpecSegment(const MinPriceOfSpecSegArg& arg) {
    try {
        return flightAccesser_->queryMinPriceOfSpecSegment(arg);
    } catch (const RemoteAccessException&) {
        throw;
    } catch (const std::exception&) {
        throw RemoteAccessException("FlightService|queryMinPriceOfSpecSegment:", RequestResult::otherErrorText());
    }
}

nlohmann::json FlightService::queryFlightCalendarDateFromCache(const std::optional<FlightCalendarArg>& arg) {
    // The nullptr converts to a JSON null, the same answer as for a route the cache does not hold.
    if (!arg || StringUtil::isEmpty(arg->oriCityCode) || StringUtil::isEmpty(arg->destCityCode)) return nullptr;
    auto dto = flightAccesser_->queryFlightCalendarOncache(*arg);
    return dto ? dto->dateArray : nlohmann::json();
}

nlohmann::json FlightService::queryFlightCalendarDateOnline(const std::optional<FlightCalendarArg>& arg) {
    bool expected = false;
    // Only the caller that flips the flag from false to true refreshes. Others do not wait; they
    // go straight to the cached calendar, which may still be the old one.
    if (calendarRefreshing().compare_exchange_strong(expected, true)) {
        struct Clear {
            // Resets the flag on exceptions as well; if it stayed set, no later call would refresh
            // again.
            ~Clear() { calendarRefreshing() = false; }
        } clear;
        // A failed download throws before anything is cached and also ends this call.
        flightAccesser_->cacheFlightCalendar(flightAccesser_->queryFlightCalendarOnline(arg));
    }
    // Checked after the refresh, so a call without a route still renews the calendar.
    if (!arg) return nullptr;
    auto dto = flightAccesser_->queryFlightCalendarOncache(*arg);
    return dto ? dto->dateArray : nlohmann::json();
}

FlightCalendarResult FlightService::queryAllFlightCalendarDate() {
    // Uses an accessor of its own, so one installed with setFlightAccesser has no effect here.
    return FlightAccesser().queryFlightCalendarOnline(std::nullopt);
}

RecordResult FlightService::analysisRecordMsg(const std::string& msg) {
    return flightAccesser_->analysisAirlinesWithMessage(msg);
}
RecordResult FlightService::analysisRecordMsgForOrder(const std::string& msg) {
    return flightAccesser_->analysisRecordMsgForOrder(msg);
}
RecordFlightResult FlightService::analysisRecordMsgFlightInfo(const std::string& msg) {
    return flightAccesser_->analysisRecordMsgFlightInfo(msg);
}
std::vector<AdItem> FlightService::queryAds() { return flightAccesser_->queryAdList(); }
