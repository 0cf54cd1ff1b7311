// The sample host answers as the airline would: in the request's language and currency, each
// passenger at the fare of their type with what they bought, and tickets issued once paid.
#include <chrono>
#include <set>

#include <gtest/gtest.h>

#include "hostsim/Request.h"
#include "hostsim/protocol/FlightChangeRoutes.h"
#include "hostsim/protocol/FlightSearchRoutes.h"
#include "hostsim/protocol/HostCipher.h"
#include "hostsim/protocol/OrderRoutes.h"
#include "hostsim/protocol/PaymentRoutes.h"
#include "hostsim/protocol/SubOrderRoutes.h"
#include "hostsim/sample/Accounts.h"
#include "hostsim/sample/BookingSample.h"
#include "hostsim/sample/SampleLocale.h"
#include "hostsim/sample/SampleOrders.h"
#include "hostsim/sample/SampleTimetable.h"
#include "tests/hostsim/RouteCalls.h"
#include "tests/support/HeapAsked.h"

namespace hostsim {
namespace {

using nlohmann::json;

// An adult's paid one-way ticket on a domestic flight, with the accident insurance bought with it.
std::string paidInsuredOrder(OrderStore& store, const std::string& user, const std::string& date) {
    // The order comes to 1430 yuan: 1350 for the fare, 50 airport tax and 30 insurance. The tests
    // below rely on that total, so a change to the fare here changes their expected amounts too.
    BookedLeg leg{"LY1301", date, "北京", "上海", "PEK", "SHA", "PEK", "SHA", "08:00", "10:15", "Y", 1350, "1"};
    BookedPassenger adult{"张晓岚", "110101198805201234", 1, 1};
    adult.insurance[0] = 30;
    const std::string no = store.addBooked(user, {leg}, {adult}, "张晓岚", "13800138000");
    // EXPECT rather than ASSERT, because GoogleTest's fatal assertions return without a value and
    // so cannot be used in a function that returns a string.
    EXPECT_TRUE(store.markPaid(user, no));
    return no;
}

TEST(SampleHost, LowestFaresAndRefusalsFollowTheRequestedCurrencyAndLanguage) {
    FlightSearchHost fs({"k1", "k2", "k3"}, sampleKeyPair());
    const std::string day = sampleAddDays(sampleToday(), 10);
    // Each case pairs a currency code with its sign and the rate from yuan. The empty code must
    // behave like code 0, that is, answer in yuan.
    struct Case {
        const char* money;
        const char* sign;
        double perYuan;
    } cases[] = {{"0", "￥", 1.0}, {"21", "$", 0.14}, {"141", "NT$", 4.5}, {"", "￥", 1.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.money);
        const json list = json::parse(
            fs.minPrices(formOf({{"fctc", "PEK"}, {"tctc", "SHA"}, {"fd", day}, {"moneyClassId", c.money}})).body);
        ASSERT_FALSE(list.empty());
        const json& middle = list[3];
        // The expected fare is looked up for the date the reply itself gives, so the test need not
        // assume which day stands at that position.
        const double yuan = sampleLowestFare("PEK", "SHA", middle["date"].get<std::string>());
        ASSERT_GE(yuan, 0);
        // Converted amounts are rounded to whole units, with halves away from zero. A fare of 505
        // yuan at 0.14 is 70.7 and shows as 71, and 501 yuan at 4.5 is 2254.5 and shows as 2255.
        const std::string amount = std::to_string(static_cast<long long>(std::lround(yuan * c.perYuan)));
        EXPECT_EQ(middle["price"], amount);
        EXPECT_EQ(middle["priceDisplay"], c.sign + amount);
    }
    // The departure field is plain text where the search expects an encrypted one, so the request
    // is refused whatever else it holds. Only the language differs between the calls.
    const auto refusal = [&](const char* lang) {
        return json::parse(fs.flights(formOf({{"fctc", "not sealed"}, {"lang", lang}})).body)["statusDescription"];
    };
    EXPECT_EQ(refusal("zh_CN"), "查询参数无法识别");
    EXPECT_EQ(refusal("en_US"), "The search could not be read");
    EXPECT_EQ(refusal("zh_HK"), "查詢參數無法識別");
}

// The whole network's calendar (near a megabyte of text) is built once for each currency and
// kept as its reply: a request copies the text, not a tree many times its size, so two requests
// at once on two connections do not double the host's memory.
TEST(SampleHost, TheNetworkCalendarIsKeptAsItsReply) {
    FlightSearchHost fs({"k1", "k2", "k3"}, sampleKeyPair());
    // This first request makes the host build the yuan calendar. The one measured below can then
    // be answered from the kept text.
    const Reply yuan = fs.calendar(formOf({{"moneyClassId", "0"}}));
    const json map = replyOf(yuan)["flightCalendarMap"];
    ASSERT_EQ(map.size(), sampleRoutes().size());
    EXPECT_EQ(map["route0"]["dateList"].size(), static_cast<std::size_t>(FlightSearchHost::kNetworkCalendarDays));
    // Declared outside the measured call so that its body can still be compared afterwards.
    Reply again;
    const std::size_t asked = lanyu::testing::heapAskedBy([&] { again = fs.calendar(formOf({{"moneyClassId", "0"}})); });
    EXPECT_EQ(again.body, yuan.body);
    // The limit leaves room for one copy of the text plus the small request built inside the
    // measured call. Building or parsing the calendar again would ask for far more.
    EXPECT_LT(asked, 2 * yuan.body.size()) << "a request for " << yuan.body.size() << " bytes of calendar";
}

TEST(SampleHost, ABookedOrderCountsEachPassengersFareAndProductsAndIsIssuedOncePaid) {
    // What each passenger's entry in an order document buys: accident insurance, 5 kg of extra
    // baggage and two numbered bags.
    const json entry = {{"insuranceInfo", json::array({{{"insurNum", "1"}, {"insurProdId", "101"}}})},
                        {"xprodInfo", json::array({{{"xprodId", "6"}, {"xprodNum", "1"}, {"addInfo", "5"}},
                                                   {{"xprodId", "901"}, {"xprodNum", "2"}, {"addInfo", "1"}}})}};
    const auto cost = bookingSampleProductCost(entry);
    EXPECT_EQ(cost.insurance, 30);
    // The 5 kg of baggage costs 100 and the two bags 20 each, 140 in all.
    EXPECT_EQ(cost.extras, 100 + 2 * 20);
    // An entry that is not a JSON object must count as nothing bought and must not throw.
    EXPECT_EQ(bookingSampleProductCost(json("not an object")).extras, 0);

    OrderStore store;
    BookedLeg leg{"LY1301", sampleAddDays(sampleToday(), 5), "北京", "上海", "PEK", "SHA", "PEK", "SHA",
                  "08:00", "10:15", "Y", 1000, "1"};
    BookedPassenger adult{"张晓岚", "110101198805201234", 1, 1};
    // The costs worked out from the entry are carried into the order by hand, so the total below
    // checks both the product prices and the order's own sum.
    adult.insurance[0] = cost.insurance;
    adult.extras[0] = cost.extras;
    BookedPassenger child{"张小雨", "110101201805201234", 1, 2};
    const std::string no = store.addBooked("u1", {leg}, {adult, child}, "张晓岚", "13800138000");
    auto order = store.find("u1", no);
    ASSERT_TRUE(order);
    // Adult: 1000 fare + 50 airport tax + 30 + 140 products; child: half fare, no airport tax.
    EXPECT_EQ((*order)["orderMoney"], "1720");
    EXPECT_EQ((*order)["tickets"][1]["tktPrice"], "500");
    EXPECT_EQ((*order)["tickets"][0]["insFee"], "30");
    EXPECT_LE((*order)["orderDate"].get<std::string>(), sampleClockText(sampleAirlineNow()));

    // In US dollars the same booking is counted and signed in dollars.
    const std::string usd = store.addBooked("u1", {leg}, {child}, "张晓岚", "13800138000", "21");
    EXPECT_EQ((*store.find("u1", usd))["orderMoneyDisplay"], "$70");

    ASSERT_TRUE(store.markPaid("u1", no));
    // Looked up again after the payment, because the status and refund fields checked below are
    // those of the paid order.
    order = store.find("u1", no);
    EXPECT_EQ((*order)["orderStatusDescript"], "已出票");
    EXPECT_EQ((*order)["canRefund"], "true");
    // A set drops duplicates, so two tickets sharing one number would leave a size of 1.
    std::set<std::string> numbers;
    for (const auto& t : (*order)["tickets"]) {
        EXPECT_EQ(t["ticketStatusDescript"], "已出票");
        EXPECT_EQ(t["ticketCanRefund"], "true");
        numbers.insert(t["tktNo"].get<std::string>());
    }
    EXPECT_EQ(numbers.size(), 2u) << "each ticket has its own number";
    // Paying an order number the store does not hold reports failure to the caller.
    EXPECT_FALSE(store.markPaid("u1", "no such order"));
}

TEST(SampleHost, EveryAmountPaidIsItemisedAndARefundReturnsTheInsuranceToo) {
    OrderStore store;
    const std::string no = paidInsuredOrder(store, "u1", sampleAddDays(sampleToday(), 5));
    const json order = *store.find("u1", no);
    EXPECT_EQ(order["orderMoneyDisplay"], "￥1430");
    const json& ticket = order["tickets"][0];
    EXPECT_EQ(ticket["otherFyDisplay"], "￥0") << "no tax shows without its currency";
    ASSERT_EQ(ticket["xprodBeanOfGetSubProdBooked3s"].size(), 1u);
    // The insurance must appear as an item of its own with its price, so that a reader of the
    // order can account for all 1430 yuan.
    EXPECT_EQ(ticket["xprodBeanOfGetSubProdBooked3s"][0]["subProdName"], "航空意外险");
    EXPECT_EQ(ticket["xprodBeanOfGetSubProdBooked3s"][0]["bookPriceDisplay"], "￥30");

    // Seals the request fields with the same bundle keys the order host is given, as the host has
    // to open them again. The order head id is wrapped in slashes before it is sealed.
    const HostCipher cipher(bundleCipherKeys());
    OrderHost host(store, bundleCipherKeys(), sampleKeyPair());
    const json fee = replyOf(host.refundFee(formOf({{"userId", "u1"},
                                                    {"orderNo", cipher.encryptField(no)},
                                                    {"orderheadId", cipher.encryptField("/" + ticket["orderHeadId"].get<std::string>() + "/")}})));
    const json& dto = fee["calcRetTktFeeDto"];
    EXPECT_EQ(dto["retInsMoney"], "30");
    // The insurance is part of this total and not on top of it: 1400 for fare and tax plus the 30
    // in retInsMoney.
    EXPECT_EQ(dto["allRetMoney"], "1430") << "what was paid comes back, less the charges";
    EXPECT_EQ(dto["moneyCodeDisplay"], "￥");
}

TEST(SampleHost, APaidFlightChangeMovesTheTicketsAndAddsItsFee) {
    OrderStore store;
    const std::string date = sampleAddDays(sampleToday(), 6), newDate = sampleAddDays(sampleToday(), 7);
    const std::string no = paidInsuredOrder(store, "u1", date);
    // The change request names the ticket by this id, not by the order number.
    const std::string headId = (*store.find("u1", no))["tickets"][0]["orderHeadId"];
    // The day's first flight of the timetable with seats left.
    SampleFlight to;
    // Once a flight has been taken its number is no longer empty, so later flights do not replace
    // it. A flight without a cheapest cabin is passed over.
    for (const auto& f : sampleFlights("PEK", "SHA", newDate))
        if (to.no.empty() && f.cheapest()) to = f;
    ASSERT_FALSE(to.no.empty());
    FlightChangeHost change(store);
    // Names the ticket and its new flight in one text: the head id, then the flight number and day
    // joined by a hyphen, then 1. The calculation and the submission below must send the same
    // text.
    const std::string pairs = headId + "," + to.no + "-" + newDate + ",1";
    const json scheme = replyOf(change.calc(formOf({{"userId", "u1"}, {"flightBgPairList", pairs}, {"orderType", "1"}})));
    // The calculation hands out this application id, and the later steps depend on it: the
    // submission quotes it, and the payment uses it in place of an order number.
    const std::string appId = scheme["flightChangeScheme"]["flightBgAppId"];
    // The ticket holds no seat to choose again: the change waits for its payment at once.
    const json submitted = replyOf(change.submit(
        formOf({{"userId", "u1"}, {"flightBgAppId", appId}, {"flightBgPairList", pairs}, {"orderType", "1"}})));
    ASSERT_EQ(submitted["payFlag"], "1") << submitted.dump();
    EXPECT_EQ((*store.find("u1", no))["tickets"][0]["flightNo"], "LY1301") << "nothing moves before the payment";

    PaymentHost payment(store, [] { return std::string("https://127.0.0.1/"); });
    // The reply is searched as text, not parsed as JSON, for the words that announce a successful
    // payment.
    EXPECT_NE(payment.samplePaid(formOf({{"userId", "u1"}, {"orderSig", appId}})).body.find("支付成功"), std::string::npos);
    const json order = *store.find("u1", no);
    EXPECT_EQ(order["existNotPayFlightChange"], "false");
    EXPECT_EQ(order["firstFlightNo"], to.no);
    EXPECT_EQ(order["firstFlightDateDisplay"], newDate);
    EXPECT_EQ(order["canChangeFlight"], "false") << "a changed flight is not offered for change again";
    // The 1430 already paid plus the change fee of 27.
    EXPECT_EQ(order["orderMoneyDisplay"], "￥1457");
    const json& ticket = order["tickets"][0];
    EXPECT_EQ(ticket["flightNo"], to.no);
    EXPECT_EQ(ticket["oriDate"], newDate);
    EXPECT_EQ(ticket["oriTime"], to.takeoff);
    EXPECT_EQ(ticket["destTime"], to.arrival);
    EXPECT_EQ(ticket["ticketMoneyDisplay"], "￥1457");
    // The insurance bought at first stays on the ticket, and the change fee joins it as the second
    // item, so the changed total is itemised as well.
    ASSERT_EQ(ticket["xprodBeanOfGetSubProdBooked3s"].size(), 2u);
    EXPECT_EQ(ticket["xprodBeanOfGetSubProdBooked3s"][1]["bookPriceDisplay"], "￥27");
}

TEST(SampleHost, APassengerHoldingInsuranceIsNotOfferedASecondSwitchedOn) {
    OrderStore store;
    const std::string insured = paidInsuredOrder(store, "u1", sampleAddDays(sampleToday(), 5));
    BookedLeg leg{"LY1305", sampleAddDays(sampleToday(), 8), "北京", "上海", "PEK", "SHA", "PEK", "SHA", "08:00", "10:15", "Y", 1000, "1"};
    // This passenger is added without insurance and the order is then paid like the other one, so
    // the insurance is what separates the two cases.
    const std::string bare = store.addBooked("u1", {leg}, {{"李明", "E12345678", 2, 1}}, "李明", "13800138000");
    ASSERT_TRUE(store.markPaid("u1", bare));
    SubOrderHost products(store, bundleCipherKeys(), [] { return std::string("http://127.0.0.1/"); });
    // The insurance is still listed for both orders. Only its default differs: 0 for the passenger
    // who already holds it and 1 for the one who does not.
    for (const auto& [no, on] : {std::pair{insured, "0"}, std::pair{bare, "1"}}) {
        SCOPED_TRACE(no);
        const json offers = replyOf(products.offers(formOf({{"userId", "u1"}, {"orderNo", no}})));
        const json& insurance = offers["persons"][0]["personTickets"][0]["xprods"][0];
        EXPECT_EQ(insurance["xTypeId"], "1");
        EXPECT_EQ(insurance["selectDefault"], on);
    }
}

TEST(SampleHost, TheTimetableKeepsBeijingTimeAndSellsNoFlightAboutToLeave) {
    // Worked out from the system clock, not from the sample's own functions, so that the two can
    // disagree. Adding eight hours to UTC gives Beijing time: 17:00 UTC becomes 01:00 on the next
    // day.
    const auto beijing = std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now()) + std::chrono::hours(8);
    const auto today = std::chrono::floor<std::chrono::days>(beijing);
    EXPECT_EQ(sampleToday(), sampleClockText(today).substr(0, 10));
    // Yesterday's last minute and tomorrow's first hold at whatever time of day the test runs, so
    // these two checks need no fixed clock.
    EXPECT_TRUE(sampleHasLeft(sampleAddDays(sampleToday(), -1), "23:59"));
    EXPECT_FALSE(sampleHasLeft(sampleAddDays(sampleToday(), 1), "00:00"));

