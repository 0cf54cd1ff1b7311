// What a city named many times costs the route network: it is kept once however often routes
// name it, in memory and in the archive. Measured in bytes (heap asked, file size), which a busy
// machine does not change, on one city with a long English name named n and 4n times.
#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "classes/refdata/route/AirlinesPicker.h"
#include "classes/refdata/route/LocalAirlinesPicker.h"
#include "classes/refdata/route/RouteArchive.h"
#include "classes/refdata/route/VersionBaseAirlinesCache.h"
#include "platform/foundation/KeyedArchiver.h"
#include "tests/classes/refdata/routes/RefdataTestSupport.h"
#include "tests/support/HeapAsked.h"

namespace {

using lanyu::testing::heapAskedBy;
using nlohmann::ordered_json;

// Long enough that one extra copy of the name outweighs the small records and entries a naming
// brings with it.
const std::string kLong(65536, 'e');
// The long text is the English name; 甲 is the name the routes use, J its initial and JJJ its code.
const std::string kLongRecord = kLong + " 甲 J JJJ GN CN";
constexpr std::size_t kN = 200;
// What one more copy of the city would cost at the least; a naming must cost well under it
// (a naming that adds a departure brings that departure's own record and entry too).
const double kOneCopy = static_cast<double>(kLong.size());

// Where a reply names the long city `count` times.
struct Naming {
    const char* name;
    std::function<void(refdatatest::ReplyBuilder&, std::size_t count)> shape;
};

const Naming kNamings[] = {
    {"in one departure's domestic list",
     [](refdatatest::ReplyBuilder& b, std::size_t count) { b.route("乙", std::vector<std::string>(count, "甲")); }},
    {"in one departure's area list",
     [](refdatatest::ReplyBuilder& b, std::size_t count) {
         // The domestic list stays empty, so the namings are counted in the international section
         // alone.
         b.route("乙", {}, {{"远方", std::vector<std::string>(count, "甲")}});
     }},
    {"once by each of many departures",
     [](refdatatest::ReplyBuilder& b, std::size_t count) {
         // 乙 needs a route of its own here too, since the tests ask for the destinations from 乙
         // and expect some.
         b.route("乙", {"甲"});
         for (std::size_t i = 0; i < count; ++i) {
             const std::string n = std::to_string(i);
             // Each step adds a departure with its own key, name and code (d0, 丙0, D0), so none
             // replaces another and each names 甲 once.
             b.city("d" + n, "D" + n + " 丙" + n + " B D" + n + " GN CN").route("丙" + n, {"甲"});
         }
     }},
};

std::string replyNaming(const Naming& naming, std::size_t count) {
    refdatatest::ReplyBuilder b;
    // Both cities are hot, but 乙 is the departure in these tests, so the hot list of its
    // destinations holds 甲 alone.
    b.city("1", kLongRecord, true).city("2", "Yi 乙 Y YYY GN CN", true);
    naming.shape(b, count);
    return b.body();
}

// What the work asks of the heap for each naming added from n to 4n.
double perNaming(const std::function<std::size_t(std::size_t count)>& measure) {
    // Taking the difference of two sizes cancels fixed costs, including the one copy of the long
    // name that has to exist. With kN = 200 the counts are 200 and 800, so the growth is shared
    // among 600 namings.
    const std::size_t small = measure(kN), large = measure(4 * kN);
    // The sizes are unsigned, so the comparison comes first: without it a smaller second figure
    // would wrap to a huge number.
    return large > small ? static_cast<double>(large - small) / (3 * kN) : 0.0;
}

// The destinations the query screen lists from 乙.
std::optional<CityDirectory> fromYi(const AirlinesInfo& net) {
    return net.getToCitysWithLC(net.getCityInfoByThreeCode("YYY"));
}

// Every place that lists a city, as the screens read it.
std::vector<const DestCity*> listings(const CityDirectory& d) {
    // Collects addresses, not copies, so callers can tell one shared city from several equal ones.
    // The pointers lead to cities reached through d, so d has to outlive their use.
    std::vector<const DestCity*> out;
    auto add = [&](const CityList& list) {
        // The reference binds to the city an entry stands for, so the address taken is that of the
        // city and not of the list entry.
        for (const DestCity& c : list) out.push_back(&c);
    };
    add(d.hot);
    for (const auto& [key, list] : d.domestic) add(list);
    for (const auto& [key, list] : d.international) add(list);
    return out;
}

TEST(RouteSharing, ACityNamedOftenIsParsedAndListedOnce) {
    for (const auto& naming : kNamings) {
        SCOPED_TRACE(naming.name);
        auto picker = AirlinesPicker::initSingletonInstance();
        const double asked = perNaming([&](std::size_t count) {
            // Built outside the measured block, since the reply text itself grows with the count
            // and would blur the result.
            const std::string body = replyNaming(naming, count);
            return heapAskedBy([&] {
                picker->parseDataForAirline(body);
                ASSERT_TRUE(fromYi(*picker->airlines()));
                // The two queries are measured along with parsing, so a copy made while listing
                // destinations would count as well.
                ASSERT_TRUE(picker->getFristToCityByFromCity(picker->airlines()->getCityInfoByThreeCode("YYY")));
            });
        });
        // One copy for each naming would give at least 65536 bytes, twice the limit of 32768.
        EXPECT_LT(asked, kOneCopy / 2);
    }
}

TEST(RouteSharing, EveryListOfTheNetworkHoldsTheOneCity) {
    auto picker = AirlinesPicker::initSingletonInstance();
    picker->parseDataForAirline(replyNaming(kNamings[0], 3));
    auto net = picker->airlines();
    ASSERT_TRUE(net);
    auto to = fromYi(*net);
    ASSERT_TRUE(to);
    // As many rows as the reply names it, and the hot row: the screen's lists are unchanged.
    const auto rows = listings(*to);
    // Three rows come from the domestic list, which names 甲 three times, and one from the hot
    // list.
    ASSERT_EQ(rows.size(), 4u);
    const DestCity& byName = net->cityOfNameDict().at("甲");
    const DestCity& byCode = net->cityOfThreeCodeDict().at("JJJ");
    const DestCity& lettered = net->localCitysDict().domestic.at("J").at(0);
    // 甲 has the first key in the reply, so it is the first hot city.
    const DestCity& hot = net->localCitysDict().hot.at(0);
    EXPECT_EQ(byName.engName, kLong);
    // Equal addresses prove sharing; comparing the contents would also pass for separate copies.
    EXPECT_EQ(std::count(rows.begin(), rows.end(), &byName), 4);
    for (const DestCity* c : {&byCode, &lettered, &hot}) EXPECT_EQ(c, &byName);
}

TEST(RouteSharing, TheArchiveWritesACityOnceAndReadsBackShared) {
    for (const auto& naming : kNamings) {
        SCOPED_TRACE(naming.name);
        const auto path = VersionBaseAirlinesCache::archivePath();
        std::size_t bytes[2] = {};
        auto measure = [&](std::size_t count) {
            const std::string body = replyNaming(naming, count);
            std::size_t asked = heapAskedBy([&] {
                // Two things are checked: that a result came back at all, and that it is true.
                auto written = VersionBaseAirlinesCache::initSingletonInstance()->parseDataAndSaveInLocalFile(path, body);
                ASSERT_TRUE(written && *written);
            });
            // The index is 0 for the first run with 200 namings and 1 for the run with 800. The
            // size is taken after the archive is written and before it is loaded below.
            bytes[count != kN] = std::filesystem::file_size(path);
            // Loading is added to the same figure, so a copy made for each naming on either the
            // way out or the way back breaks the limit.
            asked += heapAskedBy([&] { LocalAirlinesPicker::initSingletonInstance()->initLocalCityAndAirlinesInfo(); });
            return asked;
        };
        // Has to come before the file size check, because running measure is what fills bytes.
        EXPECT_LT(perNaming(measure), kOneCopy / 2);
        EXPECT_LT(static_cast<double>(bytes[1] - bytes[0]) / (3 * kN), kOneCopy / 2);

        // These are the tables of the last load, the archive with 4 * kN namings.
        auto tables = LocalAirlinesPicker::initSingletonInstance()->tables();
        ASSERT_TRUE(tables);
        AirlinesInfo net(*tables);
        auto to = fromYi(net);
        ASSERT_TRUE(to);
        const DestCity& one = net.cityOfNameDict().at("甲");
        EXPECT_EQ(one.engName, kLong);
        const auto rows = listings(*to);
        // Counts rows that have the code of 甲 but another address, which would be separate copies.
        // Rows of other cities do not matter.
        EXPECT_EQ(std::count_if(rows.begin(), rows.end(),
                                [&](const DestCity* c) { return c->threeCode == "JJJ" && c != &one; }),
                  0);
    }
}

// The archive as releases before the city list wrote it: every mention a whole city.
foundation::Value olderArchive(const AirlinesTables& t) {
    using foundation::Value;
    // Writes each entry out in full, even when several entries share one city, so the sharing is
    // lost on purpose.
    auto list = [](const CityList& l) {
        Value::Array a;
        for (const DestCity& c : l) a.push_back(c.encode());
        return Value(a);
    };
    auto sections = [&](const CitySections& s) {
        Value::Dictionary d;
        for (const auto& [key, l] : s) d[key] = list(l);
        return Value(d);
    };
    auto index = [](const CityIndex& i) {
        Value::Dictionary d;
        // The cast gets the city out of the index entry, so that the city itself is encoded.
        for (const auto& [key, c] : i) d[key] = static_cast<const DestCity&>(c).encode();
        return Value(d);
    };
    Value::Dictionary routes;
    for (const auto& [code, entry] : t.localAirlinesDict)
        routes[code] = Value::Dictionary{{"domestic", sections(entry.domestic)}, {"international", sections(entry.international)}};
    // There is no "AirlineCitysOfFormat" entry here, the key that holds the city list in the
    // archives of the last test.
    return Value::Dictionary{{"AirlineCityDictOfFormat",
                              Value::Dictionary{{"AirlineCityDictOfDomestic", sections(t.localCitysDict.domestic)},
                                                {"AirlineCityDictOfInternational", sections(t.localCitysDict.international)},
                                                {"AirlineCityDictOfName", index(t.cityOfNameDict)},
                                                {"AirlineCityDictOfThreeCode", index(t.cityOfThreeCodeDict)},
                                                {"AirlineCityDictOfDomesticHot", list(t.localCitysDict.hot)}}},
                             {"AirlinesDictOfFormat", routes},
                             {"AirlineCompany", "Lanyu"},
                             {"AirlineVersion", "true"}};
}

TEST(RouteSharing, AnOlderArchiveIsReadWithEachCityOnceAndRewrittenSmall) {
    auto picker = AirlinesPicker::initSingletonInstance();
    picker->parseDataForAirline(replyNaming(kNamings[0], 3));
    const AirlinesTables& t = picker->airlines()->tables();
    const AirlinesTables back = RouteArchive::decode(olderArchive(t));
    // Compares contents; the pointer checks below show that equal cities were also joined into
    // one.
    EXPECT_EQ(back, t);
    const CityList& to = back.localAirlinesDict.at("YYY").domestic.at("J");
    ASSERT_EQ(to.size(), 3u);
    // The archive mentions 甲 in full seven times: three times in the routes, and once each under
    // its letter, by name, by code and as a hot city. Four of those places are compared here.
    const DestCity& first = to.front();
    for (const DestCity* c : {&static_cast<const DestCity&>(to.back()),
                              &static_cast<const DestCity&>(back.cityOfNameDict.at("甲")),
                              &static_cast<const DestCity&>(back.localCitysDict.hot.at(0))})
        EXPECT_EQ(c, &first);
    const std::string rewritten = foundation::KeyedArchiver::archivedData(RouteArchive::encode(back, "Lanyu", "true"));
    // The limit of two names, 131072 bytes, leaves room for one full copy and the small entries,
    // but not for a second copy.
    EXPECT_LT(rewritten.size(), 2 * kLong.size());
}

TEST(RouteSharing, AnArchiveNamingACityItsListLacksIsRefused) {
    using foundation::Value;
    const Value city = DestCity("北京", "Beijing", "PEK", "BJ").encode();
    // Builds the smallest archive that has a city list and something pointing into it: the hot
    // entries are positions in that list, counted from 0.
    auto archive = [&](Value list, Value hot) {
        return Value::Dictionary{{"AirlineCitysOfFormat", std::move(list)},
                                 {"AirlineCityDictOfFormat", Value::Dictionary{{"AirlineCityDictOfDomesticHot", std::move(hot)}}}};
    };
    // A sound archive is read first, so the failures below come from the one thing each changes.
    // Both zeros stand for the same city.
    const AirlinesTables good = RouteArchive::decode(archive(Value::Array{city}, Value::Array{0, 0}));
    ASSERT_EQ(good.localCitysDict.hot.size(), 2u);
    EXPECT_EQ(good.localCitysDict.hot[0]->threeCode, "PEK");
    EXPECT_TRUE(good.localCitysDict.hot[0].sameAs(good.localCitysDict.hot[1]));

    // The list holds one city in the first three cases, so 0 is the only valid position. The text
    // "0" must not pass for a number, and the last three cases spoil the list itself while the
    // position stays 0.
    const std::pair<const char*, Value> bad[] = {
        {"past the end", archive(Value::Array{city}, Value::Array{1})},
        {"negative", archive(Value::Array{city}, Value::Array{-1})},
        {"a text in place of a city", archive(Value::Array{city}, Value::Array{"0"})},
        {"a list that is not a list", archive(Value("cities"), Value::Array{0})},
        {"a listed city that is not a city", archive(Value::Array{7}, Value::Array{0})},
        {"no list at all", archive(Value(), Value::Array{0})},
    };
    for (const auto& [name, root] : bad) {
        SCOPED_TRACE(name);
        EXPECT_THROW(RouteArchive::decode(root), std::runtime_error);
    }
}

} // namespace
