/*
 * Checks the flight search records without any screen: query arguments, cities, sorting, cabin
 * choice, the fare calendar and the two ways of reading a search reply. Most tests walk a table of
 * inputs and expected results, with SCOPED_TRACE naming the failing row. Replies with protected
 * values are sealed by the fake host's cipher under the test keys and then read back by the code
 * under test. The streaming reader is held to the flights and failures of the full parse followed
 * by FlightFactory, so a change to either path must be matched in the other.
 */
#include <gtest/gtest.h>

#include "classes/refdata/route/DestCity.h"
#include "classes/flights/search/Flight.h"
#include "classes/flights/search/FlightCalendar.h"
#include "classes/flights/search/FlightFactory.h"
#include "classes/flights/search/FlightQueryArgs.h"
#include "classes/flights/search/FlightReplyReader.h"
#include "classes/flights/search/MatchRecords.h"
#include "hostsim/protocol/HostCipher.h"
#include "platform/foundation/KeyedArchiver.h"
#include "tests/support/Growth.h"
#include "tests/support/TestDeployment.h"

namespace {
using nlohmann::json;

// With resvType 1, querytype 1 is the way back: the cities swap, secondDate is the take-off date
// and firstDate becomes the go date. With resvType 0 the same querytype swaps them too but gives
// no go date. With resvType 2 the leg stays PEK to SHA on the first date whatever the querytype,
// while querytype 2 with resvType 1 is no leg and gives empty texts.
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
    // A copy keeps the search values, such as the cabin and the delegate, but drops what belongs
    // to one reservation: bookSpeak, channelId and the flight.
    FlightFilterArg reservation;
    reservation.bookSpeak = "bookSpeak";
    reservation.channelId = "7";
    reservation.cabin = "1";
    reservation.delegate = std::string("opener");
    reservation.flight = std::make_shared<Flight>();
    const auto copy = reservation.copy();
    EXPECT_FALSE(copy.bookSpeak);
    EXPECT_FALSE(copy.channelId);
    EXPECT_FALSE(copy.flight);
    EXPECT_EQ(copy.cabin, "1");
    // The type is asserted first because any_cast to a wrong type would throw instead of giving a
    // readable failure.
    ASSERT_EQ(copy.delegate.type(), typeid(std::string));
    EXPECT_EQ(std::any_cast<std::string>(copy.delegate), "opener");
    EXPECT_TRUE(reservation.flight) << "the query keeps its own flight";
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
    // The first four pairs are equal field by field, so only the rule about missing values can
    // make them differ. The fifth sets a city without a code against a complete one.
    for (const auto& c : {Case{DestCity("", "Beijing", "PEK", "BJ"), DestCity("", "Beijing", "PEK", "BJ")},
                          Case{DestCity("北京", "", "PEK", "BJ"), DestCity("北京", "", "PEK", "BJ")},
                          Case{DestCity("北京", "Beijing", "", "BJ"), DestCity("北京", "Beijing", "", "BJ")},
                          Case{DestCity(), DestCity()}, Case{DestCity("北京", "Beijing", "", "BJ"), beijing}}) {
        EXPECT_FALSE(c.a == c.b) << c.a.name << "/" << c.a.engName << "/" << c.a.threeCode;
        // Equality is not reflexive here, so a search by == in a container cannot find an
        // incomplete city, not even the very one it was given.
        EXPECT_FALSE(c.a == c.a);
    }
}

// Only the dashed form is converted: "2027-01-15" loses its dashes and is sent as "20270115".
// Blank text and the word null in either case give nothing, and so does a date that already has
// eight digits, so the conversion must not be applied twice.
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

