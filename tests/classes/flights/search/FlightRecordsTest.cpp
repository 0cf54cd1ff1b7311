#include <gtest/gtest.h>

#include "classes/flights/search/DestCity.h"
#include "classes/flights/search/Flight.h"
#include "classes/flights/search/FlightCalendar.h"
#include "classes/flights/search/FlightFactory.h"
#include "classes/flights/search/FlightQueryArgs.h"
#include "hostsim/protocol/HostCipher.h"
#include "platform/foundation/KeyedArchiver.h"
#include "tests/support/TestDeployment.h"

namespace {
using nlohmann::json;

TEST(FlightRecordsTest, TheLegFollowsQueryAndTripType) {
    struct Case {
        int querytype, resvType;
        const char *from, *to, *date, *goDate;
    };
    const Case cases[] = {
        {0, 0, "PEK", "SHA", "2027-01-15", ""},           {0, 1, "PEK", "SHA", "2027-01-15", ""},
        {1, 1, "SHA", "PEK", "2027-01-20", "2027-01-15"}, {1, 0, "SHA", "PEK", "2027-01-20", ""},
        {1, 2, "PEK", "SHA", "2027-01-15", ""},           {2, 1, "", "", "", ""},
        {2, 2, "PEK", "SHA", "2027-01-15", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "querytype " << c.querytype << " resvType " << c.resvType);
        FlightFilterArg a;
        a.fromCityThreeCode = "PEK";
        a.toCityThreeCode = "SHA";
        a.firstDate = "2027-01-15";
        a.secondDate = "2027-01-20";
        a.querytype = c.querytype;
        a.resvType = c.resvType;
        EXPECT_EQ(a.getFromCityThreeCode(), c.from);
        EXPECT_EQ(a.getToCityThreeCode(), c.to);
        EXPECT_EQ(a.getTakeOffDate(), c.date);
        EXPECT_EQ(a.getGoDate(), c.goDate);
    }
    FlightFilterArg reservation;
    reservation.bookSpeak = "bookSpeak";
    reservation.channelId = "7";
    reservation.cabin = "1";
    const auto copy = reservation.copy();
    EXPECT_FALSE(copy.bookSpeak);
    EXPECT_FALSE(copy.channelId);
    EXPECT_EQ(copy.cabin, "1");
}

// Cities are one place when name, English name and code agree; a city missing any of them is
// no known place and equals none, itself included.
TEST(FlightRecordsTest, CitiesMissingANameOrCodeEqualNoCity) {
    const DestCity beijing("北京", "Beijing", "PEK", "BJ");
    DestCity otherArea = beijing;
    otherArea.areaName = "GJ";
    EXPECT_TRUE(beijing == otherArea) << "the area takes no part";
    struct Case {
        DestCity a, b;
    };
    for (const auto& c : {Case{DestCity("", "Beijing", "PEK", "BJ"), DestCity("", "Beijing", "PEK", "BJ")},
                          Case{DestCity("北京", "", "PEK", "BJ"), DestCity("北京", "", "PEK", "BJ")},
                          Case{DestCity("北京", "Beijing", "", "BJ"), DestCity("北京", "Beijing", "", "BJ")},
                          Case{DestCity(), DestCity()}, Case{DestCity("北京", "Beijing", "", "BJ"), beijing}}) {
        EXPECT_FALSE(c.a == c.b) << c.a.name << "/" << c.a.engName << "/" << c.a.threeCode;
        EXPECT_FALSE(c.a == c.a);
    }
}

TEST(FlightRecordsTest, LowestFareDateIsSentAsEightDigitsOrNothing) {
    const std::pair<const char*, const char*> cases[] = {
        {"2027-01-15", "20270115"}, {"null", ""}, {"NULL", ""}, {"  ", ""}, {"20270115", ""}, {"2027/01/15x", ""},
    };
    for (const auto& [stored, sent] : cases) {
        SCOPED_TRACE(stored);
        auto a = MinPriceOfSpecSegArg::initWithAll("PEK", "SHA", "", "", stored, 1);
        EXPECT_EQ(a.flightDate(), sent);
    }
}

Flight flightAt(const std::string& time, double price = 0, float punctuality = 0, const std::string& no = "") {
    Flight f;
    f.takeoffTime = time;
    f.minCabinPrice = price;
    f.punctuality = punctuality;
    f.NO0 = no.empty() ? time : no;
    return f;
}

TEST(FlightRecordsTest, SortingPutsUnusableTimesAtTheEndAndKeepsEqualFlightsInOrder) {
    // Many unusable times among usable ones: a comparator that is no strict weak order would
    // let the sort run off the range here.
    std::vector<Flight> flights;
    const char* times[] = {"", "09:30", "x", "07:05", "1:2:3", ":15", "09:", "07:05", "", "23:59", "nope"};
    for (int round = 0; round < 4; ++round)
        for (const char* t : times) flights.push_back(flightAt(t, 0, 0, std::to_string(flights.size()) + "@" + t));
    auto up = flights;
    Flight::sortFlights(up, 0);
    std::vector<std::string> usable;
    for (const auto& f : up) usable.push_back(f.takeoffTime);
    // A time without minutes goes after the same hour with minutes.
    const std::vector<std::string> head = {"07:05", "07:05", "07:05", "07:05", "07:05", "07:05", "07:05", "07:05",
                                           "09:30", "09:30", "09:30", "09:30", "09:",   "09:",   "09:",   "09:",
                                           "23:59", "23:59", "23:59", "23:59"};
    EXPECT_EQ(std::vector<std::string>(usable.begin(), usable.begin() + 20), head);
    // The unusable ones follow in their first order.
    EXPECT_EQ(up[20].NO0, "0@");
    EXPECT_EQ(up[21].NO0, "2@x");

    auto down = flights;
    Flight::sortFlights(down, 1);
    EXPECT_EQ(down[0].NO0, "0@") << "unusable times lead the descending order";
    EXPECT_EQ(down.back().takeoffTime, "07:05");

    struct Case {
        Flight a, b;
        int (*cmp)(const Flight&, const Flight&);
        int expected;
    };
    const Case cases[] = {
        {flightAt("", 1), flightAt("", 2), Flight::compareByTakeOffTime, 0},
        {flightAt("ab"), flightAt("09:00"), Flight::compareByTakeOffTime, 1},
        {flightAt("ab"), flightAt("09:00"), Flight::compareByTakeOffTimeDesc, -1},
        {flightAt("08:00", 500), flightAt("09:00", 500), Flight::compareByPrice, 0},
        {flightAt("08:00", 500), flightAt("09:00", 500), Flight::compareByPriceDesc, 0},
        {flightAt("08:00", 600), flightAt("09:00", 500), Flight::compareByPrice, 1},
        {flightAt("08:00", 600), flightAt("09:00", 500), Flight::compareByPriceDesc, -1},
        {flightAt("08:00", 0, 0.9f), flightAt("09:00", 0, 0.9f), Flight::compareByPunctuality, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.a.takeoffTime + " / " + c.b.takeoffTime);
        EXPECT_EQ(c.cmp(c.a, c.b), c.expected);
    }
}

TEST(FlightRecordsTest, CabinOrderPutsSpecialLevelFirstAndEqualsCompareEqual) {
    auto cabin = [](const char* flag, double price) {
        FlightCabin c;
        c.cabinFlag = flag;
        c.salePrice = price;
        return c;
    };
    struct Case {
        FlightCabin a, b;
        int expected;
    };
    const Case cases[] = {
        {cabin("S", 900), cabin("Y", 100), -1}, {cabin("Y", 100), cabin("S", 900), 1},
        {cabin("S", 100), cabin("S", 900), 0},  {cabin("Y", 500), cabin("F", 500), 0},
        {cabin("Y", 400), cabin("F", 500), -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.a.cabinFlag + std::to_string(c.a.salePrice) + " " + c.b.cabinFlag);
        EXPECT_EQ(FlightCabin::compare(c.a, c.b), c.expected);
    }
    const std::pair<const char*, std::pair<bool, bool>> names[] = {
        {"p1", {true, true}}, {"P2", {false, true}}, {"r4", {false, true}}, {"R5", {false, false}}, {"", {false, false}},
    };
    for (const auto& [name, expected] : names) {
        SCOPED_TRACE(name);
        FlightCabin c;
        c.cabinName = name;
        EXPECT_EQ(c.isSpecialPrice(), expected.first);
        EXPECT_EQ(c.isLowerDiscount(), expected.second);
    }
}

TEST(FlightRecordsTest, ChosenCabinComesFromTheCheapestFareOrAFare) {
    Flight f;
    EXPECT_EQ(f.getChooseCabinName(), "");
    EXPECT_EQ(f.getChooseCabinAdultPrice(), 0);
    f.cabinLevel = "Y";
    f.minCabinName = "R1";
    f.minCabinPrice = 620;
    f.priceDisplay = "￥620";
    f.saleSegId = "SEG1";
    f.subProdId = "SUB1";
    f.routeAreaFlag = "1";
    f.chooseCheapestCabin();
    EXPECT_EQ(f.getChooseCabinName(), "R1");
    EXPECT_EQ(f.getChooseCabinLabel(), "Y");
    EXPECT_EQ(f.getChooseCabinAdultPrice(), 620);
    EXPECT_EQ(f.chooseCabin->displayPrice, "￥620");

    MoreCabin fare;
    fare.cabinLevel = "C";
    fare.cabinName = "C";
    fare.cabinPrice = 2000;
    fare.cabinPriceDisplay = "￥2000";
    fare.saleSegId = "SEG2"; // no sub-product: the earlier one stays
    f.chooseCabinFrom(fare);
    EXPECT_EQ(f.getChooseCabinName(), "C");
    EXPECT_EQ(f.getChooseCabinAdultPrice(), 2000);
    EXPECT_EQ(f.chooseCabin->saleSegId, "SEG2");
    EXPECT_EQ(f.chooseCabin->subProdId, "SUB1");

    Flight soldOut = f;
    soldOut.isSaleOut = true;
    Flight noFare;
    EXPECT_TRUE(f.isBookable());
    EXPECT_FALSE(soldOut.isBookable());
    EXPECT_FALSE(noFare.isBookable());
}

json route(const std::string& r, std::vector<int> prices) {
    json days = json::array();
    int d = 1;
    for (int p : prices) days.push_back({{"date", "2027-01-0" + std::to_string(d++)}, {"price", p}});
    return {{"flightAirLines", r}, {"version", "3"}, {"dateList", days}};
}

TEST(FlightRecordsTest, CalendarKeysRoutesByTheirOwnTextAndSurvivesTheArchive) {
    FlightCalendarResult calendar;
    calendar.markFlightCalendarResult({{"version", "9"},
                                       {"startDate", "2027-01-01"},
                                       {"endDate", "2027-01-31"},
                                       {"flightCalendarMap",
                                        {{"a", route("PEK-SHA", {500, -1})},
                                         {"b", route("SHA-PEK", {700})},
                                         {"c", {{"flightAirLines", "CAN-PEK"}, {"dateList", "none"}}},
                                         {"d", {{"version", "1"}}}}}});
    ASSERT_EQ(calendar.flightCalendarMap.size(), 3u);
    EXPECT_EQ(calendar.flightCalendarMap.at("PEK-SHA").dateArray.size(), 2u);
    EXPECT_FALSE(calendar.flightCalendarMap.at("CAN-PEK").hasDates());

    // A reply without routes changes the dates and keeps the routes.
    calendar.markFlightCalendarResult({{"version", "10"}, {"flightCalendarMap", json::object()}});
    EXPECT_EQ(calendar.version, "10");
    EXPECT_EQ(calendar.startDate, "");
    EXPECT_EQ(calendar.flightCalendarMap.size(), 3u);

    const auto data = foundation::KeyedArchiver::archivedData(calendar.encode());
    const auto back = foundation::KeyedArchiver::unarchiveObjectWithData(data);
    ASSERT_TRUE(back);
    EXPECT_EQ(FlightCalendarResult::decode(*back), calendar);
}

TEST(FlightRecordsTest, FactoryDeciphersTheProtectedValuesAndHonoursNulls) {
    const hostsim::HostCipher host({testdeploy::kFieldKey, testdeploy::kMessageKey, testdeploy::kInitVector});
    const std::string replyText = "ABCdefGHIjkl";
    auto seal = [&](const std::string& v) { return host.encryptField(v, replyText); };
    json item = {{"NO", "LY1001"},
                 {"segId", seal("SEG-9")},
                 {"minCabinName", seal("R1")},
                 {"minCabinPrice", seal("620.50")},
                 {"moneyClassDisplay", "￥"},
                 {"routeFlag", ""},
                 {"flightNO1", "LY1002"},
                 {"discount", nullptr},
                 {"punctuality", "0.85"},
                 {"airportFee", nullptr},
                 {"saleOut", "TRUE"},
                 {"priceDisplay", "￥620"},
                 {"moreCabins",
                  {{"listNormCabin", "not a list"},
                   {"listSuperCabin",
                    json::array({{{"cabinName", seal("F")},
                                  {"cabinPrice", seal("3000")},
                                  {"cabinPriceDisplay", seal("￥3000")},
                                  {"characters", "text"},
                                  {"activies", json::array({"特价"})},
                                  {"discount", nullptr}},
                                 "not a fare"})}}}};
    Flight f = FlightFactory::assembleFlight(item, FlightFactory::replyKeyOf(replyText));
    EXPECT_EQ(f.segmentId, "SEG-9");
    EXPECT_EQ(f.minCabinName, "R1");
    EXPECT_DOUBLE_EQ(f.minCabinPrice, 620.5);
    EXPECT_EQ(f.minCabinPriceDisplay, "￥620.50.0");
    EXPECT_EQ(f.routeFlag, 0);
    EXPECT_EQ(f.NO1, "") << "no stop fields on a direct flight";
    EXPECT_EQ(f.discount, 0);
    EXPECT_FLOAT_EQ(f.punctuality, 0.85f);
    EXPECT_EQ(f.airportFeeStr, "");
    EXPECT_TRUE(f.isSaleOut);
    EXPECT_EQ(f.priceDisplay, "已售完");
    ASSERT_TRUE(f.moreCabins);
    ASSERT_EQ(f.moreCabins->size(), 1u);
    const MoreCabin& fare = f.moreCabins->front();
    EXPECT_EQ(fare.cabinName, "F");
    EXPECT_EQ(fare.cabinPrice, 3000);
    EXPECT_EQ(fare.cabinPriceDisplay, "￥3000");
    EXPECT_TRUE(fare.charactersArray.empty());
    EXPECT_EQ(fare.activityArray, std::vector<std::string>{"特价"});

    // Under another key nothing deciphers; a list in place of the fare lists gives none.
    item["routeFlag"] = "1";
    item["moreCabins"] = json::array();
    Flight other = FlightFactory::assembleFlight(item, FlightFactory::replyKeyOf("wrongKeyText"));
    EXPECT_EQ(other.minCabinName, "");
    EXPECT_EQ(other.minCabinPrice, 0);
    EXPECT_EQ(other.NO1, "LY1002");
    EXPECT_FALSE(other.moreCabins);
}

TEST(FlightRecordsTest, ProviderStampsItsTripAndLeg) {
    FlightProvider provider(1, 1);
    EXPECT_TRUE(provider.isEmpty());
    provider.addFlights(Flight());
    EXPECT_FALSE(provider.isEmpty());
    EXPECT_EQ(provider.flights->front().resvType, 1);
    EXPECT_EQ(provider.flights->front().flightType, 1);
    EXPECT_EQ(provider.getGoodsMarkStr(), "(返程)");
    EXPECT_EQ(FlightProvider(0, 1).getGoodsMarkStr(), "");
    Flight f;
    EXPECT_EQ(f.getCompany(), "岚羽航空");
    EXPECT_EQ(f.companyId, "0");
    f.companyId = "3";
    EXPECT_EQ(f.getCompany(), "");
}

} // namespace
