// The special-fare and promotion records: city indexes, week labels, promotion flights, their
// orders and the promotion query's two legs.
#include <algorithm>
#include <functional>

#include <gtest/gtest.h>

#include "classes/common/DeviceCalendar.h"
#include "classes/common/InternationalUtil.h"
#include "classes/flights/search/Flight.h"
#include "classes/flights/special/ActivityFlight.h"
#include "classes/flights/special/ActivityFlightFilerArg.h"
#include "classes/flights/special/SpecialModel.h"
#include "classes/flights/special/SpecialTicketData.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Locale.h"
#include "platform/foundation/Values.h"
#include "tests/support/Growth.h"

namespace {
using nlohmann::json;

// One reply row: code is the departure code and from the departure city's name, so SHA and PVG
// rows both read 上海 unless told otherwise.
json row(const std::string& code, const std::string& arr, const std::string& arrEn, const std::string& from = "上海") {
    return {{"oriCityCode", code}, {"oriCityName", from}, {"oriCityEName", "Shanghai"},
            {"arrCityName", arr},  {"arrCityEName", arrEn}, {"minPriceDisplay", "¥300"}};
}

TEST(SpecialRecords, CityIndexGroupsByPinyinWithTheFixedReadings) {
    // 长, 重 and 厦 each have a second reading (zhang, zhong, sha); the keys C, C and X show that the
    // city's own reading is used. 成都 and 上海 have keys of two letters, and the Latin name is its
    // own key in capitals.
    struct Case {
        const char* name;
        const char* key;
    } cases[] = {{"长沙", "C"}, {"成都", "CD"}, {"重庆", "C"}, {"厦门", "X"}, {"上海", "SH"}, {"Osaka", "OSAKA"}, {"", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SpecialModel::sortKey(c.name), c.key);
    }
    // Rows from both Shanghai airports name a city once; the unnamed row has no letter.
    const json rows = {row("SHA", "成都", "Chengdu"), row("SHA", "长沙", "Changsha"), row("SHA", "Osaka", "Osaka"),
                       row("PVG", "成都", "Chengdu"), row("SHA", "厦门", "Xiamen"), row("SHA", "", "")};
    const json index = SpecialModel().returnEndCityKeyFromDic(rows);
    EXPECT_EQ(index["keyArray"], json({"C", "O", "X"}));
    // 成都 comes first in the reply but second here: within a letter the key CD goes after C. Names
    // with equal keys keep the reply's order, as PickerIndexesKeepFirstSeenOrder shows.
    EXPECT_EQ(index["nameArray"], json({{"长沙", "成都"}, {"Osaka"}, {"厦门"}}));
    // The arrays run in parallel: the first index is the letter's place in keyArray, the second
    // the name's place under it, so [0][1] is 成都 and endPinYin[2] belongs to X.
    EXPECT_EQ(index["nameAndPinYin"][0][1], "成都  Chengdu");
    EXPECT_EQ(index["endPinYin"][2], json({"Xiamen"}));
}

TEST(SpecialRecords, DepartureCitiesAndTheirRows) {
    // The keys are departure codes, and a group counts only if its rows depart from the key: under
    // HOT the row departs from PEK, so two of the three groups remain.
    const json dic = {{"SHA", {row("SHA", "成都", "Chengdu")}},
                      {"PVG", {row("PVG", "昆明", "Kunming")}},
                      {"HOT", {row("PEK", "广州", "Guangzhou", "北京")}}};
    SpecialModel model;
    const json entries = model.returnSpecialTickFromeDic(dic);
    ASSERT_EQ(entries.size(), 2u) << "a key whose rows depart elsewhere is no departure";
    // Only the two name fields are copied. The index tells entries apart by any field, so with
    // differing codes left in, SHA and PVG would list 上海 twice.
    json picker = json::array();
    for (const auto& e : entries) picker.push_back({{"oriCityName", e["oriCityName"]}, {"oriCityEName", e["oriCityEName"]}});
    const json index = model.returnFCityKeyFromDic(picker);
    EXPECT_EQ(index["nameArray"], json({{"上海"}})) << "the two Shanghai groups are one departure";
    EXPECT_EQ(model.getThreeCodeFromDataArray(entries, "上海"), std::optional<std::string>("SHA"));
    EXPECT_EQ(model.getThreeCodeFromDataArray(entries, "北京"), std::nullopt);

    const json themes = {{{"oriCityName", "上海"},
                          {"specialThemes", {{{"themeName", "美食"}, {"themeDestCityList", {{{"destCityName", "成都"}}, {{"destCityName", "拉萨"}}}}}}}}};
    const json chosen = model.selectThemeDestFromeStartCity("上海", themes);
    ASSERT_EQ(chosen.size(), 1u);
    const json rows = {row("SHA", "成都", "Chengdu"), row("PVG", "成都", "Chengdu"), row("SHA", "长沙", "Changsha")};
    // Each row of a theme city is kept, here 成都 from SHA and from PVG, while 长沙 is not in the
    // theme; below, 拉萨 is in the theme but has no row and brings nothing.
    EXPECT_EQ(model.getThemeDestCityListAndPriceFromeThemeArray(chosen[0]["themeDestCityList"], rows).size(), 2u);
    EXPECT_TRUE(model.getThemeDestCityListAndPriceFromeThemeArray(json::array({{{"destCityName", "拉萨"}}}), rows).empty());
}

// The pickers list each distinct entry once, where it was first seen: within a letter the
// entries keep the order of the reply, and an entry differing in any field is another entry.
TEST(SpecialRecords, PickerIndexesKeepFirstSeenOrder) {
    auto dep = [](const char* name, const char* en) { return json{{"oriCityName", name}, {"oriCityEName", en}}; };
    struct Case {
        const char* name;
        json entries;
        // The second case writes its names with json::array because bare braces around a pair of
        // texts would be read as an object with one key, not as a list in a list.
        json keys, names, english;
    } cases[] = {
        {"repeats and near twins",
         {dep("重庆", "Chongqing"), dep("上海", "Shanghai"), dep("长沙", "Changsha"), dep("重庆", "Chongqing"),
          dep("长沙", "ChangSha"), dep("上海", "Shanghai"), dep("长沙", "Changsha")},
         {"C", "S"},
         {{"重庆", "长沙", "长沙"}, {"上海"}},
         {{"Chongqing", "Changsha", "ChangSha"}, {"Shanghai"}}},
        {"a number and its decimal twin are one value",
         {{{"oriCityName", "厦门"}, {"oriCityEName", "Xiamen"}, {"n", 1}},
          {{"oriCityName", "厦门"}, {"oriCityEName", "Amoy"}, {"n", 1}},
          {{"oriCityName", "厦门"}, {"oriCityEName", "Xiamen"}, {"n", 1.0}}},
         {"X"},
         json::array({{"厦门", "厦门"}}),
         json::array({{"Xiamen", "Amoy"}})},
        {"entries that are no objects have no name", {"上海", 7, nullptr, dep("北京", "Beijing")}, {"B"}, {{"北京"}}, {{"Beijing"}}},
        {"nothing", json::array(), json::array(), json::array(), json::array()},
    };
    // In the first case seven entries leave four: 长沙 stays twice because Changsha and ChangSha
    // differ. In the second, 1 and 1.0 compare equal as json, so the third entry repeats the
    // first; telling entries apart by their printed text would list it again.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const json index = SpecialModel().returnFCityKeyFromDic(c.entries);
        EXPECT_EQ(index["keyArray"], c.keys);
        EXPECT_EQ(index["nameArray"], c.names);
        EXPECT_EQ(index["oriCityEName"], c.english);
    }