// Without a number of its own the flight takes its time as NO0, so a test that cares about order
// among equal times has to pass distinct numbers.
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
    // Five of these eleven texts are usable: "09:30", "07:05" twice, "09:" and "23:59". Four
    // rounds make 44 flights, of which 20 are usable and 24 are not, hence the 20 entries checked
    // at the head.
    const char* times[] = {"", "09:30", "x", "07:05", "1:2:3", ":15", "09:", "07:05", "", "23:59", "nope"};
    // The number is the flight's position in the unsorted list followed by its time, as in "0@"
    // and "2@x". Flights with equal times thus stay distinguishable, which is what lets the test
    // see whether their order was kept.
    for (int round = 0; round < 4; ++round)
        for (const char* t : times) flights.push_back(flightAt(t, 0, 0, std::to_string(flights.size()) + "@" + t));
    auto up = flights;
    // Mode 0 sorts by take-off time ascending and mode 1 by take-off time descending.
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
    // Position 1 was "09:30", which is usable, so the second unusable flight is the one from
    // position 2.
    EXPECT_EQ(up[21].NO0, "2@x");

    // Descending reverses the whole order, the place of unusable times included, so they move from
    // the end to the front. Flight "0@" still leads them, since equal flights keep their first
    // order in this direction as well.
    auto down = flights;
    Flight::sortFlights(down, 1);
    EXPECT_EQ(down[0].NO0, "0@") << "unusable times lead the descending order";
    EXPECT_EQ(down.back().takeoffTime, "07:05");

    // The comparators are called directly as well, because a sorted list does not show whether a
    // pair compared as equal or merely landed in the right order.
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
    // Two unusable times compare equal even though their prices are 1 and 2, so the price is no
    // tie-breaker for time. In the same way, equal prices or equal punctuality give 0 although the
    // take-off times differ. That 0 is what leaves such flights in their first order.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.a.takeoffTime + " / " + c.b.takeoffTime);
        EXPECT_EQ(c.cmp(c.a, c.b), c.expected);
    }
}

// The flag "S" outranks price: S at 900 comes before Y at 100. Between two cabins that are both S
// or both not, only the price could decide. Two S cabins are equal whatever they cost, and Y and F
// at the same price are equal too.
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
    // The pair holds the expected isSpecialPrice and then isLowerDiscount. The name p1 meets both,
    // P2 and r4 only the second, and R5 and an empty name neither. Lower-case names are
    // recognised.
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

// The getters that take a place count in cabin order, while setChooseCabinIndex counts in the
// order the cabins were added. Place 0 is therefore P1 for the getters, but choosing index 0 gives
// B.
TEST(FlightRecordsTest, CabinListIsReadInCabinOrderAndChosenByPlaceOrLabel) {
    auto cabin = [](const char* flag, const char* name, double price, const char* disName) {
        FlightCabin c;
        c.cabinFlag = flag;
        c.cabinName = name;
        c.salePrice = price;
        c.cabinDisName = disName;
        c.displayPrice = "¥" + std::to_string(static_cast<int>(price));
        c.notice = std::string(name) + " notice";
        return c;
    };
    Flight f;
    // Choosing from a flight without cabins must be harmless, by index as well as by label.
    f.setChooseCabinIndex(0);
    f.setChooseCabinByStr("Y");
    EXPECT_FALSE(f.chooseCabin) << "no cabins: nothing chosen";
    // The cabins are added out of cabin order on purpose, so reading them back in the order P1,
    // R1, B shows that the getters sort.
    f.addCarbin(cabin("Y", "B", 880.6, "经济舱"));
    f.addCarbin(cabin("S", "P1", 1200, "超值头等"));
    f.addCarbin(cabin("Y", "R1", 450, "特价舱"));
    ASSERT_EQ(f.getCabinSize(), 3u);
    // Sorted: the "S" cabin first whatever its price, then by price.
    struct Case {
        int index;
        const char* price;
        const char* name;
        const char* label;
    } cases[] = {{0, "1200", "P1", "S"}, {1, "450", "R1", "特价舱"}, {2, "881", "B", "经济舱"}};
    // The price text is rounded to a whole number, so 880.6 reads "881". The label is the level
    // for the S cabin and the display name for the other two.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(f.getOnlinePriceAtCabinStr(c.index), c.price);
        EXPECT_EQ(f.getCabinNameAtCabin(c.index), c.name);
        EXPECT_EQ(f.getCabinLabelAtCabin(c.index), c.label);
        EXPECT_EQ(f.getNoticeAtCabinStr(c.index), std::string(c.name) + " notice");
    }
    EXPECT_EQ(f.getDisplayPriceAtCabinStr(1), "¥450");

    // Three cabins have the indexes 0 to 2, so 3 is the first one out of range.
    f.setChooseCabinIndex(3);
    EXPECT_FALSE(f.chooseCabin) << "past the end: nothing";
    f.setChooseCabinIndex(0);
    EXPECT_EQ(f.getChooseCabinName(), "B");
    // By label: the fare class abroad, the level at home (the first in cabin order).
    f.routeAreaFlag = "3";
    f.setChooseCabinByStr("R1");
    EXPECT_EQ(f.getChooseCabinName(), "R1");
    // At home "Y" fits both R1 at 450 and B at 880.6, and the cheaper R1 comes first in cabin
    // order. An empty label afterwards still leaves R1 chosen.
    f.routeAreaFlag = "1";
    f.setChooseCabinByStr("Y");
    EXPECT_EQ(f.getChooseCabinName(), "R1");
    f.setChooseCabinByStr("");
    EXPECT_EQ(f.getChooseCabinName(), "R1");
    f.setChooseCabinByStr("S");
    EXPECT_EQ(f.getChooseCabinName(), "P1");
}

