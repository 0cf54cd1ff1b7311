/*
 * Answers flight search requests on a fake host from a sample timetable: flight lists, lowest
 * prices, fare calendars, city matching and promotion flights. A request's query fields are merged
 * into its form, then it passes through serve(), which may hold it, delay it or replace its answer
 * with a prepared fault, and only then reaches the method that builds the JSON. The flight list
 * and promotion search read enciphered fields, under keys shortened from the pair that the key
 * pair route hands out: the first text for requests, the second for replies. mutex_ guards the
 * holds, delays and faults, while networkMutex_ guards the cached network calendars.
 */
#include "hostsim/protocol/FlightSearchRoutes.h"

#include <chrono>
#include <cstdio>
#include <functional>

#include "hostsim/FakeHost.h"
#include "hostsim/sample/RouteNetwork.h"
#include "hostsim/sample/SampleLocale.h"
#include "hostsim/sample/SampleTimetable.h"

namespace hostsim {

namespace {
using nlohmann::json;

// Rounds to a whole number with no decimals or currency sign: 12.6 gives "13".
std::string price(double value) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.0f", value);
    return buf;
}

// The text is expected to be in the request's language already; this only wraps it in the "N"
// status.
json refusal(const std::string& text) { return {{"statusCode", "N"}, {"statusDescription", text}}; }

// The four texts are simplified Chinese, traditional Chinese, English and Japanese, in the order
// the other HostText values here keep. Shown only on cabins of level "S".
const HostText kSpecialNotice = {"特价舱位不得退改", "特價艙位不得退改", "Special fares cannot be refunded or changed",
                                 "特別運賃は払い戻し・変更できません"};
const HostText kSpecialTag = {"特价", "特價", "Special", "特価"};

// The number stands between a prefix and a counter word, since Chinese and Japanese need one after
// it. English leaves the counter empty and carries its space in the prefix: 5 gives "Seats left:
// 5" or "剩余5张".
std::string seatsLeft(const Request& r, int seats) {
    const std::string n = std::to_string(seats);
    const HostText text = {"剩余", "剩餘", "Seats left: ", "残り"};
    const HostText unit = {"张", "張", "", "席"};
    return hostText(r, text) + n + hostText(r, unit);
}

// "yyyyMMdd" back to "yyyy-MM-dd".
std::string dashed(const std::string& date) {
    // "20270115" becomes "2027-01-15". Text of another length, such as a date already dashed or an
    // empty field, passes through unchanged, so callers still have to check that the result is a
    // date.
    if (date.size() != 8) return date;
    return date.substr(0, 4) + "-" + date.substr(4, 2) + "-" + date.substr(6, 2);
}

// Gives one entry for each of the `days` days from `start`, days without a fare included, so the
// client's calendar has no gaps.
json calendarRoute(const std::string& from, const std::string& to, const std::string& start, int days,
                   const SampleMoney& money) {
    json list = json::array();
    for (int i = 0; i < days; ++i) {
        const std::string day = sampleAddDays(start, i);
        const double lowest = sampleLowestFare(from, to, day);
        // A negative lowest fare means nothing is sold that day. The entry then carries the bare
        // marker -1, not converted to the currency, and has no "priceDisplay".
        json entry = {{"date", day}, {"price", lowest < 0 ? -1 : sampleConvert(lowest, money)}};
        if (lowest >= 0) entry["priceDisplay"] = sampleSigned(lowest, money);
        list.push_back(std::move(entry));
    }
    return {{"flightAirLines", from + "-" + to}, {"version", "1"}, {"dateList", std::move(list)}};
}
} // namespace

// A fixed pair, so that both sides of a run can derive the same keys. The first text serves
// requests and the second replies.
FlightSearchHost::KeyPair sampleKeyPair() {
    return {"Lk7Qm2Xp9Wd4Rt6Yh3Nc8Vb5Zs", "Gf2Jw8Pe5Ku1Mx7Hq4Ta9Cd6Ry"};
}

FlightSearchHost::FlightSearchHost(CipherKeys keys, KeyPair pair) : cipher_(std::move(keys)), pair_(std::move(pair)) {}

