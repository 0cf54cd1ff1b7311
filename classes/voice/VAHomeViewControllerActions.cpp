// The assistant's actions: weather and food answers in the chat, the hotel list, the flight
// search into the results screen, and the flight status list.
#include <functional>
#include <mutex>

#include "classes/common/BaseEngine.h"
#include "classes/common/InternationalUtil.h"
#include "classes/common/MoneySymbol.h"
#include "classes/common/Notify.h"
#include "classes/common/StringUtil.h"
#include "classes/common/Url.h"
#include "classes/common/controls/ProgressIndicator.h"
#include "classes/flights/search/FlightDisplayViewController.h"
#include "classes/flights/search/FlightSearchDataCenter.h"
#include "classes/refdata/route/AirlinesPicker.h"
#include "classes/services/hotel/HotelWebViewController.h"
#include "classes/voice/VAHomeViewController.h"
#include "classes/voice/VAHttpService.h"
#include "classes/voice/VAService.h"
#include "platform/foundation/NotificationCenter.h"

namespace {
using nlohmann::json;

// Folds a missing or unreadable value into empty text, so callers can build strings without
// testing an optional.
std::string textOr(const json& object, const char* key) { return VAService::text(object, key).value_or(""); }

// A city's three-letter code: its own "code", else the code of its name without a trailing "市";
// "000" when neither gives one.
std::string cityCode(const json& params, const char* key) {
    // An absent key, or a value that is neither text nor an object, leaves the code unset and ends
    // as "000".
    auto it = params.find(key);
    std::optional<std::string> code;
    if (it != params.end() && it->is_string()) {
        code = AirlinesPicker::getThreeCodeByCityName(*VAService::getClearCityName(it->get<std::string>()));
    } else if (it != params.end() && it->is_object()) {
        // An empty "code" counts as missing: {"code": "", "name": "上海市"} falls through to the name
        // lookup, while a filled "code" is taken as it stands and the name is never read.
        code = VAService::text(*it, "code");
        if (!code || code->empty()) {
            if (auto name = VAService::text(*it, "name"))
                code = AirlinesPicker::getThreeCodeByCityName(*VAService::getClearCityName(name));
            else
                code.reset();
        }
    }
    // The lookup may also give no code or an empty one, so both are tested here. The result is
    // therefore never empty, which the flight and calendar requests rely on.
    return code && !code->empty() ? *code : "000";
}

// A weather or food request's failure: the indicator goes and the failure text is shown.
std::function<void(const std::string&)> failureAlert(std::weak_ptr<VAHomeViewController> weak) {
    // Only a weak reference is held, so a pending request does not keep the page alive. If the
    // page has gone, there is no indicator to hide and no alert is shown.
    return [weak](const std::string& message) {
        auto self = weak.lock();
        if (!self) return;
        ProgressIndicator::hideDialWithView(self->view());
        Notify::showAlertDialog({}, message);
    };
}

// What one flight search's completions share.
struct FlightSearch {
    // Guards the fields that the flight and calendar completions both touch, since either may
    // finish first.
    std::mutex lock;
    std::shared_ptr<FlightProvider> flights;
    // Stays an empty array when the reply has no prices, so the results screen gets a list in
    // either case.
    json minPrices = json::array();
    bool flightsDone = false, calendarDone = false;
    // Counts how often the results were ready to open; only the first time pushes the screen.
    int opened = 0;
    FlightFilterArg filter;
};
} // namespace

// Weather and food -----------------------------------------------------------------------------

void VAHomeViewController::searchWeather(const std::string& city) {
    // The indicator goes up before the request, and each outcome must take it down again: the
    // success block does it itself, failureAlert does it for errors.
    ProgressIndicator::showDialWithView(view());
    std::weak_ptr<VAHomeViewController> weak = selfAs<VAHomeViewController>();
    VAHttpService::getWeatherListWithCityName(
        city, InternationalUtil::userLanguage(),
        [weak](const std::string& html) {
            auto self = weak.lock();
            if (!self) return;
            ProgressIndicator::hideDialWithView(self->view());
            self->addItem(kWeatherItem, html, kAnswer);
        },
        failureAlert(weak));
}

std::map<std::string, std::string> VAHomeViewController::getFoodInfo(const json& params) const {
    // Only the request's own plain values: a reply key named like a base field would replace
    // what the client says about itself.
    static const auto base = BaseEngine::addBaseParams();
    // Text is copied as it is, numbers and booleans as their JSON text; null, arrays and objects
    // are dropped. For example {"city": "上海", "price": 50, "tags": []} gives city=上海 and price=50.
    std::map<std::string, std::string> form;
    if (params.is_object())
        for (const auto& [key, value] : params.items()) {
            if (base.contains(key)) continue;
            if (value.is_string()) form[key] = value.get<std::string>();
            else if (value.is_number() || value.is_boolean()) form[key] = value.dump();
        }
    // The position is written after the reply's values, so a "latitude" or "longitude" in the
    // reply is replaced by the device's own. Without a known position both fields are still sent,
    // but empty.
    const bool known = judgeLatitudeAndLongitude();
    char lat[32] = "", lon[32] = "";
    if (known) {
        // "%f" writes six decimals, so 31.25 goes out as "31.250000".
        std::snprintf(lat, sizeof lat, "%f", static_cast<double>(latitude_));
        std::snprintf(lon, sizeof lon, "%f", static_cast<double>(longitude_));
    }
    form["latitude"] = lat;
    form["longitude"] = lon;
    return form;
}