TEST(FlightRecordsTest, AnalysisReplyFillsAFlightOrAnOrderAndItsErrorIsTheFailure) {
    // The blank errMsg matters: a text of spaces counts as no error, so this reply is a success.
    const json found = {{"flightNo", "LY1234"}, {"depCity", "PEK"}, {"desCity", "null"}, {"errMsg", " "}};
    auto flight = readAnalysisFlight(found);
    ASSERT_TRUE(flight) << flight.error();
    EXPECT_EQ(flight->flightNo, "LY1234");
    EXPECT_EQ(flight->depCity, "PEK");
    EXPECT_EQ(flight->desCity, "") << "\"null\" counts as empty";
    // The same reply also serves as an order, where the flight number becomes orderNo and the
    // departure code becomes the from city's code.
    auto order = readAnalysisOrder(found);
    ASSERT_TRUE(order);
    EXPECT_EQ(order->orderNo, "LY1234");
    EXPECT_EQ(order->fromDestCityThreeCode, "PEK");
    struct Case {
        json reply;
        const char* failure;
    } cases[] = {
        {json::object(), "网络连接异常,请稍后再试!"},
        {json(), "网络连接异常,请稍后再试!"},
        {{{"errMsg", "无法识别的短信"}, {"flightNo", "LY1"}}, "无法识别的短信"},
    };
    // An empty object and a null reply both give the general network failure. A real errMsg
    // becomes the failure itself, even when the reply also carries a flight number. Both readers
    // must report the same text.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply.dump());
        auto r = readAnalysisFlight(c.reply);
        ASSERT_FALSE(r);
        EXPECT_EQ(r.error(), c.failure);
        EXPECT_EQ(readAnalysisOrder(c.reply).error(), c.failure);
    }
}

// A flight without a chosen cabin answers with an empty name and a price of 0, so the getters can
// be called before a choice. chooseCheapestCabin then builds the chosen cabin from the flight's
// own minimum fare fields, and chooseCabinFrom replaces it with the values of a given fare.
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

    // The chosen cabin already carries SUB1 from the cheapest fare. This fare has its own sale
    // segment but no sub-product, so SEG1 becomes SEG2 while SUB1 is kept.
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

    // Being bookable takes a fare and a flight that is not sold out. The sold-out flight is a copy
    // of f, so only its flag differs from the bookable one.
    Flight soldOut = f;
    soldOut.isSaleOut = true;
    Flight noFare;
    EXPECT_TRUE(f.isBookable());
    EXPECT_FALSE(soldOut.isBookable());
    EXPECT_FALSE(noFare.isBookable());
}

