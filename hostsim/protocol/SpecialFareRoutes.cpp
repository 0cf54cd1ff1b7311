/*
 * Answers the special-fare paths from fixed city tables and the sample timetable.
 * installSpecialFares binds four paths to one shared object, and each request enters through
 * serve, which first hands out a queued fault, then may wait on a held span, and last runs the
 * member that builds the answer. The faults, the holds and the closing flag share one mutex. The
 * answers are built after it is released, from members that stay as the constructor set them.
 */
#include "hostsim/protocol/SpecialFareRoutes.h"

#include <chrono>

#include "hostsim/FakeHost.h"
#include "hostsim/Request.h"
#include "hostsim/protocol/FlightSearchRoutes.h"
#include "hostsim/sample/Banners.h"
#include "hostsim/sample/RouteNetwork.h"
#include "hostsim/sample/SampleLocale.h"
#include "hostsim/sample/SampleTimetable.h"

namespace hostsim {

namespace {
using nlohmann::json;

struct SpecialCity {
    const char* code;
    const char* name;
    const char* english;
};
constexpr SpecialCity kShanghai = {"SHA", "上海", "Shanghai"};
constexpr SpecialCity kBeijing = {"PEK", "北京", "Beijing"};
constexpr SpecialCity kFromHongqiao[] = {{"CSX", "长沙", "Changsha"}, {"CTU", "成都", "Chengdu"},
                                         {"CKG", "重庆", "Chongqing"}, {"XMN", "厦门", "Xiamen"},
                                         {"OSA", "大阪", "Osaka"}};
constexpr SpecialCity kFromPudong[] = {{"KMG", "昆明", "Kunming"}, {"CTU", "成都", "Chengdu"},
                                       {"JHG", "西双版纳", "Xishuangbanna"}};
constexpr SpecialCity kFromBeijing[] = {{"CAN", "广州", "Guangzhou"}, {"SZX", "深圳", "Shenzhen"}};

// Base64 in a query: its "+", "/" and "=" escaped.
std::string escaped(const std::string& text) {
    // Handles just the three Base64 characters that have a meaning in a query: "a+b/c=" becomes
    // "a%2Bb%2Fc%3D". Other reserved characters, such as "&" or "%", pass through, so the input
    // has to be Base64.
    std::string out;
    for (char c : text) {
        if (c == '+') out += "%2B";
        else if (c == '/') out += "%2F";
        else if (c == '=') out += "%3D";
        else out += c;
    }
    return out;
}

// The city whose timetable an airport's tickets come from.
std::string cityOf(const std::string& code) { return code == "PVG" ? "SHA" : code; }

// Scans the seven days from tomorrow on and keeps the smallest positive fare, with -1 standing for
// none found yet. Fares of 0, 520 and 480 take lowest through -1, 520 and 480.
std::string lowestDisplay(const std::string& from, const std::string& to, const SampleMoney& money) {
    double lowest = -1;
    for (int day = 1; day <= 7; ++day) {
        const double fare = sampleLowestFare(cityOf(from), to, sampleAddDays(sampleToday(), day));
        if (fare > 0 && (lowest < 0 || fare < lowest)) lowest = fare;
    }
    // A route without a fare in the week still shows a price, made from 399, so a city can be
    // listed here and yet have no ticket to sell.
    return sampleSigned(lowest > 0 ? lowest : 399, money);
}

// N is deduced from the table, so groups of five, three and two cities share this code. The code
// is passed apart from the city because the PVG group is sent under "PVG" while its names come
// from kShanghai.
template <std::size_t N>
json group(const Request& r, const char* code, const SpecialCity& from, const SpecialCity (&to)[N],
           const SampleMoney& money) {
    // The dates in each row run from day 1 to day 89, the outer ends of the spans that spanOf
    // knows.
    json rows = json::array();
    // The names in the interface language, the English ones beside them.
    for (const auto& city : to)
        rows.push_back({{"oriCityCode", code},
                        {"oriCityName", hostText(r, from.name)},
                        {"oriCityEName", from.english},
                        {"arrCityCode", city.code},
                        {"arrCityName", hostText(r, city.name)},
                        {"arrCityEName", city.english},
                        {"minPriceDisplay", lowestDisplay(code, city.code, money)},
                        {"flightDateBegin", sampleAddDays(sampleToday(), 1)},
                        {"flightDateEnd", sampleAddDays(sampleToday(), 89)},
                        {"isHot", std::string(city.code) == "CTU" ? "1" : "0"}});
    return rows;
}

// The days a "dateRange" covers, counted from today; none for a range the client never sends.
std::optional<std::pair<int, int>> spanOf(const std::string& range) {
    // The spans join without a gap or an overlap, and each range is named by its last day: "14"
    // covers days 8 to 14. Today, day 0, belongs to none.
    if (range == "7") return std::make_pair(1, 7);
    if (range == "14") return std::make_pair(8, 14);
    if (range == "21") return std::make_pair(15, 21);
    if (range == "28") return std::make_pair(22, 28);
    if (range == "89") return std::make_pair(29, 89);
    return std::nullopt;
}
} // namespace

// keys is copied into keys_ and only then moved into cipher_. Members are initialised in the order
// of their declaration, so keys_ must stay declared ahead of cipher_.
SpecialFareHost::SpecialFareHost(CipherKeys keys, KeyPair pair) : keys_(keys), cipher_(std::move(keys)), pair_(std::move(pair)) {}

SpecialFareHost::~SpecialFareHost() {
    std::lock_guard lock(mutex_);
    closing_ = true;
    released_.notify_all();
}

void SpecialFareHost::failNext(const std::string& path, Reply reply) {
    std::lock_guard lock(mutex_);
    faults_[path].push_back(std::move(reply));
}

// A hold is a flag, not a count: holding a span twice still takes one release.
void SpecialFareHost::holdSpan(const std::string& dateRange) {
    std::lock_guard lock(mutex_);
    held_[dateRange] = true;
}

void SpecialFareHost::releaseSpan(const std::string& dateRange) {
    std::lock_guard lock(mutex_);
    held_[dateRange] = false;
    // Requests for different spans wait on the same condition variable, so all are woken and each
    // checks its own span again.
    released_.notify_all();
}

// A queued fault wins over a hold: it is returned at once, even for a span that is held back.
Reply SpecialFareHost::serve(const std::string& path, const Request& r,
                             Reply (SpecialFareHost::*answer)(const Request&) const) {
    {
        std::unique_lock lock(mutex_);
        auto& faults = faults_[path];
        if (!faults.empty()) {
            Reply reply = std::move(faults.front());
            faults.pop_front();
            return reply;
        }
        if (path == kTicketListPath) {
            const std::string range = r.field("dateRange");
            // The wait gives up the mutex meanwhile, so releaseSpan and other requests can get in.
            // When the ten seconds run out the normal ticket answer is sent, so a forgotten hold
            // delays a reply but does not lose it.
            released_.wait_for(lock, std::chrono::seconds(10), [&] { return closing_ || !held_[range]; });
        }
    }
    // Runs outside the lock, so building one answer does not hold up requests on the other paths.
    return (this->*answer)(r);
}

Reply SpecialFareHost::cities(const Request& r) const {
    const SampleMoney& money = sampleMoney(r);
    json dic = json::object();
    dic["SHA"] = group(r, "SHA", kShanghai, kFromHongqiao, money);
    dic["PVG"] = group(r, "PVG", kShanghai, kFromPudong, money);
    dic["PEK"] = group(r, "PEK", kBeijing, kFromBeijing, money);
    return Reply::json({{"statusCode", "Y"}, {"statusDescription", ""}, {"specialTicketDic", std::move(dic)}});
}

Reply SpecialFareHost::themes(const Request& r) const {
    const HostText seaside = {"海滨度假", "海濱度假", "Seaside", "海辺のリゾート"};
    const HostText food = {"美食之旅", "美食之旅", "Food trips", "グルメの旅"};
    // nlohmann::json turns a braced list into an object when its elements are all pairs that start
    // with a string. The extra pair of braces around a single city is what makes its list an
    // array.
    return Reply::json(json::array(
        {{{"oriCityName", hostText(r, "上海")},
          {"specialThemes",
           {{{"themeName", hostText(r, seaside)}, {"themeDestCityList", {{{"destCityName", hostText(r, "厦门")}}}}},
            {{"themeName", hostText(r, food)},
             {"themeDestCityList", {{{"destCityName", hostText(r, "成都")}},
                                    {{"destCityName", hostText(r, "重庆")}},
                                    {{"destCityName", hostText(r, "长沙")}}}}}}}}}));
}

Reply SpecialFareHost::banners(const Request& r) const {
    if (r.field("adTemplateCode") != "AD_P_003")
        return Reply::json({{"statusCode", "N"}, {"statusDescription", hostText(r, "广告模板不存在")}});
    const std::string root = "http://" + (r.header("Host").empty() ? std::string("127.0.0.1") : r.header("Host")) + "/";
    const std::string day = sampleAddDays(sampleToday(), 3);
    const json promotion = {{"oriCityCode", "SHA"},      {"destCityCode", "CTU"},  {"flightDateBegin", day},
                            {"flightDateEnd", day},      {"custType", "1"},        {"companyId", "0"},
                            {"termId", "T1"},            {"channelId", "2"},       {"searchFlag", "1"},
                            {"moneyClassId", "0"},       {"flightDateGo", day},    {"routeFlag", "0"}};
    // A temporary FlightSearchHost with the same keys and pair makes the value, which is what
    // keys_ is kept for.
    const std::string value = FlightSearchHost(keys_, pair_).promotionValue(promotion);
    const HostText promo = {"成都特惠航班", "成都特惠航班", "Chengdu promotion", "成都キャンペーン"};
    json list = json::array(
        {{{"adName", hostText(r, promo)},
          {"adImg", root + kBannerPicturesFolder + "strip1.png"},
          {"adUrl", root + "activity/promo.html?gotoActivityFlights=0&value=" + escaped(value) + "&activeName=%E6%88%90%E9%83%BD%E7%89%B9%E6%83%A0"}},
         {{"adName", "上海—成都"},
          {"adImg", root + kBannerPicturesFolder + "strip2.png"},
          {"adUrl", root + kBannerPagesFolder + "spring.html?gotoApp=true&fromCityThreeCode=SHA&toCityThreeCode=CTU&goDate=" + day}},
         {{"adName", "春季特惠"},
          {"adImg", root + kBannerPicturesFolder + "strip3.png"},
          {"adUrl", root + kBannerPagesFolder + "spring.html?isAct=true&isShare=true"}}});
    return Reply::json({{"statusCode", "Y"}, {"statusDescription", ""}, {"advertisementDtos", std::move(list)}});
}

Reply SpecialFareHost::tickets(const Request& r) const {
    // The first text of the pair gives the key for what arrives, the second the key for what
    // leaves; both are shortened first.
    const std::string requestKey = HostCipher::shorten(pair_.first), replyKey = HostCipher::shorten(pair_.second);
    const auto from = cipher_.decryptField(r.field("departureCityCode"), requestKey);
    const auto to = cipher_.decryptField(r.field("destinationCityCode"), requestKey);
    const auto span = spanOf(r.field("dateRange"));
    // An undecipherable code, an unknown range and a wrong "isnew" share one "E". A well-formed
    // question that finds no ticket ends in "N" instead.
    if (!from || !to || !span || r.field("isnew") != "y")
        return Reply::json({{"statusCode", "E"}, {"statusDescription", hostText(r, "查询参数无法识别")}});
    const SampleMoney& money = sampleMoney(r);
    json list = json::array();
    // The cheapest fare of each day with seats, at most eight days.
    for (int day = span->first; day <= span->second && list.size() < 8; ++day) {
        const std::string date = sampleAddDays(sampleToday(), day);
        // Points into flights, which lives for one pass of the loop, so the row has to be built
        // before the pass ends.
        const SampleFlight* best = nullptr;
        // The timetable is asked by city, so PVG is looked up as SHA, while the row still names
        // the airport that was requested.
        const auto flights = sampleFlights(cityOf(*from), *to, date);
        // A flight without a cheapest cabin is passed over, and of two equal fares the one listed
        // first stays, because the comparison is strict.
        for (const auto& f : flights)
            if (f.cheapest() && (!best || f.cheapest()->price < best->cheapest()->price)) best = &f;
        if (!best) continue;
        const SampleCabin& cabin = *best->cheapest();
        list.push_back({{"segHeadId", cipher_.encryptField(best->no + "-" + best->date, replyKey)},
                        {"companyId", "0"},
                        {"companyName", hostText(r, "岚羽航空")},
                        {"price", sampleConvert(cabin.price, money)},
                        {"fuelFee", 0},
                        {"portPay", 50},
                        {"oriCityName", hostText(r, best->fromName)},
                        {"destCityName", hostText(r, best->toName)},
                        {"oriCityCode", best->from},
                        {"destCityCode", best->to},
                        // The airports by their own names: the client writes each after its city.
                        {"oriAirportName", sampleAirportShortName(*from, r.field("lang"))},
                        {"destAirportName", sampleAirportShortName(best->to, r.field("lang"))},
                        {"oriAirportCode", *from},
                        {"destAirportCode", best->to},
                        {"originTimeMD", date.substr(5)},
                        {"originTimeYMD", date},
                        {"originTimeHM", best->takeoff},
                        {"destTimeHM", best->arrival},
                        {"seatsName", cipher_.encryptField(cabin.name, replyKey)},
                        {"cabinLevel", cabin.level},
                        {"seatsPriceWeb", cipher_.encryptField(sampleAmount(cabin.price, money), replyKey)},
                        {"seatsPriceWebDisplay", money.symbol}});
    }
    if (list.empty()) return Reply::json({{"statusCode", "N"}, {"statusDescription", ""}});
    return Reply::json({{"statusCode", "Y"}, {"statusDescription", ""}, {"specialPassengerTicketList", std::move(list)}});
}

std::shared_ptr<SpecialFareHost> installSpecialFares(FakeHost& host, CipherKeys keys, SpecialFareHost::KeyPair pair) {
    auto sh = std::make_shared<SpecialFareHost>(std::move(keys), std::move(pair));
    auto serveOn = [&](const char* path, Reply (SpecialFareHost::*answer)(const Request&) const,
                       const std::string& only = "") {
        // The handler owns a share of sh, so the object lives as long as a route needs it. serve
        // gets the bare path without `only`, so a fault queued under kBannerPath is found although
        // the route is registered under a longer address.
        host.route(path + only, [sh, path, answer](const Request& r) { return sh->serve(path, r, answer); });
    };
    serveOn(SpecialFareHost::kCityListPath, &SpecialFareHost::cities);
    serveOn(SpecialFareHost::kThemePath, &SpecialFareHost::themes);
    // The banner path serves other templates too (the flight status strip's): this one is told
    // apart by its form field.
    serveOn(SpecialFareHost::kBannerPath, &SpecialFareHost::banners, "&adTemplateCode=AD_P_003");
    serveOn(SpecialFareHost::kTicketListPath, &SpecialFareHost::tickets);
    return sh;
}

} // namespace hostsim
