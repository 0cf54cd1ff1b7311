#include "classes/flights/search/FlightSearchDataCenter.h"

#include <atomic>
#include <exception>
#include <mutex>

#include "classes/common/monitor/MonitorCenter.h"
#include "classes/refdata/calendar/LunarHelper.h"
#include "classes/refdata/route/AirlinesPicker.h"
#include "platform/foundation/Dispatch.h"

namespace {
std::mutex& lock() {
    static std::mutex m;
    return m;
}
nlohmann::json& calendar() {
    static nlohmann::json c;
    return c;
}
std::atomic<int>& requests() {
    static std::atomic<int> n{0};
    return n;
}

void refetchCalendar() {
    {
        std::lock_guard g(lock());
        calendar() = nullptr;
    }
    foundation::Dispatch::globalAsync([] { ++requests(); });
}

void logFailure(const char* operation, const std::exception& e) {
    MonitorCenter::logInfo(std::string(operation) + " " + e.what(), MonitorCenter::kLogTypeError);
}
} // namespace

void FlightSearchDataCenter::getAirlineInfo_DataCenter() {
    foundation::Dispatch::globalAsync([] {
        try {
            // Dropped first: loading keeps tables that exist, and a language change must rebuild
            // them with the new language's names.
            LunarHelper::clearLoadData();
            LunarHelper::loadData();
        } catch (const std::exception& e) {
            logFailure("+[FlightSearchDataCenter getAirlineInfo_DataCenter]", e);
        }
    });
    auto picker = AirlinesPicker::initSingletonInstance();
    if (picker->isMemoryDataEmpty()) {
        foundation::Dispatch::globalAsync([picker] {
            try {
                picker->synCacheAndGetAirlines();
            } catch (const std::exception& e) {
                logFailure("+[FlightSearchDataCenter getAirlineInfo_DataCenter]", e);
            }
        });
    }
    refetchCalendar();
}

void FlightSearchDataCenter::getFlightCalendarForMoney_DataCenter() { refetchCalendar(); }

nlohmann::json FlightSearchDataCenter::flightCalendar() {
    std::lock_guard g(lock());
    return calendar();
}

int FlightSearchDataCenter::flightCalendarRequests() { return requests(); }

void FlightSearchDataCenter::reset() {
    std::lock_guard g(lock());
    calendar() = nullptr;
    requests() = 0;
}

namespace {
FlightSearchDataCenter::ActivitySearch& activitySearch() {
    static FlightSearchDataCenter::ActivitySearch search;
    return search;
}
} // namespace

void FlightSearchDataCenter::setActivitySearch(ActivitySearch search) {
    std::lock_guard g(lock());
    activitySearch() = std::move(search);
}

void FlightSearchDataCenter::requestActivityFlightsWithURLParam_DataCenter(const nlohmann::json& linkParams,
                                                                           Handler success, Handler error) {
    ActivitySearch search;
    {
        std::lock_guard g(lock());
        search = activitySearch();
    }
    if (search) return search(linkParams, std::move(success), std::move(error));
    foundation::Dispatch::mainAsync([error = std::move(error)] {
        if (error) error({{"ErrorType", 0}, {"ErrorContent", ""}});
    });
}
