/*
 * Computes flights on demand instead of storing them. The route network is read once from the
 * sample route reply and kept; hashes of route, day and flight index then decide the times, fares
 * and seats, so equal arguments give equal flights. The clock plays no part in that: it enters
 * only through sampleAirlineNow, from which today's date and the on-sale checks derive.
 * sampleLowestFare joins both halves, generating a day's flights and skipping those no longer
 * sold.
 */
#include "hostsim/sample/SampleTimetable.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <map>
#include <optional>
#include <set>

#include <nlohmann/json.hpp>

#include "hostsim/sample/RouteNetwork.h"
#include "platform/foundation/Clock.h"

namespace hostsim {

namespace {
struct City {
    std::string name;
    bool domestic = true;
    bool regional = false; // Hong Kong, Macao, Taiwan
};

// Cities are keyed by city code. routes and routeSet hold the same pairs: the vector keeps the
// order read, the set answers lookups and drops duplicates.
struct Network {
    std::map<std::string, City> cities;
    std::vector<std::pair<std::string, std::string>> routes;
    std::set<std::pair<std::string, std::string>> routeSet;
};

// The cities and routes of the sample route reply, read back from its own records.
const Network& network() {
    // Built on the first call only; later calls share the same object, so references handed out
    // stay valid.
    static const Network net = [] {
        Network n;
        const auto reply = sampleRouteNetwork("zh_CN");
        std::map<std::string, std::string> codeByName;
        auto addCity = [&](const std::string& record) {
            // Words are taken by position: 1 is the name, 3 the code, 4 and 5 the area marks.
            // Shorter records are skipped.
            const auto parts = sampleWords(record);
            if (parts.size() < 6) return;
            n.cities[parts[3]] = City{parts[1], parts[4] == "GN", parts[5] == "GAT"};
            codeByName[parts[1]] = parts[3];
        };
        for (const auto& [code, record] : reply[0]["domestic"].items()) addCity(record.get<std::string>());
        for (const auto& [area, list] : reply[0]["international"].items())
            for (const auto& [code, record] : list.items()) addCity(record.get<std::string>());
        // Flights are listed by city name, so the cities must be read first. Names without a city
        // are dropped at both ends, which lets sampleFlights call cities.at() without a missing
        // key.
        for (const auto& [fromName, served] : reply[1]["flights"].items()) {
            if (!codeByName.count(fromName)) continue;
            const std::string from = codeByName[fromName];
            auto add = [&](const nlohmann::ordered_json& names) {
                for (const auto& name : names)
                    if (codeByName.count(name.get<std::string>())) {
                        const auto route = std::make_pair(from, codeByName[name.get<std::string>()]);
                        if (n.routeSet.insert(route).second) n.routes.push_back(route);
                    }
            };
            if (served.contains("domestic")) add(served["domestic"]);
            if (served.contains("international"))
                for (const auto& [area, names] : served["international"].items()) add(names);
        }
        return n;
    }();
    return net;
}

// FNV-1a in 32 bits, wrapping on overflow. Any change here, or to the texts hashed, reshuffles the
// whole timetable.
std::uint32_t hashOf(const std::string& text) {
    std::uint32_t h = 2166136261u;
    for (unsigned char c : text) h = (h ^ c) * 16777619u;
    return h;
}

std::optional<std::chrono::sys_days> dayOf(const std::string& date) {
    int y = 0;
    unsigned m = 0, d = 0;
    // sscanf ignores trailing text, so the length test is what turns away a day followed by a
    // time. ok() below rejects days such as 2025-02-30.
    if (date.size() != 10 || std::sscanf(date.c_str(), "%4d-%2u-%2u", &y, &m, &d) != 3) return std::nullopt;
    const std::chrono::year_month_day ymd{std::chrono::year{y}, std::chrono::month{m}, std::chrono::day{d}};
    if (!ymd.ok()) return std::nullopt;
    return std::chrono::sys_days(ymd);
}

std::string textOf(std::chrono::sys_days day) {
    const std::chrono::year_month_day ymd(day);
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d-%02u-%02u", static_cast<int>(ymd.year()), static_cast<unsigned>(ymd.month()),
                  static_cast<unsigned>(ymd.day()));
    return buf;
}

// Wraps past midnight: 1500 minutes give "01:00". The day is lost here, so arrivalDate is worked
// out separately.
std::string clock(int minutes) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02d:%02d", (minutes / 60) % 24, minutes % 60);
    return buf;
}