// Prices go to consecutive days from 2027-01-01. The day is written as "0" and one digit, so a
// list may hold at most nine prices.
json route(const std::string& r, std::vector<int> prices) {
    json days = json::array();
    int d = 1;
    for (int p : prices) days.push_back({{"date", "2027-01-0" + std::to_string(d++)}, {"price", p}});
    return {{"flightAirLines", r}, {"version", "3"}, {"dateList", days}};
}

TEST(FlightRecordsTest, CalendarKeysRoutesByTheirOwnTextAndSurvivesTheArchive) {
    // The keys "a" to "d" are ignored, and a route is stored under its flightAirLines text. Entry
    // "d" has no such text and is dropped, which leaves three of the four. CAN-PEK is kept
    // although its dateList is no list, but it has no dates. The price -1 still counts as a day,
    // so PEK-SHA has two.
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
    // The version and dates are taken from the new reply as they are, so a missing startDate
    // empties the old one, unlike the routes.
    EXPECT_EQ(calendar.version, "10");
    EXPECT_EQ(calendar.startDate, "");
    EXPECT_EQ(calendar.flightCalendarMap.size(), 3u);

    // The calendar goes through real archive bytes, and the decoded result is compared whole, so a
    // field left out of encode or decode shows up once it takes part in the comparison.
    const auto data = foundation::KeyedArchiver::archivedData(calendar.encode());
    const auto back = foundation::KeyedArchiver::unarchiveObjectWithData(data);
    ASSERT_TRUE(back);
    EXPECT_EQ(FlightCalendarResult::decode(*back), calendar);
}

TEST(FlightRecordsTest, FactoryDeciphersTheProtectedValuesAndHonoursNulls) {
    // The cipher works from the host's side with the test deployment's keys. Field values are
    // sealed with the reply text, and replyKeyOf derives from that same text the key that opens
    // them.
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
    // An empty routeFlag reads as 0, a direct flight, so flightNO1 is left out although the reply
    // has it. The second assembly below sets the flag to "1", and then LY1002 is read.
    EXPECT_EQ(f.routeFlag, 0);
    EXPECT_EQ(f.NO1, "") << "no stop fields on a direct flight";
    EXPECT_EQ(f.discount, 0);
    EXPECT_FLOAT_EQ(f.punctuality, 0.85f);
    EXPECT_EQ(f.airportFeeStr, "");
    // The text "TRUE" counts as sold out, and the sold-out wording then replaces the "￥620" that
    // the reply gave as its display price.
    EXPECT_TRUE(f.isSaleOut);
    EXPECT_EQ(f.priceDisplay, "已售完");
    ASSERT_TRUE(f.moreCabins);
    // Of the two fare lists one is a plain text, and the other holds one fare and one text.
    // Entries of the wrong kind are skipped without spoiling the rest, so a single fare remains.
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
    // A wrong key is no failure of the whole flight: sealed values become empty or 0, while plain
    // ones such as flightNO1 are still read.
    Flight other = FlightFactory::assembleFlight(item, FlightFactory::replyKeyOf("wrongKeyText"));
    EXPECT_EQ(other.minCabinName, "");
    EXPECT_EQ(other.minCabinPrice, 0);
    EXPECT_EQ(other.NO1, "LY1002");
    EXPECT_FALSE(other.moreCabins);
}