FlightSearchHost::~FlightSearchHost() { releaseAll(); }

// Lets every held request go on. closing_ is set under the same lock as the clearing, so a hold()
// that comes later cannot block a request again while the host shuts down.
void FlightSearchHost::releaseAll() {
    std::lock_guard lock(mutex_);
    closing_ = true;
    held_.clear();
    released_.notify_all();
}

// The shortened text is what goes to the cipher as the key for reading request fields; replyKey()
// does the same with the second text for what is sent out.
std::string FlightSearchHost::requestKey() const { return HostCipher::shorten(pair_.first); }
std::string FlightSearchHost::replyKey() const { return HostCipher::shorten(pair_.second); }

// Faults queue up by path and serve() takes them in the order given, one per request: two calls
// here make the next two requests to that path fail, and the third is answered normally unless a
// standing fault is set.
void FlightSearchHost::failNext(const std::string& path, Reply reply) {
    std::lock_guard lock(mutex_);
    faults_[path].push_back(std::move(reply));
}

// One standing fault per path, a later call replacing the earlier. It answers only once the faults
// queued by failNext() for that path are used up.
void FlightSearchHost::failAlways(const std::string& path, Reply reply) {
    std::lock_guard lock(mutex_);
    standing_[path] = std::move(reply);
}

// Drops queued and standing faults of all paths. Holds and delays stay as they were.
void FlightSearchHost::clearFaults() {
    std::lock_guard lock(mutex_);
    faults_.clear();
    standing_.clear();
}

// Requests to the path wait in serve() from now on, until release(), releaseAll() or the time
// limit there.
void FlightSearchHost::hold(const std::string& path) {
    std::lock_guard lock(mutex_);
    if (!closing_) held_[path] = true;
}

// All paths share one condition variable, so every waiter has to be woken; each checks its own
// path again, and those still held go back to waiting.
void FlightSearchHost::release(const std::string& path) {
    std::lock_guard lock(mutex_);
    held_.erase(path);
    released_.notify_all();
}

// The seconds are attached to the reply rather than waited out here, and they apply to faults as
// well as to normal answers. Setting 0 takes the delay away.
void FlightSearchHost::setDelay(const std::string& path, double seconds) {
    std::lock_guard lock(mutex_);
    delays_[path] = seconds;
}

// The order matters: the hold comes first, then a queued fault, then the standing fault, then the
// real answer. As faults are looked up after the wait, one set while a request is held still
// applies to that request.
Reply FlightSearchHost::serve(const std::string& path, const std::function<Reply()>& answer) {
    std::unique_lock lock(mutex_);
    // The wait gives up the lock, so release() and the other controls can run meanwhile. After ten
    // seconds the request goes on even if the path is still held, so a forgotten release() cannot
    // hang it for good.
    released_.wait_for(lock, std::chrono::seconds(10), [&] { return closing_ || !held_.count(path); });
    // Checking count() first keeps a path without a delay from gaining an entry through
    // operator[].
    const double delay = delays_.count(path) ? delays_[path] : 0;
    if (auto it = faults_.find(path); it != faults_.end() && !it->second.empty()) {
        Reply fault = std::move(it->second.front());
        it->second.pop_front();
        return fault.withDelay(delay);
    }
    if (auto it = standing_.find(path); it != standing_.end()) return it->second.withDelay(delay);
    // The answer is built without the lock, so a slow one does not block other requests or the
    // controls.
    lock.unlock();
    return answer().withDelay(delay);
}

// Enciphers a promotion query for the client to read, hence the reply key. activityFlights() reads
// its own "value" field under the request key instead.
std::string FlightSearchHost::promotionValue(const json& query) const {
    // The client deciphers under the reply text shortened once, and its cipher shortens again.
    return cipher_.encryptMessage(query.dump(), replyKey());
}