struct Fare {
    const char* name;
    const char* level;
    const char* disName;
    double factor;
};
// Order matters: an entry's index picks the hash bits for its seats. P1 must keep the lowest
// factor for the special price to be the day's cheapest.
constexpr Fare kFares[] = {
    {"F", "F", "头等舱", 3.0}, {"C", "C", "公务舱", 2.0},  {"Y", "Y", "经济舱", 1.0},
    {"B", "Y", "经济舱", 0.8}, {"R1", "Y", "经济舱", 0.6}, {"P1", "S", "特价舱", 0.45},
};
constexpr const char* kAircraft[] = {"320", "321", "330", "737", "787"};
} // namespace

// On equal prices the earlier cabin wins. The pointer points into cabins, so it must not outlive
// the flight or a change to that vector.
const SampleCabin* SampleFlight::cheapest() const {
    const SampleCabin* best = nullptr;
    for (const auto& c : cabins)
        if (c.seats > 0 && (!best || c.price < best->price)) best = &c;
    return best;
}

const std::vector<std::pair<std::string, std::string>>& sampleRoutes() { return network().routes; }

bool isSampleRoute(const std::string& from, const std::string& to) {
    return network().routeSet.count({from, to}) > 0;
}

std::vector<SampleFlight> sampleFlights(const std::string& from, const std::string& to, const std::string& date) {
    const auto day = dayOf(date);
    if (!day || !isSampleRoute(from, to)) return {};
    const auto& cities = network().cities;
    const City& a = cities.at(from);
    const City& b = cities.at(to);
    const bool domestic = a.domestic && b.domestic;
    // Depends on the route alone, so duration, base fare and flight numbers stay the same from day
    // to day; daily varies the number of flights, 3 to 5, and the special one.
    const std::uint32_t route = hashOf(from + to);
    const std::uint32_t daily = hashOf(from + to + date);
    const int count = 3 + static_cast<int>(daily % 3);
    const int duration = (domestic ? 90 : 180) + static_cast<int>(route % (domestic ? 150 : 420));
    const double base = (domestic ? 500 : 1500) + 10 * static_cast<int>(route % 120);
    // One flight of each day sells the special price, so that a day's cheapest ticket is always
    // one (the special fares book it); others may offer it as well.
    const int special = static_cast<int>((daily >> 8) % static_cast<std::uint32_t>(count));
    std::vector<SampleFlight> flights;
    for (int i = 0; i < count; ++i) {
        const std::uint32_t h = hashOf(date + from + to + std::to_string(i));
        SampleFlight f;
        // The index fills the last digit and stays below 5, so numbers within a day differ: route
        // % 800 = 37 and i = 2 give LY1372.
        f.no = "LY" + std::to_string(1000 + (route % 800) * 10 + i);
        f.from = from;
        f.to = to;
        f.fromName = a.name;
        f.toName = b.name;
        f.date = date;
        // Spreads departures over 14 hours from 07:00. With five flights the slots are 168 minutes
        // apart and the shift is at most 49, so flights stay in time order and the last leaves by
        // 19:01, on the requested date.
        const int takeoff = 7 * 60 + i * (14 * 60 / count) + static_cast<int>(h % 50);
        f.takeoff = clock(takeoff);
        f.arrival = clock(takeoff + duration);
        f.arrivalDate = textOf(*day + std::chrono::days((takeoff + duration) / (24 * 60)));
        f.aircraft = kAircraft[h % 5];
        f.routeAreaFlag = domestic ? "1" : (a.regional || b.regional ? "2" : "3");
        f.soldOut = i != special && h % 13 == 0;
        for (const auto& fare : kFares) {
            const bool first = fare.level[0] == 'F' || fare.level[0] == 'C';
            if (fare.level[0] == 'S' && i != special && h % 4 != 0) continue; // special prices on some flights only
            // Rounds down to whole tens: a base of 1230 gives 553.5 at factor 0.45, sold at 550.
            SampleCabin c{fare.name, fare.level, fare.disName, 10.0 * static_cast<int>(base * fare.factor / 10), 0};
            // First and business may be full; every economy fare of a flight on sale has seats for
            // two at least, so any fare the results show books a couple.
            const int drawn = static_cast<int>((h >> (2 * (&fare - kFares))) % 10);
            // The shift above is twice the fare's index, which works only because fare is a
            // reference into kFares. drawn is 0 to 9, so economy and special fares get 2 to 9
            // seats.
            c.seats = f.soldOut ? 0 : first ? drawn : 2 + drawn % 8;
            f.cabins.push_back(c);
        }
        flights.push_back(std::move(f));
    }
    return flights;
}

