// The data centre's low-fare calendar: questions answered from the calendar held, misses asked
// of the host and kept, and the whole-network refreshes at launch and after a currency change.
#include <atomic>
#include <exception>

#include "classes/common/InternationalUtil.h"
#include "classes/common/ProcessState.h"
#include "classes/common/monitor/MonitorCenter.h"
#include "classes/flights/search/FlightSearchDataCenter.h"
#include "classes/refdata/calendar/LunarHelper.h"
#include "classes/refdata/route/AirlinesPicker.h"
#include "platform/foundation/Dispatch.h"

namespace {
// Counts the whole-network refreshes started by refetchCalendar; single-route questions are not
// counted. The counter is atomic because it may be raised and read from different threads.
std::atomic<int>& calendarRequests() {
    static std::atomic<int> n{0};
    // The static initialiser enrols the reset to zero a single time, on the first call; the comma
    // expression exists to give the static a value.
    static const bool enrolled = (ProcessState::enroll(typeid(FlightSearchDataCenter), [] { n = 0; }), true);
    (void)enrolled;
    return n;
}

// The days a reply gives for the route asked: its own entry, else the reply's first route.
const nlohmann::json* replyDays(const FlightCalendarResult& reply, const std::string& key) {
    // An entry without days yields null just like an empty reply, so the caller leaves that slot
    // out of its answer.
    auto it = reply.flightCalendarMap.find(key);
    if (it == reply.flightCalendarMap.end()) it = reply.flightCalendarMap.begin();
    return it != reply.flightCalendarMap.end() && it->second.hasDates() ? &it->second.dateArray : nullptr;
}

// Shared by the one or two route requests of a question. The number of misses is fixed before the
// first request starts; completions and the answer change under the mutex, since the replies may
// arrive on different threads.
struct CalendarJoin {
    std::mutex mutex;
    int misses = 0;
    int completions = 0;
    nlohmann::json answer = nlohmann::json::object();
};
} // namespace

int FlightSearchDataCenter::flightCalendarRequests() { return calendarRequests(); }

// Returns a copy made under the lock, or JSON null when no calendar is held, the route is absent
// or its day list is empty. Callers take null as a miss and ask the host.
nlohmann::json FlightSearchDataCenter::heldDays(const std::string& key) const {
    // Only the route asked is copied out: the calendar held may be the whole network's.
    std::lock_guard lock(mutex_);
    if (!flightCalendarResult_) return nullptr;
    auto it = flightCalendarResult_->flightCalendarMap.find(key);
    return it != flightCalendarResult_->flightCalendarMap.end() && it->second.hasDates() ? it->second.dateArray
                                                                                         : nullptr;
}

// Merges a reply into the calendar held. Two or more routes count as a full calendar and replace
// everything, as does any reply when nothing is held; a single route is added to the rest.
void FlightSearchDataCenter::storeCalendar(FlightCalendarResult reply) {
    std::lock_guard lock(mutex_);
    if (reply.flightCalendarMap.size() >= 2 || !flightCalendarResult_) {
        flightCalendarResult_ = std::move(reply);
    } else if (flightCalendarResult_->flightCalendarMap.empty()) {
        // Only the routes are taken over here; the version and dates of the calendar held stay as
        // they are.
        flightCalendarResult_->flightCalendarMap = std::move(reply.flightCalendarMap);
    } else {
        for (auto& [key, dto] : reply.flightCalendarMap) flightCalendarResult_->flightCalendarMap[key] = std::move(dto);
    }
}