Reply FlightSearchHost::flights(const Request& r) const {
    // An absent or empty field opens to an empty string, which is not an error. Only a field that
    // is present and cannot be deciphered gives no value, and any one such field refuses the whole
    // search.
    auto open = [&](const char* name) -> std::optional<std::string> {
        const std::string sealed = r.field(name);
        if (sealed.empty()) return std::string();
        return cipher_.decryptField(sealed, requestKey());
    };
    const auto from = open("fctc"), to = open("tctc"), date = open("fd");
    if (!from || !to || !date) return Reply::json(refusal(hostText(r, "查询参数无法识别")));
    const SampleMoney& money = sampleMoney(r);
    const std::string key = replyKey();
    auto seal = [&](const std::string& plain) { return cipher_.encryptField(plain, key); };
    json list = json::array();
    for (const auto& f : sampleFlights(*from, *to, *date)) {
        // Flights no longer on sale are left out altogether, while a sold-out flight stays in the
        // list with "saleOut" set to "true".
        if (!sampleOnSale(f.date, f.takeoff)) continue;
        // Null when there is no cabin to offer; each use below then falls back to an empty text,
        // or to a price of 0.
        const SampleCabin* cheapest = f.cheapest();
        const double port = f.routeAreaFlag == "1" ? 50 : 90;
        json normal = json::array(), super = json::array();
        for (const auto& c : f.cabins) {
            // Cabins without seats are skipped, so a full flight is listed with both cabin lists
            // empty.
            if (c.seats == 0) continue;
            const std::string cabinName = hostText(r, c.disName);
            // Prices and the cabin code are sealed while the display name and level travel in the
            // clear. "points" is a tenth of the fare, and "discount" is the fare as a percentage
            // of the flight's third cabin, which takes at least three cabins per flight: 600
            // against 800 gives "75".
            json fare = {{"cabinPrice", seal(sampleAmount(c.price, money))},
                         {"cabinPriceDisplay", seal(sampleSigned(c.price, money))},
                         {"cabinName", seal(c.name)},
                         {"cabinDisName", cabinName},
                         {"cabinLevel", c.level},
                         {"cabinNotice", c.level == "S" ? hostText(r, kSpecialNotice) : ""},
                         {"points", price(c.price / 10)},
                         {"bottomTitle", ""},
                         {"subProdId", f.no + "-" + c.name},
                         {"subProdName", cabinName},
                         {"subProdPrice", sampleConvert(c.price, money)},
                         {"saleSegId", f.no + f.date},
                         {"cabinAboutPriceDisplay", seatsLeft(r, c.seats)},
                         {"discount", price(c.price * 100 / (f.cabins[2].price))},
                         {"moneyClassDisplay", money.symbol},
                         {"characters", json::array({cabinName})},
                         {"activies", c.level == "S" ? json::array({hostText(r, kSpecialTag)}) : json::array()},
                         {"discountDisplay", ""}};
            (c.level == "F" || c.level == "C" ? super : normal).push_back(std::move(fare));
        }
        // "segId" is sealed, but "saleSegId" is plain. "destTimeBJ" uses the arrival date, so a
        // flight landing after midnight shows the next day. "punctuality" comes from the last
        // minute digit of a takeoff written "HH:MM", to stay the same from call to call: "08:35"
        // gives 70 + 5 * 3 = 85, within 70 to 97.
        list.push_back({{"NO", f.no},
                        {"companyId", "0"},
                        {"segId", seal(f.no + "-" + f.date)},
                        {"aircraft", f.aircraft},
                        {"tkCity", sampleCityName(f.from, r.field("lang"))},
                        {"tkCityTC", f.from},
                        {"tkAirport", sampleAirportName(f.from, r.field("lang"))},
                        {"tkAirportTC", f.from},
                        {"tkDate", f.date},
                        {"tkTime", f.takeoff},
                        {"arvCity", sampleCityName(f.to, r.field("lang"))},
                        {"arvCityTC", f.to},
                        {"arvAirport", sampleAirportName(f.to, r.field("lang"))},
                        {"arvAirportTC", f.to},
                        {"arvTime", f.arrival},
                        {"routeAreaFlag", f.routeAreaFlag},
                        {"routeFlag", "0"},
                        {"routeId", f.from + f.to},
                        {"tkTimeStyle", "0"},
                        {"destTimeBJ", f.arrivalDate + " " + f.arrival},
                        {"minCabinName", seal(cheapest ? cheapest->name : "")},
                        {"minCabinPrice", seal(sampleAmount(cheapest ? cheapest->price : 0, money))},
                        {"subProdId", cheapest ? f.no + "-" + cheapest->name : ""},
                        {"saleSegId", f.no + f.date},
                        {"moneyClassDisplay", money.symbol},
                        {"cabinLevel", cheapest ? cheapest->level : ""},
                        {"flightNotice", ""},
                        {"priceOfTW", ""},
                        {"discount", "0.8"},
                        {"punctuality", std::to_string(70 + static_cast<int>(f.takeoff[4] - '0') * 3)},
                        {"flightDateDisplay", f.date},
                        {"flightWeekDisplay", ""},
                        {"airportFee", sampleAmount(port, money)},
                        {"fuelFee", "0"},
                        {"saleOut", f.soldOut || !cheapest ? "true" : "false"},
                        {"discountDisplay", ""},
                        {"airportAndFlueDisplay", sampleSigned(port, money) + "/" + sampleSigned(0, money)},
                        {"priceDisplay", cheapest ? sampleSigned(cheapest->price, money) : ""},
                        {"moreCabins", {{"listNormCabin", normal}, {"listSuperCabin", super}}}});
    }
    // A search that finds no flights is still a success, with an empty list.
    return Reply::json({{"statusCode", "Y"}, {"statusDescription", ""}, {"flightQueryList", std::move(list)}});
}