    // Today's search offers only what is still on sale; a booking of a flight no longer sold is
    // refused.
    const HostCipher cipher(bundleCipherKeys());
    FlightSearchHost fs(bundleCipherKeys(), sampleKeyPair());
    // The three search fields are encrypted under a key shortened from the first half of the pair
    // that the search host was given.
    const std::string key = HostCipher::shorten(sampleKeyPair().first);
    const auto& [from, to] = sampleRoutes().front();
    const json list = replyOf(fs.flights(formOf({{"fctc", cipher.encryptField(from, key)},
                                                 {"tctc", cipher.encryptField(to, key)},
                                                 {"fd", cipher.encryptField(sampleToday(), key)}})));
    std::set<std::string> offered;
    for (const auto& f : list["flightQueryList"]) {
        // A flight leaving within the next 60 minutes must not be offered, even though it has not
        // left yet.
        EXPECT_FALSE(sampleLeavesWithin(sampleToday(), f["tkTime"], std::chrono::minutes(60))) << f["NO"];
        offered.insert(f["NO"].get<std::string>());
    }
    for (const auto& f : sampleFlights(from, to, sampleToday())) {
        SCOPED_TRACE(f.no + " " + f.takeoff);
        // Checked in both directions: a flight off sale must be missing from the search, and one
        // still on sale must be there. The booking lookup has to reach the same answer, so a
        // flight shown can be booked and one withheld cannot.
        EXPECT_EQ(offered.count(f.no) == 1, sampleOnSale(f.date, f.takeoff));
        EXPECT_EQ(bookingSampleFlight(f.no + "-" + f.date).has_value(), sampleOnSale(f.date, f.takeoff));
    }

    // A booking made now is stamped with the airline's time of day.
    OrderStore store;
    const std::string no = paidInsuredOrder(store, "u1", sampleAddDays(sampleToday(), 3));
    const std::string at = (*store.find("u1", no))["orderDate"];
    // The stamp is taken some time after beijing was read, so five seconds are allowed on either
    // side. The comparison also holds across midnight, because the date comes first in the text.
    EXPECT_LE(sampleClockText(beijing - std::chrono::seconds(5)), at);
    EXPECT_GE(sampleClockText(beijing + std::chrono::seconds(5)), at);
}

} // namespace
} // namespace hostsim
