// The sample host answers as the airline would: in the request's language and currency, each
// passenger at the fare of their type with what they bought, and tickets issued once paid.
#include <ctime>

#include <gtest/gtest.h>

#include "hostsim/Request.h"
#include "hostsim/protocol/FlightSearchRoutes.h"
#include "hostsim/sample/BookingSample.h"
#include "hostsim/sample/SampleLocale.h"
#include "hostsim/sample/SampleOrders.h"
#include "hostsim/sample/SampleTimetable.h"

namespace hostsim {
namespace {

using nlohmann::json;

Request formOf(std::map<std::string, std::string> form) {
    Request r;
    r.form = std::move(form);
    return r;
}

TEST(SampleHost, LowestFaresAndRefusalsFollowTheRequestedCurrencyAndLanguage) {
    FlightSearchHost fs({"k1", "k2", "k3"}, sampleKeyPair());
    const std::string day = sampleAddDays(sampleToday(), 10);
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
        const double yuan = sampleLowestFare("PEK", "SHA", middle["date"].get<std::string>());
        ASSERT_GE(yuan, 0);
        const std::string amount = std::to_string(static_cast<long long>(std::lround(yuan * c.perYuan)));
        EXPECT_EQ(middle["price"], amount);
        EXPECT_EQ(middle["priceDisplay"], c.sign + amount);
    }
    const auto refusal = [&](const char* lang) {
        return json::parse(fs.flights(formOf({{"fctc", "not sealed"}, {"lang", lang}})).body)["statusDescription"];
    };
    EXPECT_EQ(refusal("zh_CN"), "查询参数无法识别");
    EXPECT_EQ(refusal("en_US"), "The search could not be read");
    EXPECT_EQ(refusal("zh_HK"), "查詢參數無法識別");
}

TEST(SampleHost, ABookedOrderCountsEachPassengersFareAndProductsAndIsIssuedOncePaid) {
    // What each passenger's entry in an order document buys: accident insurance, 5 kg of extra
    // baggage and two numbered bags.
    const json entry = {{"insuranceInfo", json::array({{{"insurNum", "1"}, {"insurProdId", "101"}}})},
                        {"xprodInfo", json::array({{{"xprodId", "6"}, {"xprodNum", "1"}, {"addInfo", "5"}},
                                                   {{"xprodId", "901"}, {"xprodNum", "2"}, {"addInfo", "1"}}})}};
    const auto cost = bookingSampleProductCost(entry);
    EXPECT_EQ(cost.insurance, 30);
    EXPECT_EQ(cost.extras, 100 + 2 * 20);
    EXPECT_EQ(bookingSampleProductCost(json("not an object")).extras, 0);

    OrderStore store;
    BookedLeg leg{"LY1301", sampleAddDays(sampleToday(), 5), "北京", "上海", "PEK", "SHA", "PEK", "SHA",
                  "08:00", "10:15", "Y", 1000, "1"};
    BookedPassenger adult{"张晓岚", "110101198805201234", 1, 1};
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
    EXPECT_LE((*order)["orderDate"].get<std::string>(), [] {
        std::time_t t = std::time(nullptr);
        std::tm local{};
        localtime_r(&t, &local);
        char buf[32];
        std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &local);
        return std::string(buf);
    }());

    // In US dollars the same booking is counted and signed in dollars.
    const std::string usd = store.addBooked("u1", {leg}, {child}, "张晓岚", "13800138000", "21");
    EXPECT_EQ((*store.find("u1", usd))["orderMoneyDisplay"], "$70");

    ASSERT_TRUE(store.markPaid("u1", no));
    order = store.find("u1", no);
    EXPECT_EQ((*order)["orderStatusDescript"], "已出票");
    EXPECT_EQ((*order)["canRefund"], "true");
    std::set<std::string> numbers;
    for (const auto& t : (*order)["tickets"]) {
        EXPECT_EQ(t["ticketStatusDescript"], "已出票");
        EXPECT_EQ(t["ticketCanRefund"], "true");
        numbers.insert(t["tktNo"].get<std::string>());
    }
    EXPECT_EQ(numbers.size(), 2u) << "each ticket has its own number";
    EXPECT_FALSE(store.markPaid("u1", "no such order"));
}

} // namespace
} // namespace hostsim
