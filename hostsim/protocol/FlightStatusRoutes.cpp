/*
 * Answers flight status, airport-city and advertisement requests from the sample timetable. A
 * lookup by route or by flight number ends in statusRouteRecords, which takes the day's flights
 * and the airline's clock and builds the records in simplified Chinese. The handlers then pass
 * them through inRequestLanguage, and only after that does statusReply derive the airline map, so
 * its keys match the names in the translated list. Nothing is kept between requests: a status is
 * worked out afresh, so the same question asked later in the day may get another answer.
 */
#include "hostsim/protocol/FlightStatusRoutes.h"

#include <cctype>
#include <chrono>
#include <cstdio>

#include "hostsim/FakeHost.h"
#include "hostsim/Request.h"
#include "hostsim/sample/Banners.h"
#include "hostsim/sample/Images.h"
#include "hostsim/sample/RouteNetwork.h"
#include "hostsim/sample/SampleLocale.h"
#include "hostsim/sample/SampleTimetable.h"

namespace hostsim {

namespace {
using nlohmann::json;

// statusRecord takes the first six bytes as the short name, which in UTF-8 are two whole Chinese
// characters. A name with characters of another width could be cut in the middle of one.
constexpr const char* kOwnAirline = "岚羽航空";

// The code goes out as it is, while the text doubles as the lookup key in kStatusTexts. A text
// changed here but not there would go out untranslated.
struct Status {
    int code;
    const char* text;
};
constexpr Status kPlanned = {0, "计划"}, kDeparted = {1, "起飞"}, kArrived = {3, "到达"}, kDelayed = {4, "延误"},
                 kDiverted = {6, "备降"};

// "08:30" gives 510. A text that does not hold two numbers around a colon counts as midnight.
int statusMinutes(const std::string& clock) {
    int h = 0, m = 0;
    return std::sscanf(clock.c_str(), "%d:%d", &h, &m) == 2 ? h * 60 + m : 0;
}

// Times past midnight wrap to the next day's clock: 1470 minutes gives "00:30". The day itself is
// lost, so comparisons must be made on the minutes before this call.
std::string statusClock(int minutes) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02d:%02d", (minutes / 60) % 24, minutes % 60);
    return buf;
}

// The picture addresses lead back to whatever host and port the client asked, taken from its Host
// header. The closing slash matters, since folders are appended directly.
std::string statusRoot(const Request& r) {
    const std::string host = r.header("Host");
    return "http://" + (host.empty() ? std::string("127.0.0.1") : host) + "/";
}

// The cast to unsigned char is needed because toupper is undefined for negative values, which the
// bytes of non-ASCII text can be.
std::string statusUpper(std::string text) {
    for (auto& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// The description must be one of the simplified texts in kStatusTexts to be translated later. The
// icon is chosen here by the flag, so it does not depend on the language.
json statusWeather(const std::string& city, bool sunny, const std::string& root) {
    return {{"cityName", city},
            {"description", sunny ? "晴" : "多云"},
            {"temperatureHighest", sunny ? "12" : "9"},
            {"temperatureLowest", sunny ? "3" : "1"},
            {"imgUrl", root + kFlightStatusWeatherFolder + (sunny ? "sunny.png" : "cloudy.png")}};
}

// A flight of today as it stands at `now` (minutes since the airline's midnight): planned until it
// leaves, under way until it lands, then arrived. By its place in the day some flights run late
// (delayed until they leave) and some land elsewhere; the times expected and flown follow.
json statusRecord(const SampleFlight& f, const std::string& no, const std::string& airline, const std::string& code,
                  int place, int shift, int now, const std::string& root) {
    const int dep = statusMinutes(f.takeoff) + shift;
    int arr = statusMinutes(f.arrival) + shift;
    // An arrival earlier than the departure belongs to the next day: 23:30 to 01:10 gives 1410 and
    // 70, and 70 becomes 1510, a flight of 100 minutes.
    if (arr < dep) arr += 24 * 60;
    // The remainder by five decides the flight's fate: 3 is 40 minutes late, 4 is 25 minutes late
    // and diverted, and 0 to 2 run on time.
    const bool diverted = place % 5 == 4;
    const int late = place % 5 == 3 ? 40 : diverted ? 25 : 0;
    const int leaves = dep + late, lands = arr + late;
    // With a departure at 600, an arrival at 720 and 40 minutes' delay, the flight leaves at 640
    // and lands at 760: at 630 it is delayed, at 700 departed and at 760 arrived. A flight to be
    // diverted also shows as delayed before it leaves, because it has a delay too.
    const Status& s = now < leaves ? (late > 0 ? kDelayed : kPlanned) : now < lands ? kDeparted : diverted ? kDiverted : kArrived;
    // In seconds. The delay moves both ends alike, so it does not change the length.
    const int total = (arr - dep) * 60;
    const bool departed = now >= leaves;
    // The plan times already include the delay. The actual departure stays empty until the flight
    // leaves, and the actual arrival is filled only for an arrived flight, so a diverted one never
    // gets it. flightTimed is 0 before departure, then the seconds flown, then the whole length
    // once landed. The mileage counts 8 for each minute, so 100 minutes give 800.
    return {{"flightNo", no},
            {"flightCompany", airline},
            {"flightCompanyShort", airline.substr(0, 6)},
            {"logoName", airline},
            {"logoUrl", root + kFlightStatusLogoFolder + code + ".png"},
            {"flightDate", f.date},
            {"flightDep", f.fromName},
            {"flightDes", f.toName},
            {"flightDepAirport", sampleAirportFullName(f.from, "zh_CN")},
            {"flightDesAirport", sampleAirportFullName(f.to, "zh_CN")},
            {"flightDepTimePlan", statusClock(leaves)},
            {"flightDesTimePlan", statusClock(lands)},
            {"flightDepTime", departed ? statusClock(leaves) : ""},
            {"flightDesTime", s.code == kArrived.code ? statusClock(lands) : ""},
            {"flightState", s.text},
            {"flightStatusCode", std::to_string(s.code)},
            {"flightHTerminal", "T2"},
            {"flightTerminal", place % 2 ? "T1" : "T3"},
            {"boardingGate", std::string(1, static_cast<char>('A' + place % 4)) + std::to_string(10 + place)},
            {"baggageTurntable", std::to_string(3 + place)},
            {"totalMileage", std::to_string(total / 60 * 8)},
            {"totalFlightTime", std::to_string(total)},
            {"flightTimed", std::to_string(s.code == kDeparted.code ? (now - leaves) * 60 : departed ? total : 0)},
            {"airportWeatherList", json::array({statusWeather(f.fromName, true, root), statusWeather(f.toName, place % 2 == 0, root)})}};
}

// Every status record of a route today (only the flight numbered `only`, when one is given), own
// flights first, then the partner's. A record is built only when it is kept: a number looked up
// on every route would otherwise build the whole day's records.
std::vector<json> statusRouteRecords(const std::string& from, const std::string& to, const std::string& root,
                                     const std::string& only = {}) {
    std::vector<json> out;
    // The clock is read once, so that the date asked of the timetable and the minute of the day
    // come from the same moment, even around midnight.
    const auto at = sampleAirlineNow();
    const int now = static_cast<int>(std::chrono::floor<std::chrono::minutes>(at - std::chrono::floor<std::chrono::days>(at)).count());
    const auto flights = sampleFlights(from, to, sampleClockText(at).substr(0, 10));
    // The index counts the whole day's list even when only one number is wanted. A flight
    // therefore has the same delay, gate and status whether it is found by route or by number.
    for (std::size_t i = 0; i < flights.size(); ++i)
        if (only.empty() || flights[i].no == only)
            out.push_back(statusRecord(flights[i], flights[i].no, kOwnAirline, "LY", static_cast<int>(i), 0, now, root));
    // The partner's flight copies the route's first one, 45 minutes later. Its fixed place 3 makes
    // it one of the flights that run 40 minutes late.
    if (!flights.empty()) {
        const auto& f = flights.front();
        // The two-letter airline code is cut off and the rest must start with digits, or stoi
        // throws. LY1234 becomes YQ5234.
        const std::string no = std::string(kPartnerCode) + std::to_string(5000 + std::stoi(f.no.substr(2)) % 1000);
        if (only.empty() || no == only) out.push_back(statusRecord(f, no, kPartnerAirline, kPartnerCode, 3, 45, now, root));
    }
    return out;
}

// Maps the airline's name to the first two characters of its flight number. Several flights of one
// airline write the same key again, so the list may hold any number of them.
json statusAirlineMap(const json& list) {
    json map = json::object();
    for (const auto& r : list) map[r["flightCompany"].get<std::string>()] = r["flightNo"].get<std::string>().substr(0, 2);
    return map;
}

// The texts the host writes itself (statuses, weather), in the request's language.
constexpr HostText kStatusTexts[] = {
    {"到达", "到達", "Arrived", "到着"},   {"起飞", "起飛", "Departed", "出発"}, {"计划", "計劃", "Scheduled", "予定"},
    {"延误", "延誤", "Delayed", "遅延"},   {"备降", "備降", "Diverted", "代替着陸"}, {"晴", "晴", "Sunny", "晴れ"},
    {"多云", "多雲", "Cloudy", "曇り"},
};

// A text missing from the table is returned unchanged.
std::string statusHostText(const Request& r, const std::string& simplified) {
    for (const auto& t : kStatusTexts)
        if (simplified == t[0]) return hostText(r, t);
    return simplified;
}

// Rewrites the readable texts in place and leaves flightStatusCode alone, so a status can be
// recognised in any language. Statuses and weather go through this file's table, the other names
// through the sample locale.
json inRequestLanguage(json list, const Request& r) {
    auto say = [&](json& dict, const char* key) { dict[key] = hostText(r, dict.value(key, "")); };
    for (auto& record : list) {
        record["flightState"] = statusHostText(r, record["flightState"].get<std::string>());
        for (const char* key : {"flightCompany", "flightCompanyShort", "logoName", "flightDep", "flightDes"}) say(record, key);
        for (const char* key : {"flightDepAirport", "flightDesAirport"})
            record[key] = sampleSpeakAirport(record.value(key, ""), r.field("lang"));
        for (auto& w : record["airportWeatherList"]) {
            w["description"] = statusHostText(r, w["description"].get<std::string>());
            say(w, "cityName");
        }
    }
    return list;
}

json statusReply(json list) {
    // The map must be built before the list is moved into the reply.
    json map = statusAirlineMap(list);
    return {{"statusCode", "Y"}, {"statusDescription", ""}, {"flightDynamicList", std::move(list)}, {"airLinehashMap", map}};
}
} // namespace

// The city names must equal those of the given language exactly. No match gives an empty array,
// which the handler still sends as a successful reply.
json flightStatusByRoute(const std::string& depCity, const std::string& desCity, const std::string& root,
                         const std::string& lang) {
    json list = json::array();
    for (const auto& [from, to] : sampleRoutes()) {
        if (sampleCityName(from, lang) != depCity || sampleCityName(to, lang) != desCity) continue;
        const auto flights = sampleFlights(from, to, sampleToday());
        // Another route may bear the same two city names, so one without flights today is passed
        // over. The first that has flights supplies the whole answer.
        if (flights.empty()) continue;
        for (auto& r : statusRouteRecords(from, to, root)) list.push_back(std::move(r));
        break;
    }
    return list;
}

json flightStatusByNumber(const std::string& flightNo, const std::string& root) {
    json list = json::array();
    const std::string wanted = statusUpper(flightNo);
    // Two characters of airline code need at least one digit after them. The check also keeps an
    // empty number away from statusRouteRecords, where it would mean no filter and match the first
    // flight of a route.
    if (wanted.size() < 3) return list;
    // Generated numbers may repeat on other routes: the first route flying it is the flight.
    for (const auto& [from, to] : sampleRoutes())
        if (auto records = statusRouteRecords(from, to, root, wanted); !records.empty()) {
            list.push_back(std::move(records.front()));
            return list;
        }
    return list;
}

json airportCities(const std::string& lang) {
    json cities = json::object();
    const auto network = sampleRouteNetwork(lang);
    // Chinese names are filed under their pinyin initial; English and Japanese ones under the
    // English name's. Beside each stands the airport's whole English name, city and all, so
    // that a city is found by its English name in every language.
    const bool chinese = sampleLanguageIndex(lang) < 2;
    // Of the entry's words, the second is the city name, the third its pinyin and the fourth the
    // airport code. An entry with fewer than four is left out.
    auto add = [&](const std::string& entry) {
        const auto words = sampleWords(entry);
        if (words.size() < 4) return;
        const std::string index = chinese ? words[2] : sampleCityName(words[3], "en_US");
        if (index.empty()) return;
        const std::string letter(1, static_cast<char>(std::toupper(static_cast<unsigned char>(index[0]))));
        // A letter met for the first time is a null value, which push_back turns into an array.
        cities[letter].push_back(
            {{"cityName", words[1]}, {"cityCode", words[3]}, {"airportNameEn", sampleAirportFullName(words[3], "en_US")}});
    };
    // Domestic entries lie directly under their codes, while international ones are grouped by
    // area first and need one more loop.
    for (const auto& [code, entry] : network[0]["domestic"].items()) add(entry.get<std::string>());
    for (const auto& [area, list] : network[0]["international"].items())
        for (const auto& [code, entry] : list.items()) add(entry.get<std::string>());
    return cities;
}

// The flight query's date is counted from the day of the request, so the link does not go stale
// while the host runs.
json flightStatusAds(const std::string& root) {
    const std::string pictures = root + kBannerPicturesFolder, pages = root + kBannerPagesFolder;
    return json::array({
        {{"adName", "出行提示"}, {"adImg", pictures + "strip3.png"}, {"adUrl", pages + "notice.html?isShare=true"}},
        {{"adName", "北京—上海"},
         {"adImg", pictures + "strip1.png"},
         {"adUrl", pages + "spring.html?gotoApp=true&fromCityThreeCode=PEK&toCityThreeCode=SHA&goDate=" +
                       sampleAddDays(sampleToday(), 7)}},
    });
}

void installFlightStatus(FakeHost& host) {
    // The template travels as a form field, so the list is told apart by that field.
    host.route(std::string(kFlightStatusAdPath) + "&adTemplateCode=" + kFlightStatusAdTemplate, [](const Request& r) {
        if (r.field("adTemplateCode") != kFlightStatusAdTemplate)
            return Reply::json(
                {{"statusCode", "N"},
                 {"statusDescription",
                  hostText(r, HostText{"广告位不存在", "廣告位不存在", "No such advertisement slot", "該当する広告枠はありません"})}});
        return Reply::json({{"statusCode", "Y"}, {"statusDescription", ""}, {"advertisementDtos", flightStatusAds(statusRoot(r))}});
    });
    // A flight number takes precedence: the cities are read only when it is empty.
    host.route(kFlightStatusPath, [](const Request& r) {
        const std::string root = statusRoot(r);
        const std::string no = r.field("flightNo");
        return Reply::json(statusReply(inRequestLanguage(
            no.empty() ? flightStatusByRoute(r.field("depCity"), r.field("desCity"), root, r.field("lang"))
                       : flightStatusByNumber(no, root),
            r)));
    });
    host.route(kFlightStatusBatchPath, [](const Request& r) {
        json list = json::array();
        const std::string root = statusRoot(r);
        const std::string text = r.field("flightNo");
        // A number counts only when closed by its bar. In "LY1234|LY5678|" the bars at 6 and 13
        // yield both numbers, and the search from 14 finds no more. Unknown numbers add nothing,
        // so the reply may be shorter than the request.
        for (std::size_t start = 0, bar; (bar = text.find('|', start)) != std::string::npos; start = bar + 1)
            for (auto& rec : flightStatusByNumber(text.substr(start, bar - start), root)) list.push_back(std::move(rec));
        return Reply::json({{"statusCode", "Y"}, {"flightDynamicList", inRequestLanguage(std::move(list), r)}});
    });
    host.route(kAirportCityPath, [](const Request& r) { return Reply::json(airportCities(r.field("lang"))); });
    // The picture names must stay equal to the code and ".png" that statusRecord puts into
    // logoUrl.
    host.route("GET", std::string(kFlightStatusLogoFolder) + "LY.png", Reply::bytes(solidPng(16, 16, 30, 90, 200), "image/png"));
    host.route("GET", std::string(kFlightStatusLogoFolder) + kPartnerCode + ".png",
               Reply::bytes(solidPng(16, 16, 220, 140, 30), "image/png"));
    host.route("GET", std::string(kFlightStatusWeatherFolder) + "sunny.png",
               Reply::bytes(solidPng(20, 20, 250, 200, 40), "image/png"));
    host.route("GET", std::string(kFlightStatusWeatherFolder) + "cloudy.png",
               Reply::bytes(solidPng(20, 20, 160, 160, 170), "image/png"));
}

} // namespace hostsim