// Works like searchWeather but adds two chat items on success. params may be an empty object, in
// which case getFoodInfo sends only the position fields.
void VAHomeViewController::getFoodHtml(const json& params) {
    ProgressIndicator::showDialWithView(view());
    std::weak_ptr<VAHomeViewController> weak = selfAs<VAHomeViewController>();
    VAHttpService::getFoodListWithParam(
        getFoodInfo(params),
        [weak](const std::string& html) {
            auto self = weak.lock();
            if (!self) return;
            ProgressIndicator::hideDialWithView(self->view());
            // The introduction must be added before the fragment, because addItem stacks items in
            // call order. Each call makes its own room, so a full list loses its two oldest items
            // here.
            self->addItem(kTextItem,
                          localized("trip_VoiceAssistant_Controller_VAHomeViewController_010023", "为您推荐以下美食"),
                          kAnswer);
            self->addItem(kFoodItem, html, kAnswer);
        },
        failureAlert(weak));
}

// Hotel ---------------------------------------------------------------------------------------

std::string VAHomeViewController::hotelAddress(const json& params) {
    // The city counts only when it is an object with a "name"; a plain string leaves it empty,
    // unlike in cityCode, which accepts both forms.
    std::string city;
    if (auto it = params.find("city"); it != params.end() && it->is_object()) city = textOr(*it, "name");
    // City, check-in and check-out are told apart by position alone, in the form
    // #city?checkIn?checkOut. A missing value therefore keeps its "?" separator, so the later ones
    // do not move up. Each part is encoded so that a "?" inside it cannot be taken for a
    // separator.
    return Url::appendToTour3gRootUrl("tour3g/hotel-list.html") + "#" + Url::urlEncodeValue(city) + "?" +
           Url::urlEncodeValue(textOr(params, "checkInDate")) + "?" +
           Url::urlEncodeValue(textOr(params, "checkOutDate"));
}

void VAHomeViewController::searchHotel(const json& params) {
    // Both conditions must hold to go on: the language is zh-Hans and the money setting is "0".
    // Otherwise only the alert appears and no page is built.
    if (InternationalUtil::userLanguage() != "zh-Hans" || MoneySymbol().getNowMoney() != "0") {
        Notify::showAlertDialog({}, localized("trip_home_controller_01009",
                                              "非常抱歉，酒店业务目前仅支持简体中文。如您需预定酒店，请前往“我的岚航”中的“设置”功能项，"
                                              "将系统语言修改至简体中文。"));
        return;
    }
    auto hotel = std::make_shared<HotelWebViewController>();
    hotel->setUrlString(hotelAddress(params));
    hotel->setTitle(localized("trip_home_controller_01002", "酒店"));
    // Checked before the indicator is raised, so that it does not appear when another page already
    // covers this one.
    if (!isOnTop()) return;
    ProgressIndicator::showDial(view());
    pushIfOnTop(hotel, true);
}

// Flight search ---------------------------------------------------------------------------------

FlightFilterArg VAHomeViewController::flightFilterFor(const json& params, int flightsType) {
    FlightFilterArg filter;
    filter.fromCityThreeCode = cityCode(params, "departCity");
    filter.toCityThreeCode = cityCode(params, "arriveCity");
    filter.firstDate = VAService::text(params, "departDate");
    // A return date in the reply is ignored unless the trip is a round trip; a one-way search
    // carries empty text here rather than an unset value.
    filter.secondDate = flightsType == 1 ? VAService::text(params, "returnDate") : std::optional<std::string>("");
    filter.cabin = "2";
    filter.querytype = 0;
    filter.resvType = flightsType;
    return filter;
}