double sampleLowestFare(const std::string& from, const std::string& to, const std::string& date) {
    double lowest = -1;
    for (const auto& f : sampleFlights(from, to, date))
        if (const auto* c = f.cheapest(); c && sampleOnSale(f.date, f.takeoff) && (lowest < 0 || c->price < lowest))
            lowest = c->price;
    return lowest;
}

std::string sampleAddDays(const std::string& date, int days) {
    const auto day = dayOf(date);
    return day ? textOf(*day + std::chrono::days(days)) : std::string();
}

// Consecutive spaces yield empty words, so later positions hold: "a  b" gives "a", "" and "b". An
// empty text gives one empty word.
std::vector<std::string> sampleWords(const std::string& text) {
    std::vector<std::string> words;
    std::size_t start = 0;
    for (auto sp = text.find(' '); sp != std::string::npos; sp = text.find(' ', start)) {
        words.push_back(text.substr(start, sp - start));
        start = sp + 1;
    }
    words.push_back(text.substr(start));
    return words;
}

std::chrono::sys_seconds sampleAirlineNow() {
    // On the clock of the process the host runs in: the wall's for the program (shifted by its
    // --now), a test's own when the host runs inside a test that sets the device's time.
    return std::chrono::floor<std::chrono::seconds>(foundation::Clock::current().wallNow()) + std::chrono::hours(8);
}

// At 17:30 UTC this is already the next day, since the eight hours are added before cutting to
// days.
std::string sampleToday() { return textOf(std::chrono::floor<std::chrono::days>(sampleAirlineNow())); }

// Expects a time already shifted by sampleAirlineNow; no offset is added here.
std::string sampleClockText(std::chrono::sys_seconds at) {
    const auto day = std::chrono::floor<std::chrono::days>(at);
    const std::chrono::hh_mm_ss time(at - day);
    char buf[16];
    std::snprintf(buf, sizeof buf, " %02d:%02d:%02d", static_cast<int>(time.hours().count()),
                  static_cast<int>(time.minutes().count()), static_cast<int>(time.seconds().count()));
    return textOf(day) + buf;
}

bool sampleHasLeft(const std::string& date, const std::string& takeoff) {
    return sampleLeavesWithin(date, takeoff, std::chrono::minutes(0));
}

// Both sides are on the airline's clock. The limit itself counts: with a 60-minute margin, a 10:00
// flight is within it from 09:00:00 on, when sampleOnSale turns false. An unreadable day or time
// gives false.
bool sampleLeavesWithin(const std::string& date, const std::string& takeoff, std::chrono::minutes margin) {
    const auto day = dayOf(date);
    int h = 0, m = 0;
    if (!day || std::sscanf(takeoff.c_str(), "%2d:%2d", &h, &m) != 2) return false;
    return *day + std::chrono::hours(h) + std::chrono::minutes(m) <= sampleAirlineNow() + margin;
}

bool sampleOnSale(const std::string& date, const std::string& takeoff) {
    return !sampleLeavesWithin(date, takeoff, kSampleSalesClose);
}

} // namespace hostsim