// Every value the assembly fills, as one text, so two readers' flights compare whole.
std::string digest(const Flight& f) {
    // A value the assembly fills but that is not listed here is not compared, so a new field must
    // be added to this text as well. The bars keep neighbouring values apart, so "a" then ""
    // differs from "" then "a".
    std::string d;
    for (const std::string* v :
         {&f.date, &f.companyId, &f.NO0, &f.segmentId, &f.fromCity, &f.fromCityThreeCode, &f.fromAirport,
          &f.fromAirportThreeCode, &f.takeoffTime, &f.toCity, &f.toCityThreeCode, &f.toAirport, &f.toAirportThreeCode,
          &f.arrivalTime, &f.aircraft, &f.NO1, &f.NO2, &f.NO3, &f.arrivalTime1, &f.arrivalTime2, &f.arrivalCity1,
          &f.arrivalAirport1, &f.arrivalCity2, &f.arrivalAirport2, &f.takeoffAirport2, &f.takeoffTime2,
          &f.takeoffAirport3, &f.takeoffTime3, &f.routeAreaFlag, &f.routeId, &f.tkTimeStyle, &f.destTimeBJ,
          &f.minCabinName, &f.subProdId, &f.saleSegId, &f.minCabinPriceDisplay, &f.cabinLevel, &f.flightNotice,
          &f.priceOfTW, &f.moneyClassDisplay, &f.flightDateDisplay, &f.flightWeekDisplay, &f.fuelFeeStr,
          &f.airportFeeStr, &f.discountDisplay, &f.airportAndFlueDisplay, &f.priceDisplay})
        d += *v + "|";
    d += std::to_string(f.routeFlag) + "|" + std::to_string(f.minCabinPrice) + "|" + std::to_string(f.discount) + "|" +
         std::to_string(f.punctuality) + "|" + std::to_string(f.fuelFee) + "|" + std::to_string(f.airportFee) + "|" +
         (f.isSaleOut ? "sold" : "open");
    // A flight without a fare list and one with an empty list give different texts, so a reader
    // that mixes up the two is noticed.
    if (!f.moreCabins) return d + "|no fares";
    for (const MoreCabin& c : *f.moreCabins) {
        d += "\n  ";
        for (const std::string* v : {&c.cabinPriceDisplay, &c.cabinName, &c.cabinDisName, &c.cabinLevel, &c.cabinNotice,
                                     &c.points, &c.bottomTitle, &c.subProdId, &c.subProdName, &c.saleSegId,
                                     &c.cabinAboutPriceDisplay, &c.discount, &c.moneyClassDisplay, &c.discountDisplay})
            d += *v + "|";
        d += std::to_string(c.cabinPrice) + "|" + std::to_string(c.subProdPrice);
        // The prefixes c: and a: keep characteristics and activities apart, so a text put into the
        // wrong list changes the result.
        for (const auto& t : c.charactersArray) d += "|c:" + t;
        for (const auto& t : c.activityArray) d += "|a:" + t;
    }
    return d;
}