// Starts two requests that run side by side, one for flights with their lowest prices and one for
// the calendar, and opens the results when both are in. The shared FlightSearch is held by the
// completions, so it outlives this method.
void VAHomeViewController::startQueryFlights(const json& params, int flightsType) {
    auto search = std::make_shared<FlightSearch>();
    search->filter = flightFilterFor(params, flightsType);
    // A reference into the shared search, not a copy; it stays valid because search holds the
    // object until this method ends.
    const FlightFilterArg& filter = search->filter;
    const auto minPriceArg = MinPriceOfSpecSegArg::initWithAll(
        filter.getFromCityThreeCode().value_or(""), filter.getToCityThreeCode().value_or(""),
        filter.fromAirportThreeCode.value_or(""), filter.toAirportThreeCode.value_or(""),
        filter.getTakeOffDate().value_or(""), filter.querytype);
    std::weak_ptr<VAHomeViewController> weak = selfAs<VAHomeViewController>();
    // Opens the results once, when the second of the two requests is in and the flights came.
    auto openOnce = [weak, search] {
        // If the flights come first, flightsDone is true and calendarDone false, so this returns;
        // the calendar's call then finds both true, raises opened from 0 to 1 and pushes the
        // screen. The other order works the same way.
        std::lock_guard g(search->lock);
        if (!search->flightsDone || !search->calendarDone) return;
        if (search->opened++ == 0)
            if (auto self = weak.lock()) self->pushFlightController(search->flights, search->filter, search->minPrices);
    };
    ProgressIndicator::showDialWithView(view());
    FlightSearchDataCenter::requestFlightsAndMinPrice_DataCenter(
        filter, minPriceArg,
        [weak, search, openOnce](FlightSearchDataCenter::FlightsAndMinPrice result) {
            auto self = weak.lock();
            if (!self) return;
            ProgressIndicator::hideDialWithView(self->view());
            // No flights means flightsDone stays false, so the calendar's completion cannot open
            // an empty results screen later.
            if (!result.FlightsResult || result.FlightsResult->isEmpty()) {
                Notify::showAlertDialog({}, localized("trip_flights_controller_010022", "提示"),
                                        localized("trip_flights_controller_010032",
                                                  "未查询到相应航班信息，请更改日期重新查询！"));
                return;
            }
            {
                // The lock is held only for this block. openOnce takes the same mutex, which is
                // not recursive, so calling it from inside the block would deadlock.
                std::lock_guard g(search->lock);
                search->flights = result.FlightsResult;
                if (!result.MinPriceResult.is_null()) search->minPrices = result.MinPriceResult;
                search->flightsDone = true;
            }
            // The city names for the results screen come from the first flight found, not from the
            // reply's parameters, which may hold only codes.
            const auto& first = result.FlightsResult->flights->front();
            self->fromCity_ = first.fromCity;
            self->toCity_ = first.toCity;
            openOnce();
        },
        [weak](const std::string& message) {
            auto self = weak.lock();
            if (!self) return;
            // A failed flight request leaves flightsDone false, so the results stay closed even
            // when the calendar arrives.
            ProgressIndicator::hideDialWithView(self->view());
            Notify::showAlertDialog({}, localized("trip_flights_controller_010022", "提示"), message);
        });
    const std::string from = filter.fromCityThreeCode.value_or(""), to = filter.toCityThreeCode.value_or("");
    if (StringUtil::isEmpty(from) || StringUtil::isEmpty(to)) {
        std::lock_guard g(search->lock);
        search->calendarDone = true;
        return;
    }
    // Emptied for each search, so dates from an earlier route are not handed to the new results
    // screen if this calendar fails or comes back empty.
    canSelQueryGoDates_ = json::array();
    canSelQueryBackDates_ = json::array();
    FlightCalendarArg calendar;
    calendar.oriCityCode = from;
    calendar.destCityCode = to;
    FlightSearchDataCenter::requestFlightCalendarData_DataCenter(
        calendar,
        [weak, search, openOnce](const json& days) {
            auto self = weak.lock();
            if (!self) return;
            if (days.is_object() && !days.empty()) {
                // Each direction is taken only when it is a non-empty array; otherwise the empty
                // array set before the request stays.
                if (auto go = days.find("GoCalendar"); go != days.end() && go->is_array() && !go->empty())
                    self->canSelQueryGoDates_ = *go;
                if (auto back = days.find("BackCalendar"); back != days.end() && back->is_array() && !back->empty())
                    self->canSelQueryBackDates_ = *back;
            }
            {
                std::lock_guard g(search->lock);
                search->calendarDone = true;
            }
            openOnce();
        },
        [search, openOnce](const std::string&) {
            {
                // A failed calendar still counts as done. The dates are an extra, and without this
                // flag flights already found would never be shown.
                std::lock_guard g(search->lock);
                search->calendarDone = true;
            }
            openOnce();
            // Posted after openOnce, so a results screen opened by this call has been set up
            // before observers hear of it.
            foundation::NotificationCenter::defaultCenter().post("FlightCalendarDidGetNotification");
        });
}

// Fills the results screen completely before pushing it. openOnce calls this with the search's
// lock held, so nothing in here may take that lock again.
void VAHomeViewController::pushFlightController(const std::shared_ptr<FlightProvider>& flights,
                                                const FlightFilterArg& filter, const json& minPrices) {
    auto results = std::make_shared<FlightDisplayViewController>("FlightDisplayViewController");
    results->setCanSelQueryBackDates(canSelQueryBackDates_);
    results->setCanSelQueryGoDates(canSelQueryGoDates_);
    results->setMinPriceArray(minPrices);
    // The screen gets its own copy of the filter, so changes it makes do not reach the search that
    // the completions share.
    results->setCurFlightFilterArg(std::make_shared<FlightFilterArg>(filter));
    results->setFlightProvider(flights);
    // Set even when the calendar request failed: by now that request has finished, and the date
    // lists are simply empty.
    results->setIsCalendarLoaded(true);
    results->setFromCityName(fromCity_);
    results->setToCityName(toCity_);
    results->setHidesBottomBarWhenPushed(true);
    pushIfOnTop(results, true);
}