// Unlike the flight list, this query's fields are read in the clear.
Reply FlightSearchHost::minPrices(const Request& r) const {
    const std::string from = r.field("fctc"), to = r.field("tctc");
    const std::string day = dashed(r.field("fd"));
    const SampleMoney& money = sampleMoney(r);
    // A window sent with the query ("fds" to "fde") bounds the week around the day.
    const std::string first = dashed(r.field("fds")), last = dashed(r.field("fde"));
    // Adding zero days serves as the test for a valid date, since it gives an empty text for
    // anything else. Both ends must be valid for the window to count; with only one, the whole
    // week is returned.
    const bool window = !sampleAddDays(first, 0).empty() && !sampleAddDays(last, 0).empty();
    json list = json::array();
    // Three days either side: 2027-01-15 gives the 12th to the 18th, and a window of the 14th to
    // the 16th leaves three of them. A day that is not a date gives an empty list.
    if (!sampleAddDays(day, 0).empty())
        for (int i = -3; i <= 3; ++i) {
            const std::string d = sampleAddDays(day, i);
            // Comparing as text is right because "yyyy-MM-dd" sorts in date order.
            if (window && (d < first || d > last)) continue;
            const double lowest = sampleLowestFare(from, to, d);
            // A day without a fare keeps its entry, with "-" in both price fields.
            list.push_back({{"date", d},
                            {"price", lowest < 0 ? "-" : sampleAmount(lowest, money)},
                            {"priceDisplay", lowest < 0 ? "-" : sampleSigned(lowest, money)},
                            {"bookSpeak", r.field("bookSpeak")}});
        }
    // The reply is the bare array, without the status fields that the flight list and calendar
    // carry.
    return Reply::json(list);
}

