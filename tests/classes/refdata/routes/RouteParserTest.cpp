// The route reply parser and the queries of a loaded network.
#include <gtest/gtest.h>

#include "classes/common/NamedException.h"
#include "classes/refdata/route/AirlinesPicker.h"
#include "classes/refdata/route/RouteArchive.h"
#include "classes/refdata/route/RouteNetworkBuilder.h"
#include "tests/classes/refdata/routes/RefdataTestSupport.h"
#include "tests/support/Growth.h"
#include "tests/support/SharedState.h"

namespace {

using refdatatest::ReplyBuilder;

// Reads the body through the shared picker and returns the network it then holds. A body that
// changes nothing would hand back the network of an earlier call, so tests that parse several
// replies drop the picker in between.
std::shared_ptr<const AirlinesInfo> parse(const std::string& body) {
    auto picker = AirlinesPicker::initSingletonInstance();
    picker->parseDataForAirline(body);
    return picker->airlines();
}

// Keeps the order and the repeats of the list, so one comparison checks sorting and duplicates
// together.
std::vector<std::string> codes(const CityList& list) {
    std::vector<std::string> out;
    for (const DestCity& c : list) out.push_back(c.threeCode);
    return out;
}

// One case: shape alters the small network before it is turned into text, and check looks at the
// network parsed from it.
struct ParseCase {
    const char* name;
    std::function<void(ReplyBuilder&)> shape;
    std::function<void(const AirlinesInfo&)> check;
};

TEST(RouteParser, RecordsRoutesAndHotCities) {
    const ParseCase cases[] = {
        {"three fields are skipped, four leave area and country unset, six set them",
         [](ReplyBuilder& b) {
             // Fields are split at spaces. Wuhan has three and so no code, Xian has four and ends
             // with its code XIY, and Kunming has a seventh, "extra", which leaves the first six
             // as they are.
             b.city("a", "Wuhan 武汉 WH").city("b", "Xian 西安 XA XIY").city("c", "Kunming 昆明 KM KMG GN CN extra");
         },
         [](const AirlinesInfo& n) {
             EXPECT_FALSE(n.getThreeCodeByCityName("武汉"));
             auto xian = n.getCityInfoByThreeCode("XIY");
             ASSERT_TRUE(xian);
             EXPECT_EQ(xian->name, "西安");
             EXPECT_EQ(xian->areaName, "");
             EXPECT_EQ(xian->contryName, "");
             auto kunming = n.getCityInfoByThreeCode("KMG");
             ASSERT_TRUE(kunming);
             EXPECT_EQ(kunming->areaName, "GN");
             EXPECT_EQ(kunming->contryName, "CN");
         }},
        {"the END entry and a code in place of a name give no routes",
         [](ReplyBuilder& b) { b.route("END", {"北京"}).route("CAN", {"北京"}); },
         [](const AirlinesInfo& n) {
             // Departures are looked up by city name, so "CAN" finds nothing although Guangzhou
             // has that code.
             EXPECT_FALSE(n.isFromCityInLocalAirlines("CAN"));
             // The three are the departures of smallNetwork(): Beijing, Shanghai and Hong Kong.
             EXPECT_EQ(n.localAirlinesDict().size(), 3u);
         }},
        {"a hot key missing from domestic adds no hot city",
         [](ReplyBuilder& b) { b.hot["nowhere"] = "1"; },
         [](const AirlinesInfo& n) { EXPECT_EQ(codes(n.localCitysDict().hot), (std::vector<std::string>{"PEK", "SHA"})); }},
        {"a duplicate code: the letter list keeps the first, the code index the last",
         [](ReplyBuilder& b) { b.city("9", "Shanghai2 上海虹桥 SH SHA GN CN"); },
         [](const AirlinesInfo& n) {
             // Key "9" comes after key "2" in the reply, so 上海 is met first and holds the place
             // under S, while 上海虹桥 overwrites it in the code index.
             const auto& s = n.localCitysDict().domestic.at("S");
             ASSERT_EQ(s.size(), 1u);
             EXPECT_EQ(s[0]->name, "上海");
             EXPECT_EQ(n.getCityInfoByThreeCode("SHA")->name, "上海虹桥");
         }},
        {"repeats of a code within a letter keep the first met; another letter files the code again",
         [](ReplyBuilder& b) {
             b.city("4", "Sanya 三亚 SY SYX GN CN")
                 .city("5", "Shantou 汕头 S SWA GN CN")
                 .city("6", "Sanya2 三亚湾 SY SYX GN CN")
                 .city("7", "Yazhou 崖州 YZ SYX GN CN")
                 .city("8", "Suzhou 苏州 SY SZV GN CN", true)
                 .city("9", "Swatow 汕头港 S SWA GN CN");
         },
         [](const AirlinesInfo& n) {
             const auto& s = n.localCitysDict().domestic.at("S");
             // Under S the reply gives SHA (SH), SYX (SY), SWA (S), SYX again, SZV (SY) and SWA
             // again. Both repeats fall out, and sorting by initials gives S, SH, SY, SY. SYX and
             // SZV tie and stay in the order they were met.
             EXPECT_EQ(codes(s), (std::vector<std::string>{"SWA", "SHA", "SYX", "SZV"}));
             EXPECT_EQ(s[0]->name, "汕头");
             EXPECT_EQ(s[2]->name, "三亚");
             // 崖州 has the code SYX too, but its initials YZ put it under Y, where that code is
             // new.
             EXPECT_EQ(codes(n.localCitysDict().domestic.at("Y")), (std::vector<std::string>{"SYX"}));
             EXPECT_EQ(codes(n.localCitysDict().hot), (std::vector<std::string>{"PEK", "SHA", "SZV"}));
         }},
        {"a lower-case initial files under the upper-case letter, lists sorted by initials",
         [](ReplyBuilder& b) { b.city("4", "Guilin 桂林 gl KWL GN CN").route("北京", {"广州", "桂林", "上海", "上海"}); },
         [](const AirlinesInfo& n) {
             // Plain byte order: "GZ" sorts before "gl".
             EXPECT_EQ(codes(n.localCitysDict().domestic.at("G")), (std::vector<std::string>{"CAN", "KWL"}));
             // The shape's route() call replaced Beijing's destinations, so only 广州, 桂林 and 上海
             // twice are expected here.
             const auto& to = n.localAirlinesDict().at("PEK").domestic;
             // Destination lists keep repeats, unlike the lettered city lists, which drop a second
             // use of a code.
             EXPECT_EQ(codes(to.at("S")), (std::vector<std::string>{"SHA", "SHA"})); // listed twice
             EXPECT_EQ(codes(to.at("G")), (std::vector<std::string>{"CAN", "KWL"}));
             EXPECT_EQ(to.count("g"), 0u);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh picker for each case, so a reply that failed to load cannot be hidden by the
        // network of the case before.
        lanyu::testing::dropShared<AirlinesPicker>();
        auto b = refdatatest::smallNetwork();
        c.shape(b);
        auto net = parse(b.body());
        ASSERT_TRUE(net);
        c.check(*net);
    }
}

// Reading a network costs what its reply's size costs: from n domestic cities to 4n, one code in
// ten filed twice under its letter (the second left out), one city in ten hot.
TEST(RouteParser, ReadingGrowsWithTheNetwork) {
    auto body = [](std::size_t n) {
        std::string domestic, hot;
        for (std::size_t i = 0; i < n; ++i) {
            // Every tenth city takes the code of the one before it: i = 9 gets code 8, and i = 19
            // gets 18. The letter below is worked out from the same number, so the repeat lands
            // under the same letter and is dropped there.
            const std::size_t code = i % 10 == 9 ? i - 1 : i;
            const std::string key = "\"" + std::to_string(i) + "\"";
            domestic += (i ? "," : "") + key + ":\"City" + std::to_string(i) + " 城" + std::to_string(i) + " " +
                        static_cast<char>('A' + code % 26) + "X C" + std::to_string(code) + " GN CN\"";
            // Hot keys are 0, 10, 20 and so on, which are not among the repeated ones, so each
            // keeps its own code.
            if (i % 10 == 0) hot += (hot.empty() ? "" : ",") + key + ":\"1\"";
        }
        return R"([{"domestic":{)" + domestic + R"(},"international":{},"domesticHotCitys":{)" + hot +
               R"(}},{"enabled":"true","flights":{}}])";
    };
    const double growth = lanyu::testing::growthFromNTo4N(2000, [&](std::size_t n) {
        // The text is built when the closure is made, so running the closure covers parsing and
        // the checks but not the building of the reply.
        return [n, text = body(n)] {
            auto net = parse(text);
            ASSERT_TRUE(net);
            std::size_t filed = 0;
            for (const auto& [letter, list] : net->localCitysDict().domestic) filed += list.size();
            // For n = 2000 this is 1800 cities filed and 200 hot ones; for 8000 it is 7200 and
            // 800. The counts show that the work was really done at both sizes.
            EXPECT_EQ(filed, n - n / 10);
            EXPECT_EQ(net->localCitysDict().hot.size(), n / 10);
        };
    });
    EXPECT_LT(growth, lanyu::testing::kLinearGrowth);
}

TEST(RouteParser, EnabledOtherThanTrueGivesCitiesButNoRoutes) {
    // "TRUE" shows that the comparison is case-sensitive, and the unset value leaves the key out
    // of the reply.
    for (std::optional<std::string> enabled : {std::optional<std::string>("false"), std::optional<std::string>("TRUE"),
                                               std::optional<std::string>()}) {
        lanyu::testing::dropShared<AirlinesPicker>();
        auto b = refdatatest::smallNetwork();
        b.enabled = enabled;
        auto net = parse(b.body());
        ASSERT_TRUE(net);
        EXPECT_TRUE(net->getCityInfoByThreeCode("PEK"));
        // isEmpty() speaks of routes, not cities: Beijing was just found by its code in the same
        // network.
        EXPECT_TRUE(net->isEmpty());
        EXPECT_FALSE(net->getFromCitysWithLC());
    }
}

TEST(RouteParser, BadRepliesKeepTheNetworkHeldBefore) {
    auto picker = AirlinesPicker::initSingletonInstance();
    picker->parseDataForAirline(refdatatest::smallNetwork().body());
    auto before = picker->airlines();
    ASSERT_TRUE(before);

    // In turn: text that is not JSON, an array with one element instead of two, an object at the
    // top level, and a number where a city record belongs.
    for (const std::string body : {"not json", "[{}]", "{\"a\":1}", R"([{"domestic":{"1":5}},{"enabled":"true"}])"}) {
        SCOPED_TRACE(body);
        try {
            picker->parseDataForAirline(body);
            ADD_FAILURE() << "no failure";
        } catch (const NamedException& e) {
            EXPECT_EQ(e.name(), "");
            EXPECT_EQ(e.reason(), "解析失败");
        }
        // Compares pointers, so the picker must still hold the very same network and not an equal
        // one built again.
        EXPECT_EQ(picker->airlines(), before);
    }
    // Empty elements and an empty body change nothing and raise nothing.
    picker->parseDataForAirline(std::string(R"([{}, {"enabled":"true"}])"));
    picker->parseDataForAirline(std::string());
    EXPECT_EQ(picker->airlines(), before);
}

TEST(RouteNetworkQueries, DirectoriesOfDeparturesAndDestinations) {
    auto net = parse(refdatatest::smallNetwork().body());
    ASSERT_TRUE(net);

    auto from = net->getFromCitysWithLC();
    ASSERT_TRUE(from);
    EXPECT_EQ(codes(from->hot), (std::vector<std::string>{"PEK", "SHA"}));
    EXPECT_EQ(from->domestic.count("G"), 0u); // Guangzhou has no routes of its own
    // Hong Kong is listed since it has a route of its own; Tokyo is only a destination, so its
    // area is missing altogether.
    EXPECT_EQ(codes(from->international.at("港澳台")), std::vector<std::string>{"HKG"});
    EXPECT_EQ(from->international.count("日韩"), 0u);

    auto beijing = net->getCityInfoByThreeCode("PEK");
    auto to = net->getToCitysWithLC(beijing);
    ASSERT_TRUE(to);
    // Beijing and Shanghai are both hot, but Beijing is the departure, which leaves SHA.
    EXPECT_EQ(codes(to->hot), std::vector<std::string>{"SHA"}); // never the departure itself
    EXPECT_EQ(codes(to->international.at("港澳台")), std::vector<std::string>{"HKG"});
    auto home = net->getInternalToCitys(beijing);
    ASSERT_TRUE(home);
    // Beijing does fly to Hong Kong, so the empty section comes from the query and not from the
    // data.
    EXPECT_TRUE(home->international.empty());

    EXPECT_FALSE(net->getToCitysWithLC(net->getCityInfoByThreeCode("CAN"))); // none, not empty
    EXPECT_FALSE(net->getToCitysWithLC(std::nullopt));
    // Tokyo is in Shanghai's international section, so the check covers both sections. Guangzhou
    // is a known city, but Shanghai has no route to it.
    EXPECT_TRUE(net->isDestCityInLocalAirlines("SHA", "TYO"));
    EXPECT_FALSE(net->isDestCityInLocalAirlines("SHA", "CAN"));
    EXPECT_EQ(net->getThreeCodeByCityName("东京"), "TYO");
    EXPECT_FALSE(net->getThreeCodeByCityName(""));
}

TEST(RouteArchiveFormat, TablesSurviveTheRoundTrip) {
    auto picker = AirlinesPicker::initSingletonInstance();
    picker->parseDataForAirline(refdatatest::smallNetwork().body());
    // t refers into the network held by the picker, so nothing may replace that network before the
    // last use of t.
    const AirlinesTables& t = picker->airlines()->tables();
    auto back = RouteArchive::decode(RouteArchive::encode(t, "Lanyu", "true"));
    EXPECT_EQ(back, t);
    EXPECT_EQ(RouteArchive::encode(back, "Lanyu", "true"), RouteArchive::encode(t, "Lanyu", "true"));
    EXPECT_EQ(back.cityOfThreeCodeDict.at("HKG")->contryName, "GAT");
    // A text where the route dictionary belongs has to raise an error instead of being read as no
    // routes.
    EXPECT_THROW(RouteArchive::decode(foundation::Value::Dictionary{{"AirlinesDictOfFormat", "x"}}),
                 std::runtime_error);
}

} // namespace