TEST(FlightRecordsTest, TheStreamingReaderGivesTheParsedReplysFlightsAndFailures) {
    const hostsim::HostCipher host({testdeploy::kFieldKey, testdeploy::kMessageKey, testdeploy::kInitVector});
    const std::string replyText = "ABCdefGHIjkl", key = FlightFactory::replyKeyOf(replyText);
    // The sealed value is dumped as a JSON string, with quotes and escapes, because the replies
    // below are put together as raw text. Building them as json objects would lose the duplicate
    // keys and broken endings that the cases need.
    auto seal = [&](const std::string& v) { return json(host.encryptField(v, replyText)).dump(); };
    // The fare mixes in what a streaming reader can stumble over: an object nested inside a list
    // of texts, a null and a number where a text is usual.
    const std::string fare = R"({"cabinName":)" + seal("Y") + R"(,"cabinPrice":)" + seal("800") +
                             R"(,"cabinPriceDisplay":)" + seal("￥800") +
                             R"(,"characters":["餐食",{"k":[1,2.5,true]}],"discount":null,"points":12})";
    const std::string flight = R"({"NO":"LY1","segId":)" + seal("S1") + R"(,"minCabinName":)" + seal("Y") +
                               R"(,"minCabinPrice":)" + seal("800") + R"(,"moneyClassDisplay":"￥","routeFlag":"1",)" +
                               R"("flightNO1":"LY2","airportFee":50,"fuelFee":null,"saleOut":false,"discount":"0.7",)" +
                               R"("aircraft":{"type":["A320"]},"moreCabins":{"listSuperCabin":[)" + fare +
                               R"(],"other":{"x":1},"listNormCabin":[)" + fare + R"(,"not a fare",[1]]}})";
    // A flight and a fare of many keys, the read ones among them and given again, then a small
    // flight that must not see the big one's keys.
    std::string manyKeys;
    // This makes the keys x0 to x149. The big flight carries the block twice, so it has 300 fields
    // that nobody reads, 150 of them repeats.
    for (int i = 0; i < 150; ++i) manyKeys += R"("x)" + std::to_string(i) + R"(":")" + std::to_string(i) + R"(",)";
    const std::string bigFare = R"({)" + manyKeys + R"("cabinName":"F",)" + manyKeys + R"("cabinName":)" + seal("C") +
                                R"(,"cabinPrice":)" + seal("900") + "}";
    const std::string bigFlight = R"({"NO":"LY9",)" + manyKeys + R"("routeFlag":"2","NO":"LY8",)" + manyKeys +
                                  R"("moreCabins":{"listNormCabin":[)" + bigFare + "," + fare + R"(]},"flightNO1":"LY7"})";
    // Distinct texts are set for the failures so that comparing the errors also shows whether both
    // readers failed for the same reason.
    ReplyTexts texts = ReplyTexts::standard();
    texts.notJson = "not json";
    texts.notObject = "not a dictionary";
    texts.refusalFallback = "refused";
    // The bodies cover good replies, repeated keys, lists of the wrong kind, refusals by the host,
    // cut-off or foreign JSON, an empty body and nesting that is too deep.
    const std::string cases[] = {
        R"({"statusCode":"Y","flightQueryList":[)" + flight + "," + flight + "]}",
        // Fares, flights and whole lists given twice: the last one counts, as in a parse.
        R"({"flightQueryList":[1],"statusCode":"Y","flightQueryList":[)" + flight + R"(,7,[],{"NO":"A","NO":null}]})",
        R"({"statusCode":"Y","flightQueryList":[{"moreCabins":{"listNormCabin":[)" + fare +
            R"(]},"moreCabins":"none","priceDisplay":"x","priceDisplay":null}]})",
        R"({"statusCode":"Y","flightQueryList":[{"moreCabins":{"listNormCabin":[)" + fare +
            R"(],"listNormCabin":{}}}],"extra":[{"flightQueryList":[]}]})",
        R"({"statusCode":"Y","flightQueryList":{"a":1}})",
        R"({"statusCode":"Y","flightQueryList":[)" + bigFlight + R"(,{"NO":"LY3"},)" + flight + "]}",
        R"({"statusCode":"N","statusDescription":"航班已满","flightQueryList":[)" + flight + "]}",
        R"({"statusCode":"N","statusDescription":{"a":1}})",
        R"({"statusCode":"N"})",
        R"({"statusCode":"Y")",
        "[1,2]",
        "\"text\"",
        "",
        std::string(100, '[') + std::string(100, ']'),
        // Nesting too deep inside an otherwise good reply is refused as the examination does.
        R"({"statusCode":"Y","flightQueryList":[)" + flight + R"(],"extra":)" + std::string(70, '[') +
            std::string(70, ']') + "}",
    };
    for (const auto& body : cases) {
        SCOPED_TRACE(body.substr(0, 120));
        auto read = FlightReplyReader::read(body, key, texts);
        auto parsed = examineBody(body, texts);
        // Success must agree before anything else is compared, since the error text or the list of
        // flights can be read only on its own side.
        ASSERT_EQ(read.ok(), parsed.ok()) << (read ? "" : read.error());
        if (!parsed) {
            EXPECT_EQ(read.error(), parsed.error());
            continue;
        }
        std::vector<std::string> expected, got;
        // If flightQueryList is an object or absent, the expected list stays empty, so the reader
        // must succeed with no flights. Within an array even the entries 7 and [] go through
        // assembleFlight, so the reader owes a flight for each of them, in the same order.
        if (const auto& list = (*parsed)["flightQueryList"]; list.is_array())
            for (const auto& item : list) expected.push_back(digest(FlightFactory::assembleFlight(item, key)));
        for (const auto& f : *read) got.push_back(digest(f));
        EXPECT_EQ(got, expected);
    }
}