Reply FlightSearchHost::calendar(const Request& r) const {
    const std::string from = r.field("oriCityCode"), to = r.field("destCityCode");
    const std::string start = sampleToday();
    const SampleMoney& money = sampleMoney(r);
    // Only a request naming neither city asks for the whole network. With just one city it is
    // treated as a single route and goes through the route check below.
    const bool network = from.empty() && to.empty();
    const int days = network ? kNetworkCalendarDays : kRouteCalendarDays;
    // The end date is inclusive, hence days - 1: three days from 2027-01-01 end on 2027-01-03.
    auto reply = [&](json map) {
        return Reply::json({{"statusCode", "Y"},
                            {"statusDescription", ""},
                            {"version", "1"},
                            {"startDate", start},
                            {"endDate", sampleAddDays(start, days - 1)},
                            {"flightCalendarMap", std::move(map)}});
    };
    if (network) {
        // The whole network's calendar is kept as the reply it makes, built once: its tree is
        // many times the text, and a copy of it for each request, two requests at a time on
        // two connections, more than doubled the host's memory.
        std::lock_guard lock(networkMutex_);
        // Today's date is part of the key, so the calendar is built afresh once the day changes;
        // each currency has its own because the prices are converted inside the text.
        auto& built = networkCalendars_[start + "|" + money.id];
        // An empty body marks an entry that operator[] has just created. The lock is held during
        // the build, so a second request waits for the result instead of building it too.
        if (built.body.empty()) {
            json map = json::object();
            int n = 0;
            for (const auto& [a, b] : sampleRoutes())
                map["route" + std::to_string(n++)] = calendarRoute(a, b, start, kNetworkCalendarDays, money);
            built = reply(std::move(map));
        }
        return built;
    }
    json map = json::object();
    // An unknown route still gets a "Y" reply, with an empty calendar map.
    if (isSampleRoute(from, to)) map["route0"] = calendarRoute(from, to, start, kRouteCalendarDays, money);
    return reply(std::move(map));
}

Reply FlightSearchHost::matching(const Request& r) const {
    // "PEK SHA 2027-01-15 [2027-01-20]": the cities by code and the dates, in that order.
    const std::string msg = r.field("msg");
    // A word that is a valid date counts as a date, any other word of three characters as a city
    // code, and the rest is ignored. Dates and cities may therefore be mixed, as only the order
    // within each kind matters.
    std::vector<std::string> cities, dates;
    for (const auto& w : sampleWords(msg)) {
        if (!sampleAddDays(w, 0).empty()) dates.push_back(w);
        else if (w.size() == 3) cities.push_back(w);
    }
    // The names are taken from the first flight found today between the cities, so a pair without
    // flights gives empty text for both. The loop never goes past its first flight.
    auto cityText = [&](std::size_t i) -> std::string {
        if (i >= cities.size()) return "";
        for (const auto& f : sampleFlights(cities[0], cities.size() > 1 ? cities[1] : "", sampleToday()))
            return i == 0 ? "City " + sampleCityName(f.from, r.field("lang")) + " C " + f.from
                          : "City " + sampleCityName(f.to, r.field("lang")) + " C " + f.to;
        return "";
    };
    // Four places parted by commas: first date, origin, destination, second date. A missing one
    // stays empty but keeps its comma, so "PEK SHA 2027-01-15" ends with a comma.
    return Reply::json({{"result", (dates.empty() ? "" : dates[0]) + "," + cityText(0) + "," + cityText(1) + "," +
                                       (dates.size() > 1 ? dates[1] : "")}});
}