    // Arrivals: rows are one entry per arrival name and English name, whatever else they hold.
    const json rows = {row("SHA", "重庆", "Chongqing"), row("PVG", "长沙", "Changsha"), row("PVG", "重庆", "Chongqing"),
                       row("SHA", "长沙", "Changsha"),  row("SHA", "长沙", "Chang Sha"), row("SHA", "大阪", "Osaka")};
    // The departure code is ignored here, so 重庆 from SHA and from PVG is one entry, while Changsha
    // and Chang Sha are two. 大阪 goes under D by its Chinese name, not under O.
    const json index = SpecialModel().returnEndCityKeyFromDic(rows);
    EXPECT_EQ(index["keyArray"], json({"C", "D"}));
    EXPECT_EQ(index["nameAndPinYin"], json({{"重庆  Chongqing", "长沙  Changsha", "长沙  Chang Sha"}, {"大阪  Osaka"}}));
    EXPECT_EQ(index["endPinYin"], json({{"Chongqing", "Changsha", "Chang Sha"}, {"Osaka"}}));
}

// A theme's rows: for each of its cities in the theme's order (a city named again brings nothing
// more), that city's rows in the reply's order.
TEST(SpecialRecords, ThemeRowsFollowTheThemeThenTheReply) {
    auto dest = [](json name) { return json{{"destCityName", std::move(name)}}; };
    // The fourth row has an empty arrival name and the fifth none at all; the selection treats
    // both as nameless.
    const json rows = {row("SHA", "成都", "Chengdu"), row("SHA", "长沙", "Changsha"), row("PVG", "成都", "Chengdu"),
                       row("PVG", "", ""), json{{"oriCityCode", "XXX"}}, row("SHA", "拉萨", "Lhasa")};
    auto codes = [](const json& out) {
        std::vector<std::string> c;
        for (const auto& r : out) c.push_back(foundation::values::stringValue(foundation::values::field(r, "oriCityCode")) + "-" +
                                              foundation::values::stringValue(foundation::values::field(r, "arrCityName")));
        return c;
    };
    // In the first case 长沙 leads because the theme names it first, though 成都 leads the reply. A
    // city's rows are listed only at its first naming, and a theme that is no list gives no rows
    // rather than an error.
    struct Case {
        const char* name;
        json theme;
        std::vector<std::string> shown;
    } cases[] = {
        {"theme order, then reply order", {dest("长沙"), dest("成都")}, {"SHA-长沙", "SHA-成都", "PVG-成都"}},
        {"a city named twice", {dest("成都"), dest("拉萨"), dest("成都"), dest("拉萨")}, {"SHA-成都", "PVG-成都", "SHA-拉萨"}},
        {"no such city", {dest("北京")}, {}},
        {"a city with no name meets the rows with none", {json::object(), dest(nullptr)}, {"PVG-", "XXX-"}},
        {"not a list", json::object(), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(codes(SpecialModel().getThemeDestCityListAndPriceFromeThemeArray(c.theme, rows)), c.shown);
    }
}

// The pickers and a theme's rows cost what their lists' length costs: each read from n rows and
// from 4n, half of them the same city again from the other airport, one theme city in ten.
TEST(SpecialRecords, PickersAndThemeRowsGrowWithTheirLists) {
    const char* const leads[] = {"长", "成", "重", "大", "广", "杭", "昆", "拉", "南", "上", "深", "武", "西", "厦"};
    auto city = [&](std::size_t i) { return std::string(leads[i % 14]) + "城" + std::to_string(i); };
    auto rows = [&](std::size_t n) {
        json out = json::array();
        // Two neighbouring rows share a city, SHA then PVG: rows 0 and 1 are city 0, rows 2 and 3
        // city 1, so an even n names n / 2 cities.
        for (std::size_t i = 0; i < n; ++i) out.push_back(row(i % 2 ? "PVG" : "SHA", city(i / 2), "City" + std::to_string(i / 2)));
        return out;
    };
    // The names an index lists, over all its letters.
    auto listed = [](const json& index) {
        std::size_t names = 0;
        for (const auto& letter : index["nameArray"]) names += letter.size();
        return names;
    };
    // prepare builds the input for a size and returns the reading alone as the work to run. Each
    // run also checks how much was listed, so a reading that drops entries can't pass for a quick
    // one.
    struct Case {
        const char* name;
        std::function<std::function<void()>(std::size_t)> prepare;
    } cases[] = {
        {"arrivals",
         [&](std::size_t n) { return [=, r = rows(n)] { EXPECT_EQ(listed(SpecialModel().returnEndCityKeyFromDic(r)), n / 2); }; }},
        {"departures",
         [&](std::size_t n) {
             json entries = json::array();
             for (std::size_t i = 0; i < n; ++i)
                 entries.push_back({{"oriCityName", city(i / 2)}, {"oriCityEName", "City" + std::to_string(i / 2)}});
             return [=] { EXPECT_EQ(listed(SpecialModel().returnFCityKeyFromDic(entries)), n / 2); };
         }},
        {"theme rows",
         [&](std::size_t n) {
             json theme = json::array();
             // For n = 2000 there are 1000 cities, of which 0, 10, 20 and so on make a theme of
             // 100; each has two rows, so 200 are listed.
             for (std::size_t i = 0; i < n / 2; i += 10) theme.push_back({{"destCityName", city(i)}});
             return [r = rows(n), theme] {
                 EXPECT_EQ(SpecialModel().getThemeDestCityListAndPriceFromeThemeArray(theme, r).size(), 2 * theme.size());
             };
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_LT(lanyu::testing::growthFromNTo4N(2000, c.prepare), lanyu::testing::kLinearGrowth);
    }
}

// One city named as often as it has rows: its rows once, at a cost that follows the theme and
// the rows, not their product.
TEST(SpecialRecords, ThemeNamingACityOftenListsItsRowsOnce) {
    // The worst case for matching city by city: size names and size rows, all 成都. With 1200 of
    // each, going through the rows again for every name would take 1,440,000 steps.
    auto theme = [](std::size_t size) {
        json cities = json::array(), rows = json::array();
        for (std::size_t i = 0; i < size; ++i) {
            cities.push_back({{"destCityName", "成都"}});
            rows.push_back(row(i % 2 ? "SHA" : "PVG", "成都", "Chengdu"));
        }
        return std::pair(std::move(cities), std::move(rows));
    };
    constexpr std::size_t n = 1200;
    const auto [cities, rows] = theme(n);
    const json listed = SpecialModel().getThemeDestCityListAndPriceFromeThemeArray(cities, rows);
    ASSERT_EQ(listed.size(), n);
    // Only repeated names are dropped, not repeated rows: the 600 equal rows from each airport are
    // all kept, in the reply's order.
    EXPECT_EQ(listed, rows);
    const double growth = lanyu::testing::growthFromNTo4N(n, [&](std::size_t size) {
        return [input = theme(size)] { SpecialModel().getThemeDestCityListAndPriceFromeThemeArray(input.first, input.second); };
    });
    EXPECT_LT(growth, lanyu::testing::kLinearGrowth) << "from " << n << " names and rows to " << 4 * n;
}

TEST(SpecialRecords, WeekLabelsCountFromTomorrow) {
    foundation::Locale::setTimeZoneId("Asia/Shanghai");
    foundation::ScopedManualClock clock;
    clock.setWallNow(DeviceCalendar::make(2027, 3, 1, 10, 0, 0));
    auto data = SpecialTicketData::initWithCoder(row("SHA", "成都", "Chengdu"));
    // The five ranges follow each other without a gap, the first from tomorrow. They end 7, 14,
    // 21, 28 and 89 days after today, 1 March: on 8, 15, 22 and 29 March and 29 May.
    struct Case {
        const char* language;
        std::vector<std::string> labels;
    } cases[] = {
        {"zh-Hans", {"(03月02日-03月08日)", "(03月09日-03月15日)", "(03月16日-03月22日)", "(03月23日-03月29日)",
                     "(03月30日-05月29日)"}},
        {"en", {"(02.Mar-08.Mar)", "(09.Mar-15.Mar)", "(16.Mar-22.Mar)", "(23.Mar-29.Mar)", "(30.Mar-29.May)"}},
    };
    // One record serves both languages, so the labels must follow the language set at the time of
    // the call.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        InternationalUtil::setUserlanguage(c.language);
        EXPECT_EQ(data->getDateArray(), c.labels);
    }
    // The language is still en here, yet the end dates keep the Chinese form with the year. The
    // begin date is today, a day before the first label starts.
    EXPECT_EQ(data->getEndTimeArray().back(), "2027年05月29日");
    EXPECT_EQ(data->getBegainDate(), "2027-03-01");
    InternationalUtil::setUserlanguage("zh-Hans");
}

TEST(ActivityFlightRecord, SeatsLeftDecideSoldOut) {
    // Of these only 12, a text of plain digits above zero, leaves the flight on sale; a number
    // that isn't text, a plus sign and a missing field all count as sold out.
    struct Case {
        const char* name;
        json remain;
        bool soldOut;
    } cases[] = {{"zero", "0", true}, {"letter", "A", true}, {"plus", "10+", true}, {"empty", "", true},
                 {"a number, not text", 5, true}, {"missing", nullptr, true}, {"twelve", "12", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        json params = {{"flightNo", "LY1"}};
        if (!c.remain.is_null()) params["remainNum"] = c.remain;
        const auto f = ActivityFlight::initWithParams(params);
        EXPECT_EQ(f.isSaleOut, c.soldOut);
        EXPECT_EQ(f.createFlight()->isSaleOut, c.soldOut);
    }
}

TEST(ActivityFlightRecord, FillRulesDayAndFlight) {
    foundation::Locale::setTimeZoneId("Asia/Shanghai");
    // The day comes from flightDateBJ, or from oriTimeBJ when that is absent; when neither can be
    // read it is empty.
    struct Case {
        json params;
        const char* day;
    } days[] = {{{{"flightDateBJ", "2015-03-08"}}, "03-08"},
                {{{"oriTimeBJ", "2015-03-08 07:30:00"}}, "03-08"},
                {{{"flightDateBJ", "soon"}, {"oriTimeBJ", "later"}}, ""}};
    for (const auto& c : days) EXPECT_EQ(ActivityFlight::initWithParams(c.params).orgDateDisplay, c.day);

    const auto f = ActivityFlight::initWithParams({{"destCityCode", "CTU"}, {"destAirportName", nullptr},
                                                   {"minSeatPriceWeb", "560.5"}, {"portPay", "50"}, {"punctuality", "87.5"},
                                                   {"minSeatName", "P1"}, {"minSeatPriceWebDisplay", "¥560.5"}});
    EXPECT_EQ(f.destAirportName, "") << "a text field is always set";
    EXPECT_FALSE(f.destCityName.has_value()) << "a kept field stays unset";
    EXPECT_DOUBLE_EQ(f.minSeatPrice, 560.5);
    const auto flight = f.createFlight();
    EXPECT_EQ(flight->routeFlag, 0);
    EXPECT_EQ(flight->toCityThreeCode, "CTU");
    EXPECT_EQ(flight->minCabinName, "P1");
    EXPECT_DOUBLE_EQ(flight->airportFee, 50);
    EXPECT_EQ(flight->airportFeeStr, "50");
    EXPECT_FLOAT_EQ(flight->punctuality, 87.5f);
    EXPECT_EQ(flight->priceDisplay, "¥560.5");
    // The flight carries only the cabin's name so far; the cabin itself is chosen later, on the
    // way to the order.
    EXPECT_FALSE(flight->chooseCabin.has_value());
}

// Take-off orders are orderings: flights without a readable time are equal and go last both ways.
TEST(ActivityFlightRecord, OrdersPutFlightsWithoutTakeOffLast) {
    foundation::Locale::setTimeZoneId("Asia/Shanghai");
    std::vector<ActivityFlight> flights;
    for (const json& p : {json{{"flightNo", "A"}, {"oriTimeBJ", "2027-03-08 09:00:00"}, {"minSeatPriceWeb", "500"}},
                          json{{"flightNo", "X"}}, json{{"flightNo", "B"}, {"oriTimeBJ", "2027-03-08 07:00:00"}},
                          json{{"flightNo", "Y"}, {"oriTimeBJ", "noon"}, {"minSeatPriceWeb", "500"}},
                          json{{"flightNo", "C"}, {"oriTimeBJ", "2027-03-08 11:00:00"}, {"minSeatPriceWeb", "300"}}})
        flights.push_back(ActivityFlight::initWithParams(p));
    // Sorts a copy, so each order starts from the same A X B Y C. The stable sort keeps that
    // sequence among flights that compare equal, which makes X before Y a fixed result.
    auto order = [&](int (ActivityFlight::*cmp)(const ActivityFlight&) const) {
        auto copy = flights;
        std::stable_sort(copy.begin(), copy.end(), [cmp](const auto& a, const auto& b) { return (a.*cmp)(b) < 0; });
        std::string out;
        for (const auto& f : copy) out += ActivityFlight::text(f.flightNo);
        return out;
    };
    EXPECT_EQ(order(&ActivityFlight::compareByTakeOffTime), "BACXY");
    EXPECT_EQ(order(&ActivityFlight::compareByTakeOffTimeDesc), "CABXY");
    // A missing price counts below 300, so X and B come first when rising and last when falling,
    // unlike flights without a take-off time. A and Y, both 500, keep their sequence.
    EXPECT_EQ(order(&ActivityFlight::compareByPrice), "XBCAY");
    EXPECT_EQ(order(&ActivityFlight::compareByPriceDesc), "AYCXB");
    EXPECT_EQ(flights[1].compareByTakeOffTime(flights[3]), 0);
    EXPECT_EQ(flights[0].compareByPrice(flights[3]), 0);
}

TEST(ActivityFlightQuery, ReturnLegAsksTheOtherDirection) {
    auto arg = ActivityFlightFilerArg::fromJson({{"oriCityCode", "SHA"}, {"destCityCode", "CTU"},
                                                 {"oriAirportCode", "PVG"}, {"destAirportCode", "TFU"}, {"resvType", 1}});
    // The direction turns only when resvType and querytype are both 1; in the third case a
    // resvType of 0 keeps SHA to CTU though querytype is 1. Cities and airports turn together.
    struct Case {
        int resvType, querytype;
        const char *ori, *dest, *oriAirport, *destAirport;
    } cases[] = {{1, 0, "SHA", "CTU", "PVG", "TFU"}, {1, 1, "CTU", "SHA", "TFU", "PVG"}, {0, 1, "SHA", "CTU", "PVG", "TFU"}};
    for (const auto& c : cases) {
        arg.resvType = c.resvType;
        arg.querytype = c.querytype;
        EXPECT_EQ(arg.oriCityCode(), c.ori);
        EXPECT_EQ(arg.destCityCode(), c.dest);
        EXPECT_EQ(arg.oriAirportCode(), c.oriAirport);
        EXPECT_EQ(arg.destAirportCode(), c.destAirport);
    }
    arg.setOriCityCode("PEK"); // stored under its own name whatever the leg
    EXPECT_EQ(arg.toJson()["oriCityCode"], "PEK");
    EXPECT_EQ(ActivityFlightFilerArg::fromJson(arg.toJson()).toJson(), arg.toJson());
}
} // namespace