// A flight or a fare of many keys costs what its keys cost: each key is found through an index,
// not among the keys of its item so far.
TEST(FlightRecordsTest, TheStreamingReaderGrowsLinearlyWithAnItemsKeys) {
    // The same number of unread keys goes into the flight and into its single fare, so both levels
    // are loaded alike. The keys that are read come after them, when the item is already large.
    auto reply = [](std::size_t keys) {
        std::string fields;
        for (std::size_t i = 0; i < keys; ++i) fields += "\"k" + std::to_string(i) + "\":\"v\",";
        return R"({"statusCode":"Y","flightQueryList":[{)" + fields + R"("NO":"LY1","moreCabins":{"listNormCabin":[{)" +
               fields + R"("cabinName":"Y"}]}}]})";
    };
    const std::string key = FlightFactory::replyKeyOf("ABCdefGHIjkl");
    const ReplyTexts texts = ReplyTexts::standard();
    constexpr std::size_t n = 5000;
    // The result is checked once before any timing, so that a reader which gives up early cannot
    // pass as a fast one.
    const auto read = FlightReplyReader::read(reply(n), key, texts);
    ASSERT_TRUE(read.ok());
    ASSERT_EQ(read->size(), 1u);
    ASSERT_TRUE((*read)[0].moreCabins);
    EXPECT_EQ((*read)[0].moreCabins->size(), 1u);
    // The body is built when the closure is made and not when it runs, so the work measured is the
    // reading alone. From 5000 to 20000 keys a linear reader takes about 4 times as long, while
    // one that searches the earlier keys would take about 16 times.
    const double growth = lanyu::testing::growthFromNTo4N(n, [&](std::size_t size) {
        return [&, body = reply(size)] { EXPECT_TRUE(FlightReplyReader::read(body, key, texts).ok()); };
    });
    EXPECT_LT(growth, lanyu::testing::kLinearGrowth) << "from " << n << " keys an item to " << 4 * n;
}

TEST(FlightRecordsTest, ProviderStampsItsTripAndLeg) {
    // The flight is added with its default values, so the two ones found on it afterwards come
    // from the provider.
    FlightProvider provider(1, 1);
    EXPECT_TRUE(provider.isEmpty());
    provider.addFlights(Flight());
    EXPECT_FALSE(provider.isEmpty());
    EXPECT_EQ(provider.flights->front().resvType, 1);
    EXPECT_EQ(provider.flights->front().flightType, 1);
    // The return mark appears for the provider made with (1, 1) and not for the one made with (0,
    // 1), which gives an empty text.
    EXPECT_EQ(provider.getGoodsMarkStr(), "(返程)");
    EXPECT_EQ(FlightProvider(0, 1).getGoodsMarkStr(), "");
    // A new flight has the company id "0", which has a name. An id without one, such as "3", gives
    // an empty text rather than the default company.
    Flight f;
    EXPECT_EQ(f.getCompany(), "岚羽航空");
    EXPECT_EQ(f.companyId, "0");
    f.companyId = "3";
    EXPECT_EQ(f.getCompany(), "");
}

} // namespace