void FlightSearchDataCenter::requestFlightCalendarData_DataCenter(const std::optional<FlightCalendarArg>& arg,
                                                                  CalendarHandler success, TextHandler error) {
    if (!arg) {
        if (error) error(localized("trip_flights_application_01002", "非法参数！"));
        return;
    }
    // The way back is the same question with the two cities swapped: for PEK to SHA the keys are
    // "PEK-SHA" and "SHA-PEK".
    FlightCalendarArg back{arg->version, arg->destCityCode, arg->oriCityCode};
    const std::string goKey = FlightCalendarResult::routeKey(arg->oriCityCode, arg->destCityCode);
    const std::string backKey = FlightCalendarResult::routeKey(back.oriCityCode, back.destCityCode);
    auto center = sharedInstance();
    auto join = std::make_shared<CalendarJoin>();
    auto go = center->heldDays(goKey);
    auto ret = center->heldDays(backKey);
    const bool goHeld = !go.is_null(), retHeld = !ret.is_null();
    if (goHeld) join->answer["GoCalendar"] = std::move(go);
    if (retHeld) join->answer["BackCalendar"] = std::move(ret);
    // Must be set before any request starts, because each completion compares its count with it.
    // With the outbound days held and the return days missing it is 1, and the single reply
    // answers.
    join->misses = (goHeld ? 0 : 1) + (retHeld ? 0 : 1);
    if (join->misses == 0) {
        if (success) success(std::move(join->answer));
        return;
    }
    // The last completion of the question answers: success with what was gathered, or the
    // failure text when that last one failed.
    auto ask = [center, join, success, error](const FlightCalendarArg& question, const std::string& key,
                                              const char* slot) {
        // Runs once per request. The record step works under the join's mutex, while the handlers
        // are called after it is released, so a handler may ask the data centre again without
        // blocking on this join.
        auto finish = [join, success, error](const std::function<void()>& record, const std::string* failure) {
            nlohmann::json answer;
            {
                std::lock_guard lock(join->mutex);
                record();
                if (++join->completions != join->misses) return;
                answer = std::move(join->answer); // the last completion: nothing reads it after
            }
            if (failure) {
                if (error) error(*failure);
            } else if (success) {
                success(std::move(answer));
            }
        };
        center->currentEngine()->requestFlightCalendarData_Engine(
            question,
            [center, join, key, slot, finish](FlightCalendarResult reply) {
                finish(
                    [&] {
                        // An empty reply still counts as a completion, but neither fills its slot
                        // nor touches the calendar held.
                        if (reply.flightCalendarMap.empty()) return;
                        // The days must be copied out before storeCalendar, which moves the
                        // reply's routes away.
                        if (const auto* days = replyDays(reply, key)) join->answer[slot] = *days;
                        // This takes the data centre's lock while the join's mutex is held. Code
                        // that holds the data centre's lock must therefore not wait for a join.
                        center->storeCalendar(std::move(reply));
                    },
                    nullptr);
            },
            [finish](const std::string& text) { finish([] {}, &text); });
    };
    if (!goHeld) ask(*arg, goKey, "GoCalendar");
    if (!retHeld) ask(back, backKey, "BackCalendar");
}

// Drops the calendar held, then loads the whole network's in the background. Until the reply
// arrives, route questions miss and go to the host; the reply then replaces whatever they stored
// meanwhile.
void FlightSearchDataCenter::refetchCalendar(const std::shared_ptr<FlightSearchDataCenter>& center) {
    center->setFlightCalendarResult(std::nullopt);
    ++calendarRequests();
    // The task keeps the engine alive but not the data centre, so a reply that finds the centre
    // gone is dropped.
    std::weak_ptr<FlightSearchDataCenter> weak = center;
    auto engine = center->currentEngine();
    foundation::Dispatch::globalAsync([weak, engine] {
        engine->requestFlightCalendarData_Engine(
            std::nullopt,
            [weak](FlightCalendarResult reply) {
                if (auto c = weak.lock()) c->setFlightCalendarResult(std::move(reply));
            },
            [](const std::string&) {});
    });
}

void FlightSearchDataCenter::getAirlineInfo_DataCenter() {
    foundation::Dispatch::globalAsync([] {
        try {
            // The old lunar data is cleared before loading, and a failure is logged here because
            // an exception must not leave the background task.
            LunarHelper::clearLoadData();
            LunarHelper::loadData();
        } catch (const std::exception& e) {
            MonitorCenter::logInfo(std::string("+[FlightSearchDataCenter getAirlineInfo_DataCenter] ") + e.what(),
                                   MonitorCenter::kLogTypeError);
        }
    });
    auto center = sharedInstance();
    if (AirlinesPicker::initSingletonInstance()->isMemoryDataEmpty()) {
        auto engine = center->currentEngine();
        // The holder keeps the network itself; nothing to do with the answer.
        foundation::Dispatch::globalAsync(
            [engine] { engine->requestAirlineData_Engine([] {}, [](const std::string&) {}); });
    }
    refetchCalendar(center);
}

void FlightSearchDataCenter::getFlightCalendarForMoney_DataCenter() { refetchCalendar(sharedInstance()); }