Reply FlightSearchHost::activityFlights(const Request& r) const {
    const auto plain = cipher_.decryptMessage(r.field("value"), requestKey());
    // With exceptions turned off, malformed JSON gives a discarded value, and a failed
    // decipherment gives null. Neither is an object, so the check below refuses both in the same
    // way.
    const json query = plain ? json::parse(*plain, nullptr, false) : json();
    const HostText unreadable = {"活动查询参数无法识别", "活動查詢參數無法識別", "The promotion search could not be read",
                                 "キャンペーン検索条件を読み取れません"};
    if (!query.is_object()) return Reply::json({{"ifSuccess", "N"}, {"description", hostText(r, unreadable)}});
    // The currency named inside the enciphered query wins; the plain request field is used when
    // that one is absent or not a string.
    const auto currency = query.find("moneyClassId");
    const SampleMoney& money =
        sampleMoney(currency != query.end() && currency->is_string() ? currency->get<std::string>() : r.field("moneyClassId"));
    const std::string from = query.value("oriCityCode", ""), to = query.value("destCityCode", "");
    json list = json::array();
    // A promotion flight in the platform's keys; the seats left travel as text.
    for (const auto& f : sampleFlights(from, to, query.value("flightDateBegin", ""))) {
        const SampleCabin* cheapest = f.cheapest();
        // A flight with no cabin to offer is dropped here, whereas flights() lists it as sold out.
        // Past this line `cheapest` is not null.
        if (!cheapest || !sampleOnSale(f.date, f.takeoff)) continue;
        // Made unsigned so that the remainder below cannot be negative. It gives each flight
        // number a steady punctuality from 70 to 99 during a run.
        const auto no = static_cast<unsigned>(std::hash<std::string>{}(f.no));
        // The promotion price is 80 percent of the cheapest cabin's fare, taken before the
        // currency conversion: 600 becomes 480.
        list.push_back({{"flightNo", f.no},
                        {"acType", f.aircraft},
                        {"companyId", "0"},
                        {"oriCityCode", f.from},
                        {"oriCityName", sampleCityName(f.from, r.field("lang"))},
                        {"oriAirportCode", f.from},
                        {"oriAirportName", sampleAirportName(f.from, r.field("lang"))},
                        {"destCityCode", f.to},
                        {"destCityName", sampleCityName(f.to, r.field("lang"))},
                        {"destAirportCode", f.to},
                        {"destAirportName", sampleAirportName(f.to, r.field("lang"))},
                        {"flightDateBJ", f.date},
                        {"oriTimeBJ", f.date + " " + f.takeoff + ":00"},
                        {"oriTimeBJDisplay", f.takeoff},
                        {"destTimeBJ", f.arrivalDate + " " + f.arrival + ":00"},
                        {"destTimeBJDisplay", f.arrival},
                        {"segHeadId", f.no + "-" + f.date},
                        {"routeAreaFlag", f.routeAreaFlag},
                        {"routeFlag", "0"},
                        {"minSeatName", cheapest->name},
                        {"cabinLevel", cheapest->level},
                        {"minSeatPriceWeb", sampleAmount(cheapest->price * 0.8, money)},
                        {"minSeatPriceWebDisplay", sampleSigned(cheapest->price * 0.8, money)},
                        {"remainNum", std::to_string(cheapest->seats)},
                        {"punctuality", std::to_string(70 + no % 30)},
                        {"portPay", "50"},
                        {"fuelFee", "0"}});
    }
    return Reply::json({{"ifSuccess", "Y"}, {"description", ""}, {"resultList", std::move(list)}});
}

// Each route's handler keeps a shared pointer to the search host, so it lives as long as the
// routes do, even if the caller drops the returned one.
std::shared_ptr<FlightSearchHost> installFlightSearch(FakeHost& host, CipherKeys keys, FlightSearchHost::KeyPair pair) {
    auto fs = std::make_shared<FlightSearchHost>(std::move(keys), std::move(pair));
    // The handler keeps the path as a bare pointer, so it must be given text that outlives the
    // route, as the class's path constants do.
    auto serveOn = [&](const char* path, Reply (FlightSearchHost::*answer)(const Request&) const) {
        host.route(path, [fs, path, answer](const Request& r) {
            // The synchronous transport sends every field in the URL query of its POST: the
            // host reads both, a form field winning.
            Request merged = r;
            // emplace() leaves a name already in the form untouched, which is what lets the form
            // field win.
            for (const auto& [name, value] : r.query) merged.form.emplace(name, value);
            return fs->serve(path, [&] { return ((*fs).*answer)(merged); });
        });
    };
    // Neither the pair nor the replies enciphered under it are ever tagged.
    host.route(FlightSearchHost::kKeyPairPath, [fs](const Request&) {
        return fs->serve(FlightSearchHost::kKeyPairPath,
                         [&] { return Reply::json(json::array({fs->pair().first, fs->pair().second})); });
    });
    serveOn(FlightSearchHost::kFlightsPath, &FlightSearchHost::flights);
    serveOn(FlightSearchHost::kMinPricePath, &FlightSearchHost::minPrices);
    serveOn(FlightSearchHost::kCalendarPath, &FlightSearchHost::calendar);
    serveOn(FlightSearchHost::kMatchingPath, &FlightSearchHost::matching);
    serveOn(FlightSearchHost::kActivityFlightsPath, &FlightSearchHost::activityFlights);
    return fs;
}

} // namespace hostsim
